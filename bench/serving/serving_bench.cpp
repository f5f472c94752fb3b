// Serving every embedded file: look up + decompress (what the page origin does per request)
// against copying the same uncompressed bytes from memory.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "context/asset_table.hpp"
#include "platform/page_origin.hpp"

namespace {

using velmora::context::embedded_asset_table;

// Decompresses every embedded entry once, in table order, into a function-local static that later
// calls reuse, so the copy baseline and the byte counts never pay for decompression.
const std::vector<std::vector<std::uint8_t>>& uncompressed() {
    static const auto files = [] {
        std::vector<std::vector<std::uint8_t>> all;
        for (const auto& entry : embedded_asset_table().entries)
            all.push_back(*velmora::context::asset_lookup(embedded_asset_table(), entry.key));
        return all;
    }();
    return files;
}

// Sum of the uncompressed sizes; all three benchmarks report this per iteration, so their
// bytes-per-second figures count the same bytes and compare directly.
std::int64_t total_bytes() {
    std::int64_t total = 0;
    for (const auto& f : uncompressed()) total += static_cast<std::int64_t>(f.size());
    return total;
}

// Each iteration looks up every entry by its own key; DoNotOptimize keeps the result from being
// discarded.
void LookupAndDecompressAll(benchmark::State& state) {
    const auto& table = embedded_asset_table();
    for (auto _ : state)
        for (const auto& entry : table.entries) benchmark::DoNotOptimize(velmora::context::asset_lookup(table, entry.key));
    state.SetBytesProcessed(state.iterations() * total_bytes());
}

// The same keys through serve_request, to show what the page origin adds beyond the lookup itself.
void ServeEveryPath(benchmark::State& state) {
    const auto& table = embedded_asset_table();
    for (auto _ : state)
        for (const auto& entry : table.entries) benchmark::DoNotOptimize(velmora::platform::serve_request(table, entry.key));
    state.SetBytesProcessed(state.iterations() * total_bytes());
}

void CopyUncompressedAll(benchmark::State& state) {
    const auto& files = uncompressed();
    for (auto _ : state)
        for (const auto& f : files) {
            // A fresh vector per file, so the baseline includes an allocation as well as the copy.
            std::vector<std::uint8_t> copy(f.size());
            std::memcpy(copy.data(), f.data(), f.size());
            benchmark::DoNotOptimize(copy.data());
        }
    state.SetBytesProcessed(state.iterations() * total_bytes());
}

}  // namespace

BENCHMARK(LookupAndDecompressAll)->Unit(benchmark::kMillisecond);
BENCHMARK(ServeEveryPath)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyUncompressedAll)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
