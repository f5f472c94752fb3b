#pragma once
// What a start-up measurement may watch: the steps of the UI process's start and the view's load.
// The program starts with the default, which watches nothing; the start-up bench builds the program
// with a probe of its own (bench/startup/).
#include <webkit2/webkit2.h>

#include <string_view>

#include "platform/web_view_tuning.hpp"

namespace velmora::platform {

class StartupObserver {
public:
    virtual ~StartupObserver() = default;
    // A step of the UI process's start-up, reached now; `detail` (a path, say) completes its name.
    virtual void mark(std::string_view /*step*/, std::string_view /*detail*/ = {}) {}
    // Before the web context is made: the settings that will be applied.
    virtual void tune(WebViewTuning& /*tuning*/) {}
    // Before the view is made: its content manager.
    virtual void prepare(WebKitUserContentManager* /*content*/) {}
    // Once the view is made.
    virtual void watch(WebKitWebContext* /*web_context*/, WebKitWebView* /*view*/) {}
};

}  // namespace velmora::platform
