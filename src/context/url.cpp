#include "context/url.hpp"

#include <cctype>
#include <charconv>

namespace velmora::context {

Result<Url> parse_url(std::string_view text) {
    Url url;
    const auto colon = text.find("://");
    // Requiring colon > 0 also makes sure scheme[0] below is never read from an empty scheme.
    if (colon == std::string_view::npos || colon == 0) return fail("missing scheme");
    const std::string_view scheme = text.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0])) ||
        scheme.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-") !=
            std::string_view::npos)
        return fail("invalid scheme");
    for (char c : scheme) url.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    std::string_view rest = text.substr(colon + 3);
    const auto path_at = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, path_at);
    if (path_at != std::string_view::npos) url.path = std::string(rest.substr(path_at));
    if (authority.find('@') != std::string_view::npos) return fail("user information is not allowed");

    std::string_view host = authority;
    std::string_view port;
    // A bracketed host keeps its brackets in url.host, so "[::1]:8080" gives host "[::1]" and port
    // 8080.
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return fail("unterminated IPv6 address");
        host = authority.substr(0, close + 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return fail("invalid character after the IPv6 address");
            port = authority.substr(close + 2);
            if (port.empty()) return fail("empty port");
        }
        if (host.substr(1, host.size() - 2).find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
            return fail("invalid IPv6 address");
    } else {
        // The last ':' splits off the port, so "localhost:5173" gives port 5173, and a host that
        // still holds a colon then fails the character check.
        if (const auto c = authority.rfind(':'); c != std::string_view::npos) {
            host = authority.substr(0, c);
            port = authority.substr(c + 1);
            if (port.empty()) return fail("empty port");
        }
        if (host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~%") !=
            std::string_view::npos)
            return fail("invalid host");
    }
    if (host.empty()) return fail("empty host");
    url.host = std::string(host);
    if (!port.empty()) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The end check rejects trailing characters such as "80a", and the range check keeps out
        // 65536 and above, so the cast cannot truncate.
        if (ec != std::errc{} || end != port.data() + port.size() || value > 65535) return fail("invalid port");
        url.port = static_cast<std::uint16_t>(value);
    }
    return url;
}

}  // namespace velmora::context
