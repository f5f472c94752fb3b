/*
 * Queues a function on the default main context. The function is moved to the heap, the GLib
 * callback runs it once and returns G_SOURCE_REMOVE, and the destroy notify deletes it.
 * g_main_context_invoke_full runs the function at once when the calling thread already owns that
 * context.
 */
#include "platform/main_thread.hpp"

#include <glib.h>

#include <memory>

#include "platform/exception_text.hpp"

namespace velmora::platform {

void post_to_main(std::function<void()> work) {
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            // A GLib callback: nothing may be thrown through it.
            try {
                (*static_cast<std::function<void()>*>(data))();
            } catch (...) {
                log_failure("Work handed to the main thread failed", current_exception_cause());
            }
            return G_SOURCE_REMOVE;
        },
        owned.release(), [](gpointer data) { std::unique_ptr<std::function<void()>>(static_cast<std::function<void()>*>(data)); });
}

bool on_main_thread() { return g_main_context_is_owner(g_main_context_default()); }

}  // namespace velmora::platform
