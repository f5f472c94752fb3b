#pragma once
// The web view settings that keep start-up short and memory small. Bench builds can switch them
// off (VELMORA_BENCH_TUNING=none) to measure them.
#include <webkit2/webkit2.h>

namespace velmora::platform {

struct WebViewTuning {
    // No GPU compositing: forms and tables need none, and here GL means Mesa's software
    // rasteriser in every process (~80 MB and its start-up).
    bool software_rendering = true;
};

WebViewTuning web_view_tuning();
void apply_tuning(const WebViewTuning& tuning, WebKitSettings* settings);

}  // namespace velmora::platform
