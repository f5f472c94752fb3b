// Signatures made by the minisign tool itself, checked by our verifier.
#include "update/minisign.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "temp_folder.hpp"

namespace velmora::update {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// Each test gets its own temporary folder holding two freshly made key pairs, a and b, and a
// release file of 200,000 x bytes followed by text. All keys and signatures come from running the
// minisign tool.
class Minisign : public ::testing::Test {
protected:
    void SetUp() override {
        make_key("a");
        make_key("b");
        write_file(folder / "release", std::string(200'000, 'x') + "velmora");
    }

    void make_key(const std::string& name) {
        // -W makes the secret key without a password, so signing later needs no input; run also
        // feeds /dev/null to standard input.
        run("minisign -G -W -p " + path(name + ".pub") + " -s " + path(name + ".key"));
    }
    // extra passes flags through to the tool, such as -l for the legacy form or -t for a trusted
    // comment. The signature is written beside the release and returned as text.
    std::string sign(const std::string& key, const std::string& extra = "") {
        run("minisign -S " + extra + " -s " + path(key + ".key") + " -m " + path("release") + " -x " +
            path("release.minisig"));
        return read_file(folder / "release.minisig");
    }
    MinisignPublicKey key(const std::string& name) {
        auto k = parse_public_key_file(read_file(folder / (name + ".pub")));
        EXPECT_TRUE(k.ok()) << k.error();
        return *k;
    }
    // Checks in two stages: parse the signature text, then verify the release file against the
    // named key. A parse error is returned unchanged.
    Result<void> check(const std::string& key_name, const std::string& signature_text) {
        auto sig = parse_signature(signature_text);
        if (!sig) return fail(sig.error());
        return verify_file(key(key_name), *sig, folder / "release");
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    void run(const std::string& command) {
        ASSERT_EQ(std::system((command + " </dev/null >/dev/null 2>&1").c_str()), 0) << command;
    }

    TempFolder folder;
};

TEST_F(Minisign, AcceptsPrehashedSignaturesAndRefusesATamperedFile) {
    const auto signature = sign("a");
    EXPECT_TRUE(check("a", signature).ok());
    auto bytes = read_file(folder / "release");
    // Flipping a single bit of one byte inside the file is enough for the check to fail.
    bytes[1234] ^= 1;
    write_file(folder / "release", bytes);
    auto result = check("a", signature);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "The update's signature does not match its contents");
}

TEST_F(Minisign, RefusesTheLegacyFormAndAGenuineSignatureRelabelledLegacy) {
    const std::string legacy = "The update's signature uses the legacy form \"Ed\"; only prehashed \"ED\" signatures are accepted";
    auto signed_legacy = check("a", sign("a", "-l"));
    ASSERT_FALSE(signed_legacy.ok());
    EXPECT_EQ(signed_legacy.error(), legacy);

    // The attack: "ED" → "Ed" in a genuine signature (the global signature does not cover those
    // two bytes), and the release's 64-byte BLAKE2b-512 hash served as the download.
    std::string signature = sign("a");
    // Start of the second line, the base64 signature line whose first decoded bytes carry the
    // algorithm tag.
    const std::size_t line = signature.find('\n') + 1;
    ASSERT_EQ(signature.substr(line, 2), "RU");  // base64 of "ED…"; "RW" is base64 of "Ed…"
    // Only this one base64 character changes, so the rest of the signature stays genuine.
    signature[line + 1] = 'W';
    run("sh -c 'b2sum " + path("release") + " > " + path("release.b2")+ "'");
    std::string hash;
    const std::string hex = read_file(folder / "release.b2").substr(0, 128);
    // b2sum prints the hash as 128 hex digits; each pair becomes one byte, giving the 64 raw
    // bytes.
    for (std::size_t i = 0; i < hex.size(); i += 2) hash += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    ASSERT_EQ(hash.size(), 64u);
    // The release now holds exactly the 64 bytes that the prehashed signature covers. Even so, the
    // check must still answer with the legacy refusal.
    write_file(folder / "release", hash);
    auto relabelled = check("a", signature);
    ASSERT_FALSE(relabelled.ok());
    EXPECT_EQ(relabelled.error(), legacy);
}

// The error names both key ids, the signer's first and the expected one second.
TEST_F(Minisign, RefusesAnotherKey) {
    auto result = check("a", sign("b"));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "The update is signed with another key (key id " + key_id_text(key("b").key_id) +
                                  ", expected " + key_id_text(key("a").key_id) + ")");
    // The id is the one minisign itself prints in the key's comment line.
    EXPECT_NE(read_file(folder / "a.pub").find(key_id_text(key("a").key_id)), std::string::npos);
}

TEST_F(Minisign, RefusesAnEditedTrustedComment) {
    auto signature = sign("a", "-t 'release 1.3.0'");
    auto at = signature.find("release 1.3.0");
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of "release 1.3.0". The replacement keeps that length, so only the
    // comment's content differs.
    signature.replace(at, 13, "release 9.9.9");
    auto result = check("a", signature);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "The trusted comment of the update's signature does not verify");
}

TEST_F(Minisign, ReadsSignaturesWithWindowsLineEnds) {
    auto signature = sign("a");
    std::string crlf;
    // Each \n becomes \r\n, including the final one.
    for (char c : signature) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(check("a", crlf).ok());
}

TEST_F(Minisign, RefusesTextThatIsNoSignature) {
    auto good = sign("a");
    // second_line is the base64 signature line. Dropping its first 4 characters removes exactly
    // three decoded bytes, leaving well-formed base64 of the wrong length.
    auto second_line = good.substr(good.find('\n') + 1, good.find('\n', good.find('\n') + 1) - good.find('\n') - 1);
    // An empty text, a plain word, a signature cut before its trusted comment, a signature line
    // three bytes short and a line that is not base64 all get the same message.
    const std::vector<std::string> texts = {
        "", "hello", good.substr(0, good.find("trusted comment:")),
        "untrusted comment: x\n" + second_line.substr(4) + "\ntrusted comment: y\nAAAA\n",
        "untrusted comment: x\n!!!!\ntrusted comment: y\nAAAA\n"};
    for (const auto& text : texts) {
        auto sig = parse_signature(text);
        ASSERT_FALSE(sig.ok()) << text;
        EXPECT_EQ(sig.error(), "The update's signature is not a minisign signature");
    }
}

TEST_F(Minisign, DecodesTheKeySettingAndRefusesOthers) {
    std::string file = read_file(folder / "a.pub");
    std::string setting;
    {
        // The setting is base64 of the whole key file, as `base64 -w0 key.pub` writes it.
        run("sh -c 'base64 -w0 " + path("a.pub") + " > " + path("a.b64") + "'");
        // -w0 writes the base64 as one unwrapped line, the form the setting is expected in.
        setting = read_file(folder / "a.b64");
    }
    auto decoded = decode_public_key_setting(setting);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->key, key("a").key);

    // The empty text is refused as "not a minisign public key", not as bad base64. The third input
    // is well-formed base64, so it passes decoding and fails only as a key.
    const std::pair<std::string, std::string> bad[] = {
        {"", "The updater public key is not a minisign public key"},
        {"not base64!", "The updater public key is not valid base64"},
        {"aGVsbG8=", "The updater public key is not a minisign public key"},
    };
    for (const auto& [text, error] : bad) {
        auto k = decode_public_key_setting(text);
        ASSERT_FALSE(k.ok()) << text;
        EXPECT_EQ(k.error(), error) << text;
    }
}

}  // namespace
}  // namespace velmora::update
