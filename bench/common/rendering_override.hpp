#pragma once
// The bench builds' way to run the program on another rendering path than the one it chooses:
// VELMORA_BENCH_RENDERING "non-composited" or "composited-gpu".
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/web_view_tuning.hpp"

namespace velmora::bench {

inline const char* rendering_name(platform::Rendering rendering) {
    switch (rendering) {
        case platform::Rendering::non_composited: return "non-composited";
        case platform::Rendering::composited_gpu: return "composited-gpu";
    }
    return "unknown";
}

inline void override_rendering(platform::WebViewTuning& tuning) {
    const char* wanted = std::getenv("VELMORA_BENCH_RENDERING");
    if (!wanted || !*wanted) return;
    for (auto path : {platform::Rendering::non_composited, platform::Rendering::composited_gpu}) {
        if (std::string_view(wanted) == rendering_name(path)) {
            tuning.rendering = path;
            return;
        }
    }
    std::fprintf(stderr, "VELMORA_BENCH_RENDERING \"%s\" is neither non-composited nor composited-gpu\n", wanted);
    std::exit(2);
}

}  // namespace velmora::bench
