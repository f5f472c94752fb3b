/*
 * Computes SipHash with a 128-bit output and a caller-chosen number of compression and
 * finalization rounds. The message is absorbed as little-endian 64-bit words, followed by a last
 * word holding the leftover bytes and the low byte of the length. The state is then finalized
 * twice, once for each output word.
 */
#include "context/siphash.hpp"

#include <bit>

namespace velmora::context {
namespace {

struct State {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1; v1 = std::rotl(v1, 13); v1 ^= v0; v0 = std::rotl(v0, 32);
        v2 += v3; v3 = std::rotl(v3, 16); v3 ^= v2;
        v0 += v3; v3 = std::rotl(v3, 21); v3 ^= v0;
        v2 += v1; v1 = std::rotl(v1, 17); v1 ^= v2; v2 = std::rotl(v2, 32);
    }
    void rounds(int n) {
        for (int i = 0; i < n; ++i) round();
    }
};

// Bytes are read least significant first, so the hash does not depend on the host's byte order;
// when n is below 8, the high bytes stay zero.
std::uint64_t load_le(const unsigned char* p, std::size_t n) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < n; ++i) word |= std::uint64_t{p[i]} << (8 * i);
    return word;
}

}  // namespace

Hash128 siphash128(std::uint64_t k0, std::uint64_t k1, std::string_view bytes, int c_rounds, int d_rounds) {
    State s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
            k1 ^ 0x7465646279746573ULL};
    s.v1 ^= 0xee;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t whole = bytes.size() / 8 * 8;
    for (std::size_t i = 0; i < whole; i += 8) {
        const std::uint64_t m = load_le(p + i, 8);
        s.v3 ^= m;
        s.rounds(c_rounds);
        s.v0 ^= m;
    }
    // With 11 bytes, whole is 8, the last 3 bytes fill the low end of the word and 11 goes into
    // the top byte.
    const std::uint64_t last = (std::uint64_t{bytes.size() & 0xff} << 56) | load_le(p + whole, bytes.size() - whole);
    s.v3 ^= last;
    s.rounds(c_rounds);
    s.v0 ^= last;

    s.v2 ^= 0xee;
    s.rounds(d_rounds);
    const std::uint64_t first = s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
    s.v1 ^= 0xdd;
    s.rounds(d_rounds);
    return Hash128{first, s.v0 ^ s.v1 ^ s.v2 ^ s.v3};
}

}  // namespace velmora::context
