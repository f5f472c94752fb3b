// Request paths → the embedded file that answers and its content type.
#include <gtest/gtest.h>

#include <string>

#include "platform/page_origin.hpp"

using namespace velmora::platform;
using velmora::context::AssetTable;
using velmora::context::embedded_asset_table;

namespace {

// A key of the table with this ending, whatever names the interface build chose.
std::string some_key(std::string_view ending) {
    // Returns the first key with that ending, or an empty string when none has it.
    for (const auto& entry : embedded_asset_table().entries)
        if (entry.key.ends_with(ending)) return std::string(entry.key);
    return {};
}

}  // namespace

// Every path, malformed or hostile ones included, is answered. A path that names no key falls back
// to /index.html, served as text/html.
TEST(PageOrigin, AnswersEveryPathWithAFileOrTheStartPage) {
    const std::string script = some_key(".js");
    ASSERT_FALSE(script.empty());
    std::string encoded_script = script;
    // Percent-encodes the key's second character (the first after "/") in upper-case hex. A key
    // "/a.js" would become "/%61.js", which shows that decoding happens before the lookup.
    const char escape[] = {'%', "0123456789ABCDEF"[(script[1] >> 4) & 15], "0123456789ABCDEF"[script[1] & 15], 0};
    encoded_script.replace(1, 1, escape);
    struct Case {
        std::string path;
        std::string key;
        std::string type;
    };
    const std::string start = "/index.html";
    // "/index" finds the start page through the ".html" fallback. Literal and encoded ".." stay
    // ordinary components and name no key. A decoded NUL, bytes that are not UTF-8, broken escapes
    // and 64 KiB paths all fall back to the start page.
    const std::vector<Case> cases = {
        {"/", start, "text/html"},
        {"", start, "text/html"},
        {"/index.html", start, "text/html"},
        {"/index", start, "text/html"},                // the ".html" fallback
        {"/login", start, "text/html"},
        {"/sales/42", start, "text/html"},
        {"/debts/7/", start, "text/html"},
        {"/INDEX.HTML", start, "text/html"},           // keys are case-sensitive
        {"/logo.png", "/logo.png", "image/png"},       // from the leading bytes
        {"/logo.png/", "/logo.png", "image/png"},      // one trailing "/" is dropped
        {"/lo%67o.png", "/logo.png", "image/png"},     // decoded before the lookup
        {"//logo.png", "/logo.png", "image/png"},
        {script, script, "text/javascript"},
        {encoded_script, script, "text/javascript"},
        {"/../logo.png", start, "text/html"},          // ".." stays a component and names no file
        {"/%2e%2e/%2e%2e/etc/passwd", start, "text/html"},
        {"/logo.png%00", start, "text/html"},
        {"/%00", start, "text/html"},
        {"/%ff%fe%c3", start, "text/html"},            // not UTF-8
        {"/%", start, "text/html"},
        {"/%zz", start, "text/html"},
        {"/" + std::string(64 * 1024, 'a'), start, "text/html"},
        {std::string(64 * 1024, '/'), start, "text/html"},
    };
    for (const Case& c : cases) {
        // Even a fallback counts as success, so every case must give a result.
        auto served = serve_request(embedded_asset_table(), c.path);
        ASSERT_TRUE(served) << c.path.substr(0, 40);
        EXPECT_EQ(served->key, c.key) << c.path.substr(0, 40);
        EXPECT_EQ(served->content_type, c.type) << c.path.substr(0, 40);
        // Every answer, the fallback included, carries a non-empty body.
        EXPECT_FALSE(served->bytes.empty());
    }
    const std::string css = some_key(".css");
    // This is checked only when the build produced a stylesheet.
    if (!css.empty()) {
        EXPECT_EQ(serve_request(embedded_asset_table(), css)->content_type, "text/css");
    }
}

// A trailing slash is dropped and empty components are collapsed, while "." and ".." are kept.
// "%2f" decodes into a real separator. An escape that is not valid stays as text, so in "/%%41"
// the first "%" starts nothing and "%41" gives "A". An empty path, or one of only slashes, gives
// the start page key.
TEST(PageOrigin, FormsKeysFromDecodedComponents) {
    struct Case {
        const char* path;
        const char* key;
    };
    for (auto [path, key] : {Case{"/", "/index.html"}, Case{"", "/index.html"}, Case{"/a/b/", "/a/b"},
                             Case{"/a//b", "/a/b"}, Case{"/./a", "/./a"}, Case{"/a/../b", "/a/../b"},
                             Case{"/%41%2fB", "/A/B"}, Case{"/%%41", "/%A"}, Case{"/%4", "/%4"}, Case{"//", "/index.html"}})
        EXPECT_EQ(request_key(path), key) << path;
    EXPECT_EQ(percent_decode("caf%C3%A9"), "caf\xC3\xA9");
}

// Leading bytes decide first, except for .svg, which is never sniffed. When no signature matches,
// the extension decides, and an empty body falls back to it too. .json, unknown extensions and no
// extension give text/html.
TEST(PageOrigin, ContentTypeFromLeadingBytesThenExtension) {
    auto bytes = [](std::string_view s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    const std::string png("\x89PNG\r\n\x1a\n....", 12);
    struct Case {
        const char* key;
        std::string content;
        const char* type;
    };
    for (const auto& [key, content, type] :
         {Case{"/a.js", "export {}", "text/javascript"}, Case{"/a.css", "body{}", "text/css"},
          Case{"/a.html", "<!doctype html>", "text/html"}, Case{"/a.svg", "<svg/>", "image/svg+xml"},
          Case{"/a.svg", png, "image/svg+xml"},   // svg is never sniffed
          Case{"/a.js", png, "image/png"},        // bytes win over the name
          Case{"/f.woff2", "wOF2rest", "font/woff2"}, Case{"/f.woff", "wOFFrest", "font/woff"},
          Case{"/f.ttf", std::string("\x00\x01\x00\x00rest", 8), "font/ttf"},
          Case{"/a.json", "{}", "text/html"}, Case{"/noext", "hello", "text/html"}, Case{"/a.js", "", "text/javascript"}})
        EXPECT_EQ(content_type_for(key, bytes(content)), type) << key;
    // In a 40-byte buffer, bytes 34 and 35 set to 'L' and 'P' are enough for the font-object type.
    std::string eot(40, '\0');
    eot[34] = 'L';
    eot[35] = 'P';
    EXPECT_EQ(content_type_for("/f.eot", bytes(eot)), "application/vnd.ms-fontobject");
}
