// Build step: every file of dist/ → one brotli stream each (22-bit window) in a blob, and a C++ source
// with the perfect-hash table over the keys and the SHA-256 hashes of the scripts.
#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "context/asset_table.hpp"

namespace {

namespace fs = std::filesystem;
using velmora::context::Displacement;
using velmora::context::IndexHash;

struct File {
    std::string key;
    std::string bytes;
    std::string compressed;
};

[[noreturn]] void die(const std::string& message) {
    std::cerr << "embed_assets: " << message << "\n";
    std::exit(1);
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) die("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string compress(const std::string& bytes) {
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, 22, BROTLI_MODE_GENERIC, bytes.size(),
                               reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                               reinterpret_cast<std::uint8_t*>(out.data())))
        die("brotli failed");
    out.resize(size);
    return out;
}

std::string script_hash(const std::string& bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    char text[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(text, sizeof text, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return std::string("'sha256-") + text + "'";
}

std::string literal(std::string_view bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

// Buckets of keys by g, biggest first; each bucket gets the first pair that sends all its keys to free slots.
bool place(const std::vector<IndexHash>& hashes, std::uint32_t pair_count, std::vector<Displacement>& pairs,
           std::vector<int>& slots) {
    const std::uint32_t n = static_cast<std::uint32_t>(hashes.size());
    std::vector<std::vector<std::uint32_t>> buckets(pair_count);
    for (std::uint32_t i = 0; i < n; ++i) buckets[hashes[i].g % pair_count].push_back(i);
    std::vector<std::uint32_t> order(pair_count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return buckets[a].size() > buckets[b].size(); });
    pairs.assign(pair_count, Displacement{0, 0});
    slots.assign(n, -1);
    std::vector<std::uint32_t> taken;
    for (std::uint32_t b : order) {
        if (buckets[b].empty()) continue;
        bool placed = false;
        for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
            for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
                taken.clear();
                bool fits = true;
                for (std::uint32_t key : buckets[b]) {
                    const std::uint32_t slot = velmora::context::index_slot(hashes[key], {d1, d2}, n);
                    if (slots[slot] != -1 || std::find(taken.begin(), taken.end(), slot) != taken.end()) {
                        fits = false;
                        break;
                    }
                    taken.push_back(slot);
                }
                if (!fits) continue;
                for (std::size_t k = 0; k < taken.size(); ++k) slots[taken[k]] = static_cast<int>(buckets[b][k]);
                pairs[b] = Displacement{d1, d2};
                placed = true;
            }
        }
        if (!placed) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) die("usage: embed_assets DIST_DIR OUT.cpp OUT.bin");
    const fs::path dist = argv[1];
    if (!fs::is_directory(dist)) die(dist.string() + " is not a folder: build the interface first (npx vite build)");

    std::vector<File> files;
    for (const auto& item : fs::recursive_directory_iterator(dist)) {
        if (!item.is_regular_file()) continue;
        files.push_back(File{"/" + fs::relative(item.path(), dist).generic_string(), read_file(item.path()), {}});
    }
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.key < b.key; });
    if (files.empty()) die(dist.string() + " holds no files");
    if (std::none_of(files.begin(), files.end(), [](const File& f) { return f.key == "/index.html"; }))
        die(dist.string() + " has no index.html");

    {
        std::vector<std::future<std::string>> jobs;
        for (File& f : files) jobs.push_back(std::async(std::launch::async, compress, std::cref(f.bytes)));
        for (std::size_t i = 0; i < files.size(); ++i) files[i].compressed = jobs[i].get();
    }

    const std::uint32_t n = static_cast<std::uint32_t>(files.size());
    const std::uint32_t pair_count = (n + 4) / 5;
    std::vector<Displacement> pairs;
    std::vector<int> slots;
    std::uint64_t seed = 0x76656c6d6f7261ULL;  // fixed start: the same dist/ gives the same table
    for (int attempt = 0;; ++attempt) {
        std::vector<IndexHash> hashes;
        for (const File& f : files) hashes.push_back(velmora::context::index_hash(seed, f.key));
        if (place(hashes, pair_count, pairs, slots)) break;
        if (attempt == 1000) die("no perfect hash found");
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    }

    std::ofstream blob(argv[3], std::ios::binary);
    std::ostringstream entries;
    std::size_t offset = 0;
    for (int index : slots) {
        const File& f = files[static_cast<std::size_t>(index)];
        blob.write(f.compressed.data(), static_cast<std::streamsize>(f.compressed.size()));
        entries << "    AssetEntry{std::string_view{" << literal(f.key) << ", " << f.key.size() << "}, {velmora_asset_blob + " << offset
                << ", " << f.compressed.size() << "}},\n";
        offset += f.compressed.size();
    }
    std::ostringstream hashes;
    std::size_t script_count = 0;
    for (const File& f : files) {
        if (!f.key.ends_with(".js")) continue;
        hashes << "    " << literal(script_hash(f.bytes)) << ",\n";
        ++script_count;
    }
    std::ostringstream displacement_list;
    for (const Displacement& d : pairs) displacement_list << "    Displacement{" << d.d1 << "u, " << d.d2 << "u},\n";

    const std::string blob_path = fs::absolute(argv[3]).string();
    if (blob_path.find_first_of("\"\\\n") != std::string::npos) die("the build folder's path must not hold quotes");
    std::ofstream out(argv[2]);
    out << "// Generated by tools/embed_assets from the interface build. Do not edit.\n"
        << "#include \"context/asset_table.hpp\"\n\n"
        << "// The compressed streams, read-only, assembled straight from the blob file.\n"
        << "asm(\".section .rodata\\n.balign 16\\n.type velmora_asset_blob, @object\\nvelmora_asset_blob:\\n"
        << ".incbin \\\"" << blob_path << "\\\"\\n.size velmora_asset_blob, . - velmora_asset_blob\\n.previous\\n\");\n"
        << "extern \"C\" const unsigned char velmora_asset_blob[];\n\n"
        << "namespace velmora::context {\nnamespace {\n"
        << "const Displacement displacements[] = {\n" << displacement_list.str() << "};\n"
        << "const AssetEntry entries[] = {\n" << entries.str() << "};\n"
        << "constexpr std::string_view script_hashes[] = {\n" << hashes.str() << (script_count ? "" : "    \"\",\n") << "};\n"
        << "}  // namespace\n\n"
        << "const AssetTable& embedded_asset_table() {\n"
        << "    static const AssetTable table{displacements, entries, " << seed << "ULL, std::span<const std::string_view>(script_hashes, "
        << script_count << ")};\n    return table;\n}\n\n}  // namespace velmora::context\n";
    std::cout << "embedded " << n << " files, " << offset << " bytes compressed\n";
    return out && blob ? 0 : 1;
}
