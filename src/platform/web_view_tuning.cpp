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
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue*, gpointer) {
                         timespec now{};
                         clock_gettime(CLOCK_REALTIME, &now);
                         std::printf("startup: dom-content-loaded %lld\n",
                                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                         std::fflush(stdout);
                     }),
                     nullptr);
    WebKitUserScript* script = webkit_user_script_new(
        "document.addEventListener('DOMContentLoaded', () => "
        "window.webkit.messageHandlers.velmora_startup.postMessage(''), { once: true })",
        WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
#endif
}

}  // namespace velmora::platform
