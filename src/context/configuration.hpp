#pragma once
// The configuration members of AppContext, as the build turned config/ into them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "context/semantic_version.hpp"
#include "context/updater_settings.hpp"

namespace velmora::context {

struct Identity {
    std::string product_name;
    std::string version;
    std::string identifier;  // reverse-domain form
};

// Sizes in logical pixels.
struct WindowSettings {
    std::string label;
    bool created_at_start = true;
    std::string content;  // a path inside the embedded files
    std::string title;
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
    bool centered = true;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool decorations = true;
    bool visible = true;
    bool focus = true;
    bool fullscreen = false;
    bool maximized = false;
    bool always_on_top = false;
    bool skip_taskbar = false;
    bool devtools = true;
    bool incognito = false;
    bool drag_drop = true;
    bool zoom_hotkeys = false;
    bool javascript = true;
};

struct SecuritySettings {
    std::optional<std::string> content_security_policy;
    bool global_bridge = true;
};

// Build and packaging values; the running program uses none of them.
struct BuildSettings {
    std::string dev_url;
    std::string frontend_dist;
    std::vector<std::string> bundle_icons;
    std::string installer_kind;
};

struct PackageDescription {
    std::string authors;
    std::string description;
    std::string name;
};

struct Configuration {
    Identity identity;
    PackageDescription package;
    std::vector<WindowSettings> windows;
    SecuritySettings security;
    BuildSettings build;
    UpdaterSettings updater;
};

struct PackageIdentity {
    std::string name;
    SemanticVersion version;
    std::string authors;
    std::string description;
    std::string package_name;
};

// 32 x 32, RGBA, not premultiplied, rows from the top.
struct WindowIcon {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> rgba;
};

// Put into every page before its own scripts when the global bridge is on, in this order.
struct BridgeScripts {
    std::string_view core;
    std::string_view log;
    std::string_view updater;
};

}  // namespace velmora::context
