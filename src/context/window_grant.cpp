/*
 * Decides whether a page may call a command. build_window_grant compiles each source's window glob
 * once into a GrantEntry, and allows scans those entries in order.
 */
#include "context/window_grant.hpp"

namespace velmora::context {

// A command listed more than once passes if any of its entries fits, and local_only entries are
// skipped for calls from non-local pages.
bool WindowGrant::allows(std::string_view command, std::string_view window_label, bool from_local_page) const {
    for (const GrantEntry& entry : allowed) {
        if (entry.command != command) continue;
        if (entry.local_only && !from_local_page) continue;
        if (entry.window.matches(window_label)) return true;
    }
    return false;
}

Result<WindowGrant> build_window_grant(std::span<const GrantSource> sources) {
    WindowGrant grant;
    grant.allowed.reserve(sources.size());
    for (const GrantSource& source : sources) {
        auto pattern = WindowPattern::compile(source.window_pattern);
        if (!pattern) return fail("window pattern of " + std::string(source.command) + ": " + pattern.error());
        grant.allowed.push_back(GrantEntry{std::string(source.command), std::move(*pattern), source.local_only});
    }
    return grant;
}

}  // namespace velmora::context
