#include "platform/web_view_tuning.hpp"

namespace velmora::platform {

void apply_tuning(const WebViewTuning& tuning, WebKitSettings* settings) {
    if (tuning.software_rendering)
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

}  // namespace velmora::platform
