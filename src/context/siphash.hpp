#pragma once
// SipHash with 128-bit output; the asset index uses the 1-3 round form.
#include <cstdint>
#include <string_view>

namespace velmora::context {

struct Hash128 {
    std::uint64_t first;
    std::uint64_t second;
};

Hash128 siphash128(std::uint64_t k0, std::uint64_t k1, std::string_view bytes, int c_rounds, int d_rounds);

inline Hash128 siphash13_128(std::uint64_t k0, std::uint64_t k1, std::string_view bytes) {
    return siphash128(k0, k1, bytes, 1, 3);
}

}  // namespace velmora::context
