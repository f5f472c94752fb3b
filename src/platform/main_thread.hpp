#pragma once
// Hands work to the GTK main thread, where every GTK, WebKit and JavaScriptCore call must happen.
#include <functional>

namespace velmora::platform {

void post_to_main(std::function<void()> work);
bool on_main_thread();

}  // namespace velmora::platform
