#pragma once
// The web view settings that keep start-up short and memory small. Bench builds can switch each
// one off (VELMORA_BENCH_TUNING) and report when the start page is ready, to measure them.
#include <webkit2/webkit2.h>

namespace velmora::platform {

struct WebViewTuning {
    bool software_rendering = true;  // no GPU compositing
    bool small_caches = true;        // document-viewer cache model
    bool no_page_cache = true;       // one page: nothing to go back to
};

WebViewTuning web_view_tuning();
void apply_tuning(const WebViewTuning& tuning, WebKitSettings* settings);
void apply_tuning(const WebViewTuning& tuning, WebKitWebContext* web_context);

// Bench builds only: prints "startup: dom-content-loaded <ns since the epoch>" once per page.
void install_startup_probe(WebKitUserContentManager* content);

}  // namespace velmora::platform
