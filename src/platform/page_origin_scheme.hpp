#pragma once
// Answers the web view's requests to velmora://localhost/ from the embedded table.
#include <webkit2/webkit2.h>

#include "context/asset_table.hpp"

namespace velmora::platform {

void register_page_origin(WebKitWebContext* web_context, const context::AssetTable& table);

}  // namespace velmora::platform
