#pragma once
// The web view settings that keep start-up short and memory small.
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>

namespace velmora::platform {

// When the web process frees the engine's caches (a fraction of `limit_mb`: conservative, then strict
// and harder), looked at every `poll_s` seconds.
struct MemoryPressure {
    unsigned limit_mb;
    double conservative;
    double strict;
    double poll_s;
};

struct WebViewTuning {
    // No GPU compositing: forms and tables need none, and here GL means Mesa's software
    // rasteriser in every process (~80 MB and its start-up).
    bool software_rendering = true;
    // The engine's own limit is the machine's memory, which a till's page never reaches: without one
    // of ours the caches a shift fills are never given back. Empty: the engine's defaults.
    std::optional<MemoryPressure> memory_pressure = MemoryPressure{250, 0.5, 0.6, 5.0};
};

void apply_tuning(const WebViewTuning& tuning, WebKitSettings* settings);

struct MemoryPressureSettingsFree {
    void operator()(WebKitMemoryPressureSettings* settings) const { webkit_memory_pressure_settings_free(settings); }
};
using MemoryPressureSettings = std::unique_ptr<WebKitMemoryPressureSettings, MemoryPressureSettingsFree>;

// The engine's settings holding `wanted` (it refuses a conservative threshold above the strict one as
// each is set, so the order depends on the values).
MemoryPressureSettings memory_pressure_settings(const MemoryPressure& wanted);

// The web context over `manager`, its web processes under the tuning's memory pressure (the
// settings can only be given as the context is made).
WebKitWebContext* new_web_context(const WebViewTuning& tuning, WebKitWebsiteDataManager* manager);

}  // namespace velmora::platform
