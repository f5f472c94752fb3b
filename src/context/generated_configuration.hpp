#pragma once
// What tools/embed_config wrote from config/ (the definitions are generated at build time).
#include <cstdint>
#include <span>
#include <string_view>

#include "context/configuration.hpp"
#include "context/window_grant.hpp"

namespace velmora::context::generated {

Configuration configuration();
std::span<const GrantSource> grant();
std::span<const std::uint8_t> window_icon_rgba();  // 32 x 32 RGBA
BridgeScripts bridge_scripts();
std::string_view internal_bridge_script();

}  // namespace velmora::context::generated
