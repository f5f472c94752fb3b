/*
 * Answers a page's script message from any thread. The reply and its script context are held in a
 * shared Handles, which takes a reference of each and drops both when destroyed. resolve and
 * reject wrap the result in an {ok, ...} envelope. answer sends it once as JSON text, either at
 * once on the main thread or posted there with its own copy of the handles.
 */
#include "platform/script_reply.hpp"

#include "platform/main_thread.hpp"

namespace velmora::platform {

struct ScriptReply::Handles {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    Handles(WebKitScriptMessageReply* r, JSCContext* c)
        : reply(webkit_script_message_reply_ref(r)), context(static_cast<JSCContext*>(g_object_ref(c))) {}
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
    ~Handles() {
        webkit_script_message_reply_unref(reply);
        g_object_unref(context);
    }
};

ScriptReply::ScriptReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : handles_(std::make_shared<Handles>(reply, context)) {}

ScriptReply::~ScriptReply() {
    // WebKit objects may only be touched on the main thread; a worker may drop the last copy of a call.
    if (!on_main_thread()) post_to_main([handles = std::move(handles_)] {});
}

void ScriptReply::resolve(nlohmann::ordered_json value) {
    answer(nlohmann::ordered_json{{"ok", true}, {"value", std::move(value)}});
}

void ScriptReply::reject(std::string text) { answer(nlohmann::ordered_json{{"ok", false}, {"error", std::move(text)}}); }

void ScriptReply::answer(nlohmann::ordered_json envelope) {
    // exchange lets only the first answer through, even when threads race; every later call
    // returns here.
    if (answered_.exchange(true)) return;
    // The replace handler turns invalid UTF-8 in strings into U+FFFD instead of throwing during
    // the dump.
    auto deliver = [handles = handles_, text = envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)] {
        JSCValue* value = jsc_value_new_string(handles->context, text.c_str());
        webkit_script_message_reply_return_value(handles->reply, value);
        g_object_unref(value);
    };
    if (on_main_thread()) deliver();
    else post_to_main(std::move(deliver));
}

}  // namespace velmora::platform
