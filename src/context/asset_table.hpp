#pragma once
// The embedded interface files: a perfect-hash table of brotli streams in read-only data.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velmora::context {

struct Displacement {
    std::uint32_t d1;
    std::uint32_t d2;
};

struct AssetEntry {
    std::string_view key;                  // "/" + the file's path inside dist/
    std::span<const std::uint8_t> value;   // one complete brotli stream
};

struct AssetTable {
    std::span<const Displacement> displacements;
    std::span<const AssetEntry> entries;   // in slot order
    std::uint64_t seed = 0;
    std::span<const std::string_view> script_hashes;  // "'sha256-…'" for every ".js" key
};

// Where a key's index hash sends it; shared by the lookup and the build tool.
struct IndexHash {
    std::uint32_t g;
    std::uint32_t f1;
    std::uint32_t f2;
};
IndexHash index_hash(std::uint64_t seed, std::string_view key);
std::uint32_t index_slot(const IndexHash& hash, Displacement pair, std::uint32_t slot_count);

// The one entry the key can live in, if it is there; no probing.
const AssetEntry* find_asset(const AssetTable& table, std::string_view key);

// The file's uncompressed bytes in a buffer of the caller's, or nothing.
std::optional<std::vector<std::uint8_t>> asset_lookup(const AssetTable& table, std::string_view key);

// The table the build wrote from dist/.
const AssetTable& embedded_asset_table();

}  // namespace velmora::context
