// printer_bench                 Google Benchmark of render + pack + job (the 60-line receipt, and 1000
//                               logo lines), after the peak memory of one render and the first
//                               1000-logo job of a fresh renderer
// printer_bench --lab-calls=N   N print_receipt calls into the scheduler CUPS_SERVER names; median and p90
// printer_bench --lab-largest   the largest call allowed (4 copies of a receipt at the canvas bound)
//                               into that scheduler, beside one copy of it; median of 3 each
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "printer/escpos/escpos_job.hpp"
#include "printer/escpos/mono_raster.hpp"
#include "printer/print_commands.hpp"
#include "printer/rendering/receipt_renderer.hpp"

namespace {

using namespace velmora::printer;

std::string receipt_markup() {
    std::ifstream in(VELMORA_BENCH_RECEIPT);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string thousand_logos() {
    std::string markup;
    for (int i = 0; i < 1000; ++i) markup += "#LOGO#\n";
    return markup;
}

bool build_job(ReceiptRenderer& renderer, const std::string& markup, benchmark::State* state = nullptr) {
    auto canvas = renderer.render(markup);
    if (!canvas) {
        if (state) state->SkipWithError(canvas.error().c_str());
        return false;
    }
    Bytes job = build_print_job(pack_raster(*canvas, print_threshold), JobKind::receipt);
    benchmark::DoNotOptimize(job.data());
    return true;
}

void pack_and_time(benchmark::State& state, const std::string& markup) {
    // One renderer for the run, as the program keeps one: fonts and logo are prepared once.
    ReceiptRenderer renderer;
    for (auto _ : state)
        if (!build_job(renderer, markup, &state)) break;
}

const auto fastest = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };

void render_pack_job(benchmark::State& state) { pack_and_time(state, receipt_markup()); }
BENCHMARK(render_pack_job)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

void thousand_logo_lines(benchmark::State& state) { pack_and_time(state, thousand_logos()); }
BENCHMARK(thousand_logo_lines)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

void print_first_thousand_logos() {
    // The cold case: fresh fonts, logo and memory, as the first long receipt of a run meets them.
    ReceiptRenderer renderer;
    const auto start = std::chrono::steady_clock::now();
    build_job(renderer, thousand_logos());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("first job of 1000 logo lines in a fresh renderer: %.1f ms\n", ms);
}

long status_kib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    }
    return -1;
}

void print_render_peak(const std::string& markup) {
    // Warm up once (libraries, fonts, logo, first allocations), then reset the high-water mark and render again.
    ReceiptRenderer renderer;
    (void)renderer.render(markup);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = status_kib("VmRSS:");
    auto canvas = renderer.render(markup);
    const long peak = status_kib("VmHWM:");
    std::printf("peak memory of one render: %ld KiB above the resting %ld KiB (canvas %u x %u = %zu KiB)\n",
                peak - before, before, canvas->width, canvas->height, canvas->pixels.size() / 1024);
}

int lab_calls(int calls) {
    const std::string markup = receipt_markup();
    std::vector<double> ms;
    ReceiptRenderer renderer;
    for (int i = 0; i < calls; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = print_receipt(renderer, {markup, 1});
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

int lab_largest() {
    std::string markup;
    for (int i = 0; i < 5882; ++i) markup += "#J#Плов по-ташкентски, большая порция\t125 000 сум\n";
    ReceiptRenderer renderer;
    for (const std::uint32_t copies : {1u, 4u}) {
        std::vector<double> ms;
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const auto result = print_receipt(renderer, {markup, copies});
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (!result) {
                std::fprintf(stderr, "print_receipt: %s\n", result.error().c_str());
                return 1;
            }
        }
        std::sort(ms.begin(), ms.end());
        std::printf("print_receipt of a receipt at the canvas bound, %u cop%s (%.1f MB) into the printer lab: median %.0f ms\n",
                    copies, copies == 1 ? "y" : "ies", copies * 14.4, ms[1]);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--lab-calls=", 0) == 0) return lab_calls(std::stoi(arg.substr(12)));
        if (arg == "--lab-largest") return lab_largest();
    }
    print_render_peak(receipt_markup());
    print_first_thousand_logos();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
