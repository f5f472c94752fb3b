#include "platform/web_view_tuning.hpp"

namespace velmora::platform {

void apply_tuning(const WebViewTuning& tuning, WebKitSettings* settings) {
    if (tuning.software_rendering)
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

MemoryPressureSettings memory_pressure_settings(const MemoryPressure& wanted) {
    MemoryPressureSettings settings(webkit_memory_pressure_settings_new());
    WebKitMemoryPressureSettings* s = settings.get();
    webkit_memory_pressure_settings_set_memory_limit(s, wanted.limit_mb);
    if (wanted.strict > webkit_memory_pressure_settings_get_conservative_threshold(s)) {
        webkit_memory_pressure_settings_set_strict_threshold(s, wanted.strict);
        webkit_memory_pressure_settings_set_conservative_threshold(s, wanted.conservative);
    } else {
        webkit_memory_pressure_settings_set_conservative_threshold(s, wanted.conservative);
        webkit_memory_pressure_settings_set_strict_threshold(s, wanted.strict);
    }
    webkit_memory_pressure_settings_set_poll_interval(s, wanted.poll_s);
    return settings;
}

WebKitWebContext* new_web_context(const WebViewTuning& tuning, WebKitWebsiteDataManager* manager) {
    if (!tuning.memory_pressure)
        return WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager, nullptr));
    const MemoryPressureSettings pressure = memory_pressure_settings(*tuning.memory_pressure);
    return WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager,
                                           "memory-pressure-settings", pressure.get(), nullptr));
}

}  // namespace velmora::platform
