#pragma once
// The serving rules of the page origin velmora://localhost/: request path → embedded file and type.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/asset_table.hpp"

namespace velmora::platform {

inline constexpr std::string_view page_origin = "velmora://localhost";
inline constexpr std::string_view page_scheme = "velmora";

struct ServedFile {
    std::string key;  // the table key that answered
    std::vector<std::uint8_t> bytes;
    std::string content_type;
};

std::string percent_decode(std::string_view text);

// The key of the path after steps 1–3 (trailing "/", decoding, components).
std::string request_key(std::string_view request_path);

// Nothing only when the table lacks even the start page.
std::optional<ServedFile> serve_request(const context::AssetTable& table, std::string_view request_path);

// Leading bytes first (except for ".svg"), then the extension.
std::string content_type_for(std::string_view key, const std::vector<std::uint8_t>& bytes);

}  // namespace velmora::platform
