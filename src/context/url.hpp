#pragma once
// An absolute address scheme://host[:port][/path], as the configuration writes them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace velmora::context {

struct Url {
    std::string scheme;  // lower case
    std::string host;
    std::optional<std::uint16_t> port;
    std::string path;    // "" or beginning with "/"; query and fragment included as written
};

Result<Url> parse_url(std::string_view text);

}  // namespace velmora::context
