#pragma once
// Bench builds only: "startup: <event> <ns since the epoch>" lines on standard output, read by
// bench/startup/measure.py. Elsewhere every function here does nothing.
#include <webkit2/webkit2.h>

#include <string_view>

namespace velmora::platform {

// A step of the UI process's start-up, stamped now; `detail` (a path, say) is appended to the name.
void startup_mark(std::string_view event, std::string_view detail = {});

// The page reports "dom-content-loaded" once per page and "sign-in-ready" when the sign-in form's
// username field takes the focus. With VELMORA_BENCH_TIMELINE set it also reports, at that moment,
// the page's own timeline: navigation, each fetched file, paints, mount and the autofocus.
void install_startup_probe(WebKitUserContentManager* content);

// With VELMORA_BENCH_TIMELINE set: when the web process is spawned and each step of the page load.
void watch_startup(WebKitWebContext* web_context, WebKitWebView* view);

}  // namespace velmora::platform
