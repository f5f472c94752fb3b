/*
 * Looks up embedded interface files in a perfect-hash table and inflates their brotli streams. A
 * key is hashed once with SipHash-1-3 under the table's seed. Its g part picks a displacement
 * pair, and that pair together with f1 and f2 picks the single slot, so a lookup compares one
 * stored key and never probes. Changing index_hash or index_slot sends keys in already written
 * tables to the wrong slots.
 */
#include "context/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>
#include <new>

#include "context/siphash.hpp"

namespace velmora::context {

// g is the high half of the first 64-bit word, f1 is its low half, and f2 is the low half of the
// second word.
IndexHash index_hash(std::uint64_t seed, std::string_view key) {
    const Hash128 h = siphash13_128(0, seed, key);
    return IndexHash{static_cast<std::uint32_t>(h.first >> 32), static_cast<std::uint32_t>(h.first),
                     static_cast<std::uint32_t>(h.second)};
}

std::uint32_t index_slot(const IndexHash& hash, Displacement pair, std::uint32_t slot_count) {
    // For example d1 = 2, d2 = 5, f1 = 3 and f2 = 7 give 5 + 3 * 2 + 7 = 18, which is slot 18 % 4
    // = 2 in a four-entry table.
    const std::uint32_t mixed = pair.d2 + hash.f1 * pair.d1 + hash.f2;  // wraps mod 2^32
    return mixed % slot_count;
}

const AssetEntry* find_asset(const AssetTable& table, std::string_view key) {
    // Both sizes are divisors below, so an empty table finds nothing instead of dividing by zero.
    if (table.displacements.empty() || table.entries.empty()) return nullptr;
    const IndexHash hash = index_hash(table.seed, key);
    const Displacement pair = table.displacements[hash.g % table.displacements.size()];
    const AssetEntry& entry = table.entries[index_slot(hash, pair, static_cast<std::uint32_t>(table.entries.size()))];
    // A key that is absent still lands in some slot, so the stored key must match exactly.
    return entry.key == key ? &entry : nullptr;
}

namespace {

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> stream) {
    constexpr std::size_t window = 4096;
    std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    // A decoder that cannot be created is thrown as an allocation failure rather than reported as
    // a bad stream.
    if (!decoder) throw std::bad_alloc();
    std::vector<std::uint8_t> out;
    out.reserve(stream.size());
    std::uint8_t chunk[window];
    std::size_t offset = 0;
    for (;;) {
        // Input goes in at most 4096 bytes at a time, and offset only advances by what the decoder
        // actually consumed.
        std::size_t avail_in = std::min(window, stream.size() - offset);
        const std::uint8_t* next_in = stream.data() + offset;
        const std::size_t given = avail_in;
        BrotliDecoderResult result;
        do {
            std::size_t avail_out = window;
            std::uint8_t* next_out = chunk;
            result = BrotliDecoderDecompressStream(decoder.get(), &avail_in, &next_in, &avail_out, &next_out, nullptr);
            // Output is drained in chunk-sized pieces for as long as the decoder asks for more
            // room.
            out.insert(out.end(), chunk, next_out);
        } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
        offset += given - avail_in;
        if (result == BROTLI_DECODER_RESULT_SUCCESS) {
            // Trailing bytes after the stream mean it is not what the build wrote.
            if (offset != stream.size()) return std::nullopt;
            return out;
        }
        if (result == BROTLI_DECODER_RESULT_ERROR) return std::nullopt;
        if (offset == stream.size()) return std::nullopt;  // truncated stream
    }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> asset_lookup(const AssetTable& table, std::string_view key) {
    const AssetEntry* entry = find_asset(table, key);
    if (!entry) return std::nullopt;
    return decompress(entry->value);
}

}  // namespace velmora::context
