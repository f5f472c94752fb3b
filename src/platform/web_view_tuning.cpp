#include "platform/web_view_tuning.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace velmora::platform {

WebViewTuning web_view_tuning() {
    WebViewTuning tuning;
#if defined(VELMORA_BENCH)
    // "none", or a comma list of the settings to keep on; unset means all on.
    if (const char* list = std::getenv("VELMORA_BENCH_TUNING"))
        tuning.software_rendering = std::string_view(list).find("software_rendering") != std::string_view::npos;
#endif
    return tuning;
}

void apply_tuning(const WebViewTuning& tuning, WebKitSettings* settings) {
    if (tuning.software_rendering)
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

void install_startup_probe([[maybe_unused]] WebKitUserContentManager* content) {
#if defined(VELMORA_BENCH)
    webkit_user_content_manager_register_script_message_handler(content, "velmora_startup");
    g_signal_connect(content, "script-message-received::velmora_startup",
                     G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
                         timespec now{};
                         clock_gettime(CLOCK_REALTIME, &now);
                         char* name = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
                         std::printf("startup: %s %lld\n", name,
                                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                         g_free(name);
                         std::fflush(stdout);
                     }),
                     nullptr);
    // The sign-in form is usable once its username field holds the focus.
    WebKitUserScript* script = webkit_user_script_new(
        "(() => {"
        "  const post = (event) => window.webkit.messageHandlers.velmora_startup.postMessage(event);"
        "  document.addEventListener('DOMContentLoaded', () => post('dom-content-loaded'), { once: true });"
        "  let reported = false;"
        "  const check = () => {"
        "    const field = document.activeElement;"
        "    if (reported || !field || !field.matches('input[autocomplete=\"username\"]')) return;"
        "    reported = true;"
        "    post('sign-in-ready');"
        "  };"
        "  document.addEventListener('focusin', check, true);"
        // Without an active window (Xvfb, no window manager) focusing fires no event: look after each call.
        "  const focus = HTMLElement.prototype.focus;"
        "  HTMLElement.prototype.focus = function (...options) { focus.apply(this, options); check(); };"
        "})()",
        WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
#endif
}

}  // namespace velmora::platform
