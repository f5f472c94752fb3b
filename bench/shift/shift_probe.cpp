// The program as the shift bench runs it: unchanged, unless VELMORA_BENCH_MEMORY_PRESSURE replaces
// the web processes' memory-pressure settings: "engine" for the engine's own defaults, or
// "limit_mb,conservative,strict,poll_s" (say "250,0.5,0.6,5") for others; VELMORA_BENCH_RENDERING
// puts it on another rendering path (../common/rendering_override.hpp).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "../common/rendering_override.hpp"
#include "platform/startup_observer.hpp"
#include "shell/run.hpp"

namespace {

class ShiftProbe final : public velmora::platform::StartupObserver {
public:
    void tune(velmora::platform::WebViewTuning& tuning) override {
        velmora::bench::override_rendering(tuning);
        const char* wanted = std::getenv("VELMORA_BENCH_MEMORY_PRESSURE");
        if (!wanted) return;
        if (std::string_view(wanted) == "engine") {
            tuning.memory_pressure.reset();
            return;
        }
        velmora::platform::MemoryPressure pressure{};
        if (std::sscanf(wanted, "%u,%lf,%lf,%lf", &pressure.limit_mb, &pressure.conservative, &pressure.strict,
                        &pressure.poll_s) != 4) {
            std::fprintf(stderr, "shift probe: VELMORA_BENCH_MEMORY_PRESSURE \"%s\" is not limit,conservative,strict,poll\n",
                         wanted);
            std::exit(2);
        }
        tuning.memory_pressure = pressure;
    }
};

}  // namespace

int main(int argc, char** argv) { velmora::shell::run(argc, argv, std::make_shared<ShiftProbe>()); }
