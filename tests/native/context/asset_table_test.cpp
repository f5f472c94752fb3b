// The embedded table against the dist/ it was built from.
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "context/asset_table.hpp"
#include "context/siphash.hpp"

namespace fs = std::filesystem;
using namespace velmora::context;

namespace {

// Binary mode keeps the bytes exactly as on disk for the byte-for-byte comparison.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Formats a digest as a quoted 'sha256-…' source: 32 bytes give 44 base64 characters, so each
// entry is 8 + 44 + 1 = 53 characters, the length checked below.
std::string sha256_entry(const std::string& bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    char text[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(text, sizeof text, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return std::string("'sha256-") + text + "'";
}

}  // namespace

TEST(AssetTable, EveryFileOfTheBuildComesBackByteForByte) {
    const AssetTable& table = embedded_asset_table();
    std::size_t files = 0;
    std::set<std::string> expected_hashes;
    for (const auto& item : fs::recursive_directory_iterator(VELMORA_DIST_DIR)) {
        if (!item.is_regular_file()) continue;
        ++files;
        std::string key = "/";
        // The key is "/" plus the path under dist with forward slashes on every platform:
        // assets/app.js becomes /assets/app.js.
        key += fs::relative(item.path(), VELMORA_DIST_DIR).generic_string();
        const std::string bytes = read_file(item.path());
        auto found = asset_lookup(table, key);
        ASSERT_TRUE(found) << key;
        EXPECT_TRUE(std::string(found->begin(), found->end()) == bytes) << key;
        // Only script files contribute expected hashes.
        if (key.ends_with(".js")) expected_hashes.insert(sha256_entry(bytes));
    }
    EXPECT_EQ(table.entries.size(), files);
    // One displacement per five entries, rounded up: 12 files give (12 + 4) / 5 = 3.
    EXPECT_EQ(table.displacements.size(), (files + 4) / 5);
    const std::set<std::string> hashes(table.script_hashes.begin(), table.script_hashes.end());
    EXPECT_EQ(hashes, expected_hashes);
    // Comparing sizes as well catches a hash listed twice, which turning the list into a set would
    // hide.
    EXPECT_EQ(table.script_hashes.size(), expected_hashes.size());
    for (const auto& h : table.script_hashes) EXPECT_EQ(h.size(), 53u);
}

TEST(AssetTable, KeysAreExactAndLiveInTheirOwnSlot) {
    const AssetTable& table = embedded_asset_table();
    // Looking up each stored key must return that very entry, not just an equal one.
    for (const AssetEntry& entry : table.entries) EXPECT_EQ(find_asset(table, entry.key), &entry);
    // Near misses (other case, no leading slash, trailing space, a shorter name, empty, root, a
    // folder) must all find nothing.
    for (const char* missing : {"/INDEX.HTML", "index.html", "/index.html ", "/index.htm", "", "/", "/assets"})
        EXPECT_FALSE(asset_lookup(table, missing)) << missing;
}

TEST(AssetTable, AStreamThatDoesNotDecompressCountsAsMissing) {
    const std::uint8_t garbage[] = {0xff, 0xff, 0xff, 0xff, 0x00, 0x12};
    const std::uint8_t empty_stream[] = {0x06};  // brotli's stream of zero bytes
    const Displacement one_pair[] = {{0, 0}};
    // Three one-entry tables: bytes that do not decompress, a valid empty stream and a zero-length
    // span; only the empty stream counts as found.
    for (auto [value, decodes] : {std::pair{std::span<const std::uint8_t>(garbage), false},
                                  std::pair{std::span<const std::uint8_t>(empty_stream), true},
                                  std::pair{std::span<const std::uint8_t>(garbage, 0), false}}) {
        const AssetEntry entries[] = {{"/a.js", value}};
        const AssetTable table{one_pair, entries, 1, {}};
        EXPECT_EQ(asset_lookup(table, "/a.js").has_value(), decodes);
    }
    // A default-built table finds nothing, even for the usual start page.
    EXPECT_FALSE(asset_lookup(AssetTable{}, "/index.html"));
}

TEST(SipHash, MatchesTheReferenceVectorOfTheSameConstruction) {
    // Reference 128-bit SipHash-2-4 of the empty message with key 00 01 … 0f.
    const Hash128 h = siphash128(0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL, "", 2, 4);
    EXPECT_EQ(h.first, 0xe6a825ba047f81a3ULL);
    EXPECT_EQ(h.second, 0x930255c71472f66dULL);
}
