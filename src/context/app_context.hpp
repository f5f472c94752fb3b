#pragma once
// The one description of the application, built once at start on the context thread.
#include "common/result.hpp"
#include "context/asset_table.hpp"
#include "context/configuration.hpp"
#include "context/window_grant.hpp"

namespace velmora::context {

struct AppContext {
    Configuration configuration;
    PackageIdentity package;
    WindowIcon default_window_icon;
    const AssetTable* assets = nullptr;
    WindowGrant grant;
    BridgeScripts bridge_scripts;
    std::string_view internal_bridge_script;  // the framework's own, present whether or not the global bridge is on
};

// Fails only when the configuration was edited into something invalid (the build refuses that).
Result<AppContext> build_app_context();

}  // namespace velmora::context
