/*
 * Maps a request path on the page origin to an embedded asset and its content type. request_key
 * normalises the path into a key of the form "/a/b". serve_request tries that key and a few
 * fallbacks against the asset table. content_type_for names the result by matching leading bytes
 * against a few fixed prefixes, falling back to the key's extension.
 */
#include "platform/page_origin.hpp"

#include <cstring>

namespace velmora::platform {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Any character that is not a hex digit returns -1, which the decoder treats as "leave
    // literal".
    return -1;
}

bool starts_with(const std::vector<std::uint8_t>& bytes, std::size_t at, std::string_view magic) {
    // A buffer that is too short is simply false, so an offset past the end is never read.
    return bytes.size() >= at + magic.size() && std::memcmp(bytes.data() + at, magic.data(), magic.size()) == 0;
}

// Formats whose leading bytes name them; anything else is left to the extension.
std::optional<std::string_view> sniffed_type(const std::vector<std::uint8_t>& b) {
    if (starts_with(b, 0, "\x89PNG\r\n\x1a\n")) return "image/png";
    if (starts_with(b, 0, "\xff\xd8\xff")) return "image/jpeg";
    if (starts_with(b, 0, "GIF87a") || starts_with(b, 0, "GIF89a")) return "image/gif";
    if (starts_with(b, 0, "RIFF") && starts_with(b, 8, "WEBP")) return "image/webp";
    if (starts_with(b, 0, std::string_view("\x00\x00\x01\x00", 4))) return "image/x-icon";
    if (starts_with(b, 0, "wOF2")) return "font/woff2";
    if (starts_with(b, 0, "wOFF")) return "font/woff";
    if (starts_with(b, 0, std::string_view("\x00\x01\x00\x00", 4)) || starts_with(b, 0, "true")) return "font/ttf";
    if (starts_with(b, 0, "OTTO")) return "font/otf";
    if (starts_with(b, 34, "LP")) return "application/vnd.ms-fontobject";
    if (starts_with(b, 0, "%PDF-")) return "application/pdf";
    return std::nullopt;
}

std::string_view extension_type(std::string_view key) {
    const auto dot = key.rfind('.');
    const auto slash = key.rfind('/');
    // A dot before the last slash belongs to a directory name, so "/v1.2/app" has no extension.
    const std::string_view ext = dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)
                                     ? std::string_view{}
                                     : key.substr(dot);
    if (ext == ".js") return "text/javascript";
    if (ext == ".css") return "text/css";
    if (ext == ".svg") return "image/svg+xml";
    // Every other extension, and no extension at all, is served as HTML.
    return "text/html";
}

}  // namespace

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a % followed by two hex digits is decoded; any other % stays literal. For example,
        // "a%2Fb" gives "a/b", and "50%" stays "50%".
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string request_key(std::string_view request_path) {
    // At most one trailing slash is dropped, and this happens before decoding.
    if (!request_path.empty() && request_path.back() == '/') request_path.remove_suffix(1);
    // Decoding comes before splitting, so an encoded slash becomes a path separator.
    std::string path = percent_decode(request_path);
    if (path.empty()) path = "index.html";
    else if (path.front() == '/') path.erase(0, 1);
    std::string key;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view component =
            std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty components are dropped, so "/a//b/" becomes "/a/b"; a key that ends up empty
        // becomes "/index.html".
        if (!component.empty()) {
            key += '/';
            key += component;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return key.empty() ? "/index.html" : key;
}

std::string content_type_for(std::string_view key, const std::vector<std::uint8_t>& bytes) {
    // Keys ending in .svg are never sniffed and always get image/svg+xml.
    if (!key.ends_with(".svg"))
        if (auto sniffed = sniffed_type(bytes)) return std::string(*sniffed);
    return std::string(extension_type(key));
}

std::optional<ServedFile> serve_request(const context::AssetTable& table, std::string_view request_path) {
    const std::string key = request_key(request_path);
    // Tried in order. For example, "/about" tries "/about", "/about.html", "/about/index.html" and
    // then "/index.html", so an unknown route is served the start page when that page exists.
    for (const std::string& candidate : {key, key + ".html", key + "/index.html", std::string("/index.html")}) {
        if (auto bytes = context::asset_lookup(table, candidate)) {
            std::string type = content_type_for(candidate, *bytes);
            // The matched candidate, not the request key, names the file and decides its type.
            return ServedFile{candidate, std::move(*bytes), std::move(type)};
        }
    }
    return std::nullopt;
}

}  // namespace velmora::platform
