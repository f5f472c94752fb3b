#pragma once
// Keys whose std::hash<std::string_view> (libstdc++'s _Hash_bytes, MurmurHash2 64-bit with its
// fixed seed) is one and the same: the shape that turned a table indexed by it into a scan of every
// earlier key. Each key is 16 bytes of 7-bit characters: a first block, and the second block that
// brings the hash back to the shared value (each step of the hash can be undone).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace velmora::testing {

namespace murmur {

inline constexpr std::uint64_t mul = (std::uint64_t{0xc6a4a793} << 32) + 0x5bd1e995;
inline constexpr std::uint64_t seed = 0xc70f6907;

constexpr std::uint64_t shift_mix(std::uint64_t v) { return v ^ (v >> 47); }  // its own inverse

constexpr std::uint64_t inverse(std::uint64_t odd) {
    std::uint64_t x = odd;  // Newton: each step doubles the correct low bits
    for (int i = 0; i < 6; ++i) x *= 2 - odd * x;
    return x;
}

inline constexpr std::uint64_t mul_inverse = inverse(mul);

constexpr std::uint64_t mix(std::uint64_t block) { return shift_mix(block * mul) * mul; }
constexpr std::uint64_t unmix(std::uint64_t mixed) { return shift_mix(mixed * mul_inverse) * mul_inverse; }

}  // namespace murmur

// `count` distinct 16-byte keys of 7-bit characters with one std::hash value.
inline std::vector<std::string> colliding_keys(std::size_t count) {
    using namespace murmur;
    // The state after both blocks that every key is brought to.
    constexpr std::uint64_t shared = 0x0123456789abcdefull;
    const std::uint64_t start = seed ^ (16 * mul);
    std::vector<std::string> keys;
    std::uint64_t first = 0x2020202020202020ull;
    while (keys.size() < count) {
        // The next first block of 7-bit characters.
        first = ((first | 0x8080808080808080ull) + 1) & 0x7f7f7f7f7f7f7f7full;
        const std::uint64_t after_first = (start ^ mix(first)) * mul;
        const std::uint64_t second = unmix((shared * mul_inverse) ^ after_first);
        if (second & 0x8080808080808080ull) continue;  // not 7-bit: try the next first block
        std::string key(16, '\0');
        std::memcpy(key.data(), &first, 8);
        std::memcpy(key.data() + 8, &second, 8);
        keys.push_back(std::move(key));
    }
    return keys;
}

}  // namespace velmora::testing
