/*
 * Checks that utf8::sanitize passes valid UTF-8 through unchanged and replaces each malformed
 * piece with the replacement character.
 */
#include <gtest/gtest.h>

#include "common/utf8.hpp"

namespace velmora::printer {
namespace {

TEST(Utf8, BrokenSequencesBecomeReplacementCharacters) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The three-byte UTF-8 form of U+FFFD, the replacement character.
    const std::string r = "\xef\xbf\xbd";
    // Stray bytes are replaced one by one. A sequence cut short yields a single replacement, and
    // the byte that interrupts it is kept.
    for (const Case& c : std::vector<Case>{
             {"Osh \xd0\x98\xd1\x82\xd0\xbe\xd0\xb3\xd0\xbe \xe2\x84\x96 \xf0\x9f\x8d\x9c", "Osh \xd0\x98\xd1\x82\xd0\xbe\xd0\xb3\xd0\xbe \xe2\x84\x96 \xf0\x9f\x8d\x9c"},
             {"a\xff" "b", "a" + r + "b"},
             {"\xc0\xaf", r + r},                 // overlong '/'
             {"\xed\xa0\x80", r + r + r},         // a surrogate half
             {"\xf4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
             {"\xe2\x84", r},                     // cut short at the end
             {"\xe2\x84x", r + "x"},
             {"\xe2(\xa1", r + "(" + r},
         }) {
        EXPECT_EQ(utf8::sanitize(c.in), c.out);
    }
}

}  // namespace
}  // namespace velmora::printer
