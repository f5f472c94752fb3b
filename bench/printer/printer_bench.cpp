// printer_bench                 Google Benchmark of render + pack + job, after the peak memory of one render
// printer_bench --lab-calls=N   N print_receipt calls into the scheduler CUPS_SERVER names; median and p90
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "printer/escpos_job.hpp"
#include "printer/mono_raster.hpp"
#include "printer/print_commands.hpp"
#include "printer/receipt_renderer.hpp"

namespace {

using namespace velmora::printer;

std::string receipt_markup() {
    std::ifstream in(VELMORA_BENCH_RECEIPT);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void render_pack_job(benchmark::State& state) {
    const std::string markup = receipt_markup();
    for (auto _ : state) {
        auto canvas = render_receipt(markup);
        if (!canvas) {
            state.SkipWithError(canvas.error().c_str());
            break;
        }
        Bytes job = build_print_job(pack_raster(*canvas, print_threshold), JobKind::receipt);
        benchmark::DoNotOptimize(job.data());
    }
}
BENCHMARK(render_pack_job)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", [](const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
});

long status_kib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    }
    return -1;
}

void print_render_peak(const std::string& markup) {
    // Warm up once (libraries, first allocations), then reset the high-water mark and render again.
    (void)render_receipt(markup);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = status_kib("VmRSS:");
    auto canvas = render_receipt(markup);
    const long peak = status_kib("VmHWM:");
    std::printf("peak memory of one render: %ld KiB above the resting %ld KiB (canvas %u x %u = %zu KiB)\n",
                peak - before, before, canvas->width, canvas->height, canvas->pixels.size() / 1024);
}

int lab_calls(int calls) {
    const std::string markup = receipt_markup();
    std::vector<double> ms;
    for (int i = 0; i < calls; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = print_receipt({markup, 1});
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!result) {
            std::fprintf(stderr, "print_receipt: %s\n", result.error().c_str());
            return 1;
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf("print_receipt into the printer lab: median %.2f ms, p90 %.2f ms over %d calls\n", ms[ms.size() / 2],
                ms[ms.size() * 9 / 10], calls);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--lab-calls=", 0) == 0) return lab_calls(std::stoi(arg.substr(12)));
    }
    print_render_peak(receipt_markup());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
