/*
 * Tests parse_release_manifest. version must be a semantic version text, notes and pub_date may be
 * absent or null, and platforms maps each platform name to an object holding url and signature
 * texts. Errors name the failing field, and platform entries are prefixed with platforms.<name>.
 */
#include "update/release_manifest.hpp"

#include <gtest/gtest.h>

namespace velmora::update {
namespace {

TEST(ReleaseManifest, ReadsAFullManifest) {
    auto m = parse_release_manifest(R"({
      "version": "1.3.0", "notes": "Faster receipts", "pub_date": "2025-01-15T10:30:00Z",
      "platforms": {
        "linux-x86_64": {"url": "https://u.example/velmora-1.3.0", "signature": "untrusted comment: x\nA\ntrusted comment: y\nB\n"},
        "windows-x86_64": {"url": "https://u.example/velmora-1.3.0.msi", "signature": "s"}
      }})");
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_EQ(m->version_text, "1.3.0");
    EXPECT_EQ(m->notes, "Faster receipts");
    // pub_date is optional, so it is checked before use. Its text was parsed as an RFC 3339 date
    // and is written back here in page form.
    ASSERT_TRUE(m->pub_date);
    EXPECT_EQ(format_release_date(*m->pub_date), "2025-01-15 10:30:00.0 +00:00:00");
    // Entries are kept by platform name. The one-letter signature "s" is accepted, so signature
    // text is not parsed at this stage.
    ASSERT_EQ(m->platforms.size(), 2u);
    EXPECT_EQ(m->platforms.at("linux-x86_64").url, "https://u.example/velmora-1.3.0");
    EXPECT_EQ(m->platforms.at("linux-x86_64").signature, "untrusted comment: x\nA\ntrusted comment: y\nB\n");
}

TEST(ReleaseManifest, NotesAndDateMayBeAbsentOrNull) {
    for (const char* doc : {R"({"version":"1.3.0","platforms":{}})",
                            R"({"version":"1.3.0","notes":null,"pub_date":null,"platforms":{}})"}) {
        auto m = parse_release_manifest(doc);
        ASSERT_TRUE(m.ok()) << doc;
        EXPECT_FALSE(m->notes) << doc;
        EXPECT_FALSE(m->pub_date) << doc;
    }
}

TEST(ReleaseManifest, SaysWhatIsWrong) {
    // Each case breaks one thing. An empty answer counts as not JSON, and a field of the wrong
    // type gets the same "missing or not a text" wording as an absent one.
    const std::pair<const char*, const char*> cases[] = {
        {"<html>502</html>", "the answer is not JSON"},
        {"", "the answer is not JSON"},
        {"[1]", "the answer is not a JSON object"},
        {R"({"platforms":{}})", "\"version\" is missing or not a text"},
        {R"({"version":130,"platforms":{}})", "\"version\" is missing or not a text"},
        {R"({"version":"latest","platforms":{}})", "\"version\": \"latest\" is not a semantic version (expected MAJOR.MINOR.PATCH)"},
        {R"({"version":"1.3.0","notes":5,"platforms":{}})", "\"notes\" is missing or not a text"},
        {R"({"version":"1.3.0","pub_date":"yesterday","platforms":{}})",
         "\"pub_date\": \"yesterday\" is not an RFC 3339 date and time"},
        {R"({"version":"1.3.0"})", "\"platforms\" is missing or not an object"},
        {R"({"version":"1.3.0","platforms":{"linux-x86_64":"https://x"}})", "platforms.linux-x86_64: not an object"},
        {R"({"version":"1.3.0","platforms":{"linux-x86_64":{"signature":"s"}}})",
         "platforms.linux-x86_64: \"url\" is missing or not a text"},
        {R"({"version":"1.3.0","platforms":{"linux-x86_64":{"url":"https://x"}}})",
         "platforms.linux-x86_64: \"signature\" is missing or not a text"},
    };
    for (auto [doc, error] : cases) {
        auto m = parse_release_manifest(doc);
        ASSERT_FALSE(m.ok()) << doc;
        EXPECT_EQ(m.error(), error) << doc;
    }
}

}  // namespace
}  // namespace velmora::update
