#pragma once
// Which framework commands a window's page may call.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"
#include "context/window_pattern.hpp"

namespace velmora::context {

// One allowed command as the build resolved it from config/grant.json.
struct GrantSource {
    std::string_view command;         // full name, "group:command"
    std::string_view window_pattern;
    bool local_only = true;
};

struct GrantEntry {
    std::string command;
    WindowPattern window;
    bool local_only = true;
};

struct WindowGrant {
    bool app_defines_permissions = false;
    std::vector<GrantEntry> allowed;

    bool allows(std::string_view command, std::string_view window_label, bool from_local_page) const;
};

// Compiles every entry's window pattern once.
Result<WindowGrant> build_window_grant(std::span<const GrantSource> sources);

}  // namespace velmora::context
