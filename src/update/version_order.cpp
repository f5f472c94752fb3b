/*
 * Orders two semantic versions by major, minor and patch, then by their pre-release identifiers
 * compared one by one.
 */
#include "update/version_order.hpp"

#include <string_view>
#include <tuple>
#include <vector>

namespace velmora::update {
namespace {

// Splits "rc.10" into "rc" and "10"; an empty string gives no identifiers, and a trailing dot adds
// no empty one.
std::vector<std::string_view> identifiers(std::string_view pre) {
    std::vector<std::string_view> ids;
    while (!pre.empty()) {
        auto at = pre.find('.');
        ids.push_back(pre.substr(0, at));
        if (at == std::string_view::npos) break;
        pre.remove_prefix(at + 1);
    }
    return ids;
}

bool is_digits(std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; }

std::strong_ordering compare_identifier(std::string_view a, std::string_view b) {
    bool an = is_digits(a), bn = is_digits(b);
    // Two numeric identifiers of different length: "10" beats "9" by length alone; equal lengths
    // fall through to the text comparison, which then matches numeric order.
    if (an && bn && a.size() != b.size()) return a.size() <=> b.size();  // no leading zeros: longer is larger
    // A numeric identifier ranks below a textual one, so "1" < "alpha".
    if (an != bn) return an ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

}  // namespace

std::strong_ordering compare_versions(const context::SemanticVersion& a, const context::SemanticVersion& b) {
    if (auto c = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch); c != 0) return c;
    // 1.0.0 ranks above 1.0.0-rc.1: the version without a pre-release is the greater one.
    if (a.pre.empty() != b.pre.empty())
        return a.pre.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    auto ia = identifiers(a.pre), ib = identifiers(b.pre);
    for (std::size_t i = 0; i < ia.size() && i < ib.size(); ++i)
        if (auto c = compare_identifier(ia[i], ib[i]); c != 0) return c;
    // When all shared identifiers are equal, the longer list wins, so "alpha" < "alpha.1".
    return ia.size() <=> ib.size();
}

}  // namespace velmora::update
