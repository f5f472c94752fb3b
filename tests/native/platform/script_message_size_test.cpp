// A posted string's UTF-8 length against the bound, without converting it.
#include "platform/script_message_size.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/gobject_ptr.hpp"

using velmora::platform::GObjectPtr;
using velmora::platform::utf8_longer_than;

// The script engine keeps a few records of each thread it met for the life of the process; the
// leak check of the sanitizer build is not to count them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjavascriptcoregtk-4.1.so\n"; }

TEST(ScriptMessageSize, CountsUtf8BytesOfTheString) {
    // Kept for the whole run: tearing a script engine down inside the sanitizer build runs its
    // destructors through this binary's own, instrumented copies of library templates, which then
    // take the engine's objects for foreign ones.
    static JSCContext* const engine = jsc_context_new();
    JSCContext* const context = engine;
    struct Case {
        const char* script;  // makes the string
        bool longer;         // than 30 bytes
        bool well_formed = true;
    };
    for (const Case& c : {
             Case{"'a'.repeat(30)", false}, Case{"'a'.repeat(31)", true},         // settled by the length alone
             Case{"'a'.repeat(10)", false},                                        // a third of the bound
             Case{"'\\u0416'.repeat(15)", false}, Case{"'\\u0416'.repeat(16)", true},  // two bytes each
             Case{"'\\u4e2d'.repeat(10)", false}, Case{"'\\u4e2d'.repeat(11)", true},  // three each, counted
             Case{"'\\ud83d\\ude00'.repeat(7)", false}, Case{"'\\ud83d\\ude00'.repeat(8)", true},  // four a pair
             // Lone surrogates count as U+FFFD, three bytes each (converting gives no text at all).
             Case{"'\\ud83d'.repeat(10)", false, false}, Case{"'\\ud83d'.repeat(11)", true, false},
             Case{"'\\ude00\\ud83d'.repeat(5)", false, false}, Case{"'a' + '\\u4e2d'.repeat(10)", true},
         }) {
        const GObjectPtr<JSCValue> text(jsc_context_evaluate(context, c.script, -1));
        ASSERT_TRUE(jsc_value_is_string(text.get())) << c.script;
        EXPECT_EQ(utf8_longer_than(text.get(), 30), c.longer) << c.script;
        if (!c.well_formed) continue;
        // What converting would give agrees.
        GBytes* bytes = jsc_value_to_string_as_bytes(text.get());
        EXPECT_EQ(g_bytes_get_size(bytes) > 30, c.longer) << c.script;
        g_bytes_unref(bytes);
    }
}
