#pragma once
// minisign public keys and signatures, checked with libsodium.
// Key line: base64("Ed" + key id (8) + Ed25519 key (32)).
// Signature file: "untrusted comment: ...", base64("ED" + key id (8) + signature (64)),
// "trusted comment: ...", base64(global signature (64) over signature + trusted comment).
// "ED" signs the BLAKE2b-512 hash of the file. The legacy "Ed" (the file itself) is refused: the
// global signature does not cover those two bytes, so a genuine "ED" signature relabelled "Ed"
// would vouch for a 64-byte download holding the hash.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace velmora::update {

using KeyId = std::array<std::uint8_t, 8>;

struct MinisignPublicKey {
    KeyId key_id{};
    std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
    KeyId key_id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trusted_comment;
    std::array<std::uint8_t, 64> global_signature{};
};

// The updater setting: base64 of the whole public key file (comment line and key line).
Result<MinisignPublicKey> decode_public_key_setting(std::string_view base64_of_file);
// The text of a public key file.
Result<MinisignPublicKey> parse_public_key_file(std::string_view text);
// The text of a .minisig file; "The update's signature uses the legacy form \"Ed\"; only prehashed
// \"ED\" signatures are accepted" for the legacy form.
Result<MinisignSignature> parse_signature(std::string_view text);

// Key id first, then the trusted comment, then the file from its start; the first mismatch is the
// failure.
Result<void> verify_file(const MinisignPublicKey& key, const MinisignSignature& signature, int fd);
Result<void> verify_file(const MinisignPublicKey& key, const MinisignSignature& signature,
                         const std::filesystem::path& file);

std::string key_id_text(const KeyId& id);  // as minisign prints it

}  // namespace velmora::update
