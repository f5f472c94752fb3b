/*
 * Parses minisign public keys and signature files, and checks a file against them with libsodium.
 * Keys and signatures are decoded from base64 lines into fixed-size arrays at the offsets the key
 * and signature layouts give. verify_file then checks the key id, then the global signature over
 * the signature and trusted comment, and finally the signature over a BLAKE2b-512 hash of the
 * whole file, read with pread from its start. sodium_ready initialises the library once and is
 * consulted before signatures are parsed or checked.
 */
#include "update/minisign.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace velmora::update {
namespace {

bool sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
    // Room for the largest result: every 4 characters give at most 3 bytes, plus slack. The 56
    // characters of a key line give 45, of which 42 are used.
    std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // The decoder must consume the whole text: trailing characters it stops at make the value
    // invalid rather than being ignored.
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    out.resize(length);
    return out;
}

// Lines without their terminators; a trailing CR (a file that passed through Windows) is dropped.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    // A final newline adds no empty line, but blank lines before the end are kept: "a\n\nb" gives
    // "a", "", "b".
    while (!text.empty()) {
        auto at = text.find('\n');
        auto line = text.substr(0, at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return lines;
}

constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

// Reads a whole open file from its start, piece by piece; false with errno set on failure.
template <class Sink>
bool read_pieces(int fd, Sink&& sink) {
    // Small enough to stay in cache between the read and the hash.
    std::vector<std::uint8_t> buffer(128 * 1024);
    // pread reads at explicit offsets, so the descriptor's own position is neither used nor moved.
    for (off_t offset = 0;;) {
        ssize_t n = ::pread(fd, buffer.data(), buffer.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        sink(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
        offset += n;
    }
}

Result<void> check_key_and_comment(const MinisignPublicKey& key, const MinisignSignature& sig) {
    if (!sodium_ready()) return fail("The signature library could not start");
    if (sig.key_id != key.key_id)
        return fail("The update is signed with another key (key id " + key_id_text(sig.key_id) + ", expected " +
                    key_id_text(key.key_id) + ")");
    // The global signature covers the 64 signature bytes followed by the trusted comment text, so
    // neither can be swapped without this check failing.
    std::vector<std::uint8_t> signed_comment(sig.signature.begin(), sig.signature.end());
    signed_comment.insert(signed_comment.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
    if (crypto_sign_verify_detached(sig.global_signature.data(), signed_comment.data(), signed_comment.size(),
                                    key.key.data()) != 0)
        return fail("The trusted comment of the update's signature does not verify");
    return {};
}

Result<void> check_data(const MinisignPublicKey& key, const MinisignSignature& sig, const std::uint8_t* message,
                        std::size_t size) {
    // In the prehashed form the signature covers the file's hash, not the file itself.
    if (crypto_sign_verify_detached(sig.signature.data(), message, size, key.key.data()) != 0)
        return fail("The update's signature does not match its contents");
    return {};
}

using Hash = std::array<std::uint8_t, crypto_generichash_BYTES_MAX>;

}  // namespace

std::string key_id_text(const KeyId& id) {
    // minisign shows the id as a little-endian 64-bit number in hex, without leading zeros.
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (auto it = id.rbegin(); it != id.rend(); ++it) {
        out += hex[*it >> 4];
        out += hex[*it & 15];
    }
    // Leading zeros go, but one character always remains: bytes 34 12 followed by zeros give
    // "1234".
    out.erase(0, std::min(out.find_first_not_of('0'), out.size() - 1));
    return out;
}

Result<MinisignPublicKey> parse_public_key_file(std::string_view text) {
    auto lines = lines_of(text);
    // The comment line is optional: a bare key line is what `minisign -P` takes.
    std::string_view key_line = lines.size() >= 2 && lines[0].starts_with(kUntrusted) ? lines[1]
                                : lines.size() >= 1                                  ? lines[0]
                                                                                     : std::string_view{};
    auto raw = base64_decode(key_line);
    // 42 bytes: the two algorithm bytes, the 8-byte key id and the 32-byte key, copied at offsets
    // 2 and 10.
    if (!raw || raw->size() != 42 || (*raw)[0] != 'E' || (*raw)[1] != 'd')
        return fail("The updater public key is not a minisign public key");
    MinisignPublicKey key;
    std::memcpy(key.key_id.data(), raw->data() + 2, 8);
    std::memcpy(key.key.data(), raw->data() + 10, 32);
    return key;
}

Result<MinisignPublicKey> decode_public_key_setting(std::string_view base64_of_file) {
    if (!sodium_ready()) return fail("The signature library could not start");
    // The setting is base64 of the key file, whose key line is itself base64, so there are two
    // decoding layers.
    auto file = base64_decode(base64_of_file);
    if (!file) return fail("The updater public key is not valid base64");
    return parse_public_key_file(std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
}

Result<MinisignSignature> parse_signature(std::string_view text) {
    if (!sodium_ready()) return fail("The signature library could not start");
    auto lines = lines_of(text);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted))
        return fail("The update's signature is not a minisign signature");
    auto raw = base64_decode(lines[1]);
    auto global = base64_decode(lines[3]);
    if (!raw || raw->size() != 74 || !global || global->size() != 64 || (*raw)[0] != 'E' ||
        ((*raw)[1] != 'D' && (*raw)[1] != 'd'))
        return fail("The update's signature is not a minisign signature");
    // Checked only after the form is known valid, so a legacy signature gets its own text instead
    // of the generic one.
    if ((*raw)[1] == 'd')
        return fail("The update's signature uses the legacy form \"Ed\"; only prehashed \"ED\" signatures are accepted");
    MinisignSignature sig;
    std::memcpy(sig.key_id.data(), raw->data() + 2, 8);
    std::memcpy(sig.signature.data(), raw->data() + 10, 64);
    sig.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
    std::memcpy(sig.global_signature.data(), global->data(), 64);
    return sig;
}

Result<void> verify_file(const MinisignPublicKey& key, const MinisignSignature& sig, int fd) {
    if (auto ok = check_key_and_comment(key, sig); !ok) return ok;
    crypto_generichash_state state;
    // The hash uses no key and the full 64-byte length, matching the prehashed form.
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    if (!read_pieces(fd, [&](auto piece) { crypto_generichash_update(&state, piece.data(), piece.size()); }))
        return fail(std::string("Could not read the update: ") + std::strerror(errno));
    Hash hash{};
    crypto_generichash_final(&state, hash.data(), hash.size());
    return check_data(key, sig, hash.data(), hash.size());
}

Result<void> verify_file(const MinisignPublicKey& key, const MinisignSignature& sig,
                         const std::filesystem::path& file) {
    // O_CLOEXEC keeps the descriptor from being inherited by programs this process starts.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("Could not read " + file.string() + ": " + std::strerror(errno));
    // The descriptor is closed whatever the result.
    auto result = verify_file(key, sig, fd);
    ::close(fd);
    return result;
}

}  // namespace velmora::update
