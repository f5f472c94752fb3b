// In-process minisign check of a release file, as the updater does it after a download.
// The file, public key file and signature come from bench/update/run.sh.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "update/minisign.hpp"

namespace {

std::string read_text(const char* variable) {
    const char* path = std::getenv(variable);
    if (!path) return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void BM_VerifyRelease(benchmark::State& state) {
    using namespace velmora::update;
    const char* release = std::getenv("VELMORA_BENCH_RELEASE");
    auto key = parse_public_key_file(read_text("VELMORA_BENCH_PUBKEY"));
    auto signature = parse_signature(read_text("VELMORA_BENCH_SIGNATURE"));
    if (!release || !key || !signature) {
        state.SkipWithError("set VELMORA_BENCH_RELEASE, VELMORA_BENCH_PUBKEY and VELMORA_BENCH_SIGNATURE");
        return;
    }
    for (auto _ : state) {
        auto verified = verify_file(*key, *signature, std::filesystem::path(release));
        if (!verified) {
            state.SkipWithError(verified.error().c_str());
            return;
        }
    }
}
BENCHMARK(BM_VerifyRelease)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
