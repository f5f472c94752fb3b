#include "platform/web_view_tuning.hpp"

#include <cstdlib>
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

}  // namespace velmora::platform
