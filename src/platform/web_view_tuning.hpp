#pragma once
// The web view settings that keep start-up short and memory small.
#include <webkit2/webkit2.h>

namespace velmora::platform {

struct WebViewTuning {
    // No GPU compositing: forms and tables need none, and here GL means Mesa's software
    // rasteriser in every process (~80 MB and its start-up).
    bool software_rendering = true;
};

void apply_tuning(const WebViewTuning& tuning, WebKitSettings* settings);

}  // namespace velmora::platform
