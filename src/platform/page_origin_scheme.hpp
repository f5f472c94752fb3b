#pragma once
// Answers the web view's requests to velmora://localhost/ from the embedded table.
#include <webkit2/webkit2.h>

#include "context/asset_table.hpp"
#include "platform/startup_observer.hpp"

namespace velmora::platform {

// What the scheme's requests are answered from; must outlive the web context.
struct PageOriginSource {
    const context::AssetTable* table = nullptr;
    StartupObserver* observer = nullptr;
};

void register_page_origin(WebKitWebContext* web_context, const PageOriginSource& source);

}  // namespace velmora::platform
