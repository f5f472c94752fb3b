#include "platform/web_view_tuning.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::platform {
namespace {

// The engine refuses, with only a warning, a threshold that would cross the other one as it stands:
// each case must come out whole, whatever the engine's defaults it starts from.
TEST(MemoryPressureSettings, HoldEveryValueWanted) {
    const std::vector<MemoryPressure> cases = {
        WebViewTuning{}.memory_pressure.value(),
        {250, 0.5, 0.6, 5.0},
        {200, 0.3, 0.4, 2.0},
        {100, 0.1, 0.2, 1.0},
        {400, 0.7, 0.9, 30.0},
    };
    for (const MemoryPressure& wanted : cases) {
        const MemoryPressureSettings settings = memory_pressure_settings(wanted);
        WebKitMemoryPressureSettings* s = settings.get();
        EXPECT_EQ(webkit_memory_pressure_settings_get_memory_limit(s), wanted.limit_mb);
        EXPECT_DOUBLE_EQ(webkit_memory_pressure_settings_get_conservative_threshold(s), wanted.conservative);
        EXPECT_DOUBLE_EQ(webkit_memory_pressure_settings_get_strict_threshold(s), wanted.strict);
        EXPECT_DOUBLE_EQ(webkit_memory_pressure_settings_get_poll_interval(s), wanted.poll_s);
    }
}

}  // namespace
}  // namespace velmora::platform
