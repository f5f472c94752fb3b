/*
 * Turns what is known of the display's GL into engine settings. choose_rendering picks
 * non-composited drawing unless the device looks like a real GPU. tuning_for pairs that choice
 * with the default memory pressure, and apply_tuning maps the rendering to a hardware acceleration
 * policy. The memory pressure values become WebKit settings through memory_pressure_settings,
 * which new_web_context passes as it creates the context.
 */
#include "platform/web_view_tuning.hpp"

#include <set>
#include <sstream>
#include <string_view>

namespace velmora::platform {
namespace {

// Splits the space-separated extension list into a set, so a name matches only as a whole word and
// never as part of a longer one.
std::set<std::string, std::less<>> words(const std::string& text) {
    std::istringstream in(text);
    std::set<std::string, std::less<>> found;
    for (std::string word; in >> word;) found.insert(word);
    return found;
}

// Mesa's names for its software rasterisers.
bool software_driver(std::string_view driver) {
    return driver == "swrast" || driver == "kms_swrast" || driver == "llvmpipe" || driver == "softpipe";
}

}  // namespace

Rendering choose_rendering(const GlDevice& gl) {
    if (!gl.available) return Rendering::non_composited;
    const auto extensions = words(gl.device_extensions);
    if (extensions.contains("EGL_MESA_device_software") || software_driver(gl.driver)) return Rendering::non_composited;
    // A GPU is assumed when EGL names a DRM device or reports any non-software driver name. With
    // an empty driver and no EGL_EXT_device_drm, the page is drawn non-composited.
    const bool gpu = extensions.contains("EGL_EXT_device_drm") || !gl.driver.empty();
    return gpu ? Rendering::composited_gpu : Rendering::non_composited;
}

WebViewTuning tuning_for(const GlDevice& gl) {
    WebViewTuning tuning;
    tuning.rendering = choose_rendering(gl);
    return tuning;
}

WebKitHardwareAccelerationPolicy acceleration_policy(Rendering rendering) {
    return rendering == Rendering::non_composited ? WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER
                                                  : WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS;
}

void apply_tuning(const WebViewTuning& tuning, WebKitSettings* settings) {
    webkit_settings_set_hardware_acceleration_policy(settings, acceleration_policy(tuning.rendering));
}

MemoryPressureSettings memory_pressure_settings(const MemoryPressure& wanted) {
    MemoryPressureSettings settings(webkit_memory_pressure_settings_new());
    WebKitMemoryPressureSettings* s = settings.get();
    webkit_memory_pressure_settings_set_memory_limit(s, wanted.limit_mb);
    // Each threshold is set so conservative is never above strict in between. If the wanted strict
    // value is above the current conservative one, strict goes first. Otherwise conservative is
    // lowered first, so it is already below strict when strict drops.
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
    // Without memory pressure the context gets only the data manager, and the engine keeps its
    // defaults.
    if (!tuning.memory_pressure)
        return WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager, nullptr));
    // The settings object lives until the function returns, past the g_object_new call that reads
    // it.
    const MemoryPressureSettings pressure = memory_pressure_settings(*tuning.memory_pressure);
    return WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager,
                                           "memory-pressure-settings", pressure.get(), nullptr));
}

}  // namespace velmora::platform
