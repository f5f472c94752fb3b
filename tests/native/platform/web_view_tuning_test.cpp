/*
 * Checks how the web view is tuned from a probed GL device. A GlDevice is classified into a
 * Rendering choice, and that choice becomes the engine's hardware acceleration policy. Separately,
 * wanted memory pressure values are turned into engine settings and read back one by one.
 */
#include "platform/web_view_tuning.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::platform {
namespace {

// One labelled probe result and the rendering it must produce; the GlDevice is built positionally,
// its first field being the availability flag the probe test reads.
struct GlCase {
    std::string what;
    GlDevice gl;
    Rendering expected;
};

// The software rasteriser, however EGL names it, or a GL nobody can name, keeps the page off GL:
// composited drawing there holds more memory than the budget allows. A GPU takes compositing.
TEST(RenderingChoice, SoftwareOrUnknownGlDrawsWithoutCompositingAndAGpuComposites) {
    // The table pins the rule. An unavailable device is non_composited whatever its strings say.
    // The software device extension matches only as a whole space-separated word, since the "_x"
    // variant counts as a GPU. The swrast, kms_swrast and llvmpipe drivers are software. A drm
    // device extension or any other driver name means a GPU. The render node extension alone, or
    // nothing at all, is not enough.
    const std::vector<GlCase> cases = {
        {"no EGL display", {}, Rendering::non_composited},
        {"EGL that cannot be initialised says nothing either", {false, "EGL_EXT_device_drm", "iris"}, Rendering::non_composited},
        {"llvmpipe under Xvfb", {true, "EGL_MESA_device_software EGL_EXT_device_drm_render_node", "swrast"},
         Rendering::non_composited},
        {"the software device alone", {true, "EGL_MESA_device_software", ""}, Rendering::non_composited},
        {"Mesa's software driver on a display of its own", {true, "", "kms_swrast"}, Rendering::non_composited},
        {"llvmpipe named", {true, "", "llvmpipe"}, Rendering::non_composited},
        {"an EGL that names neither device nor driver", {true, "", ""}, Rendering::non_composited},
        {"a device of render node only", {true, "EGL_EXT_device_drm_render_node", ""}, Rendering::non_composited},
        {"a name that only starts like the software device's",
         {true, "EGL_MESA_device_software_x EGL_EXT_device_drm", ""}, Rendering::composited_gpu},
        {"Intel through Mesa", {true, "EGL_EXT_device_drm EGL_EXT_device_drm_render_node", "iris"},
         Rendering::composited_gpu},
        {"AMD through Mesa, its device unnamed", {true, "", "radeonsi"}, Rendering::composited_gpu},
        {"NVIDIA's own EGL", {true, "EGL_NV_device_cuda EGL_EXT_device_drm EGL_EXT_device_drm_render_node", ""},
         Rendering::composited_gpu},
    };
    // The free function and the bundled tuning are both checked so the two cannot disagree on any
    // device.
    for (const GlCase& c : cases) {
        EXPECT_EQ(choose_rendering(c.gl), c.expected) << c.what;
        EXPECT_EQ(tuning_for(c.gl).rendering, c.expected) << c.what;
    }
}

TEST(RenderingChoice, OnlyDrawingWithoutCompositingTurnsTheEngineOffGl) {
    // The two values map one to one: non_composited gives NEVER and composited_gpu gives ALWAYS.
    const std::vector<std::pair<Rendering, WebKitHardwareAccelerationPolicy>> cases = {
        {Rendering::non_composited, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER},
        {Rendering::composited_gpu, WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS},
    };
    for (const auto& [rendering, policy] : cases)
        EXPECT_EQ(acceleration_policy(rendering), policy) << static_cast<int>(rendering);
}

TEST(RenderingChoice, WithoutADisplayThereIsNoGl) {
    // A null display gives an unavailable device, which the last step classifies like any other
    // unavailable device.
    EXPECT_FALSE(probe_gl_device(nullptr).available);
    EXPECT_EQ(choose_rendering(probe_gl_device(nullptr)), Rendering::non_composited);
}

// The engine refuses, with only a warning, a threshold that would cross the other one as it stands:
// each case must come out whole, whatever the engine's defaults it starts from.
TEST(MemoryPressureSettings, HoldEveryValueWanted) {
    // The first case is the default tuning's own value, so .value() also requires that the default
    // sets one. The others move both thresholds well below and well above each other's usual
    // range. Fields are, in order, limit in MB, conservative, strict and poll seconds.
    const std::vector<MemoryPressure> cases = {
        WebViewTuning{}.memory_pressure.value(),
        {250, 0.5, 0.6, 5.0},
        {200, 0.3, 0.4, 2.0},
        {100, 0.1, 0.2, 1.0},
        {400, 0.7, 0.9, 30.0},
    };
    for (const MemoryPressure& wanted : cases) {
        // The wrapper owns the engine object; s only borrows it and is used while settings is
        // still alive.
        const MemoryPressureSettings settings = memory_pressure_settings(wanted);
        WebKitMemoryPressureSettings* s = settings.get();
        EXPECT_EQ(webkit_memory_pressure_settings_get_memory_limit(s), wanted.limit_mb);
        // The thresholds and the poll interval are doubles, so they are compared within a few
        // ULPs; the limit is an integer and must match exactly.
        EXPECT_DOUBLE_EQ(webkit_memory_pressure_settings_get_conservative_threshold(s), wanted.conservative);
        EXPECT_DOUBLE_EQ(webkit_memory_pressure_settings_get_strict_threshold(s), wanted.strict);
        EXPECT_DOUBLE_EQ(webkit_memory_pressure_settings_get_poll_interval(s), wanted.poll_s);
    }
}

}  // namespace
}  // namespace velmora::platform
