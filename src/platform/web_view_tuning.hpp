#pragma once
// The web view settings that keep start-up short and memory small.
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>

#include "platform/gl_device.hpp"

namespace velmora::platform {

// How the engine draws the page.
enum class Rendering {
    // On the page's own thread into one bitmap the window shows; no GL in the web process.
    non_composited,
    // Composited layers painted and composited with GL.
    composited_gpu,
};

// Where the GL is Mesa's software rasteriser (llvmpipe under Xvfb, a till without a GPU), or EGL
// cannot say what it is, composited drawing holds 60–170 MB more and its painting threads take
// the cores the page needs, so a key or a dialog shows later: the page is drawn without
// compositing. With a GPU, on the GPU.
Rendering choose_rendering(const GlDevice& gl);

// When the web process frees the engine's caches (a fraction of `limit_mb`: conservative, then strict
// and harder), looked at every `poll_s` seconds.
struct MemoryPressure {
    unsigned limit_mb;
    double conservative;
    double strict;
    double poll_s;
};

struct WebViewTuning {
    Rendering rendering = Rendering::non_composited;
    // The engine's own limit is the machine's memory, which a till's page never reaches: without one
    // of ours the caches a shift fills are never given back. Empty: the engine's defaults.
    std::optional<MemoryPressure> memory_pressure = MemoryPressure{250, 0.5, 0.6, 5.0};
};

// The tuning for a display whose GL is `gl`.
WebViewTuning tuning_for(const GlDevice& gl);

// The engine's setting for a rendering path.
WebKitHardwareAccelerationPolicy acceleration_policy(Rendering rendering);

void apply_tuning(const WebViewTuning& tuning, WebKitSettings* settings);

struct MemoryPressureSettingsFree {
    void operator()(WebKitMemoryPressureSettings* settings) const { webkit_memory_pressure_settings_free(settings); }
};
using MemoryPressureSettings = std::unique_ptr<WebKitMemoryPressureSettings, MemoryPressureSettingsFree>;

// The engine's settings holding `wanted` (it refuses a conservative threshold above the strict one as
// each is set, so the order depends on the values).
MemoryPressureSettings memory_pressure_settings(const MemoryPressure& wanted);

// The web context over `manager`, its web processes under the tuning's memory pressure (the
// settings can only be given as the context is made): call it before any web process is started.
WebKitWebContext* new_web_context(const WebViewTuning& tuning, WebKitWebsiteDataManager* manager);

}  // namespace velmora::platform
