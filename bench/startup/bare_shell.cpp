// The reference of the start-up bench: the least a WebKitGTK program does to show a page — one
// window, one web view with persistent storage and software rendering, an empty page. It prints
// "startup: dom-content-loaded <ns since the epoch>" like the bench build of the program, and
// "startup: page-painted …" once the task after the frame that follows runs.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using Owned = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
    void operator()(gchar* text) const { g_free(text); }
};
using OwnedText = std::unique_ptr<gchar, GFreeDeleter>;

void report_event(WebKitUserContentManager*, WebKitJavascriptResult* event, gpointer) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const OwnedText name(jsc_value_to_string(webkit_javascript_result_get_js_value(event)));
    std::printf("startup: %s %lld\n", name.get(), static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    g_set_prgname("velmora-bare-shell");
    if (!gtk_init_check(&argc, &argv)) {
        std::fputs("bare shell: cannot open the display\n", stderr);
        return 1;
    }
    const OwnedText data(g_build_filename(g_get_user_data_dir(), "velmora-bare-shell", nullptr));
    const OwnedText cache(g_build_filename(g_get_user_cache_dir(), "velmora-bare-shell", nullptr));
    const Owned<WebKitWebsiteDataManager> manager(
        webkit_website_data_manager_new("base-data-directory", data.get(), "base-cache-directory", cache.get(), nullptr));
    const Owned<WebKitWebContext> context(webkit_web_context_new_with_website_data_manager(manager.get()));

    const Owned<WebKitUserContentManager> content(webkit_user_content_manager_new());
    webkit_user_content_manager_register_script_message_handler(content.get(), "velmora_startup");
    g_signal_connect(content.get(), "script-message-received::velmora_startup", G_CALLBACK(report_event), nullptr);
    WebKitUserScript* probe = webkit_user_script_new(
        "document.addEventListener('DOMContentLoaded', () => {"
        "  const post = (event) => window.webkit.messageHandlers.velmora_startup.postMessage(event);"
        "  post('dom-content-loaded');"
        "  requestAnimationFrame(() => {"
        "    const channel = new MessageChannel();"
        "    channel.port1.onmessage = () => post('page-painted');"
        "    channel.port2.postMessage(0);"
        "  });"
        "}, { once: true })",
        WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content.get(), probe);
    webkit_user_script_unref(probe);

    const Owned<WebKitSettings> settings(webkit_settings_new());
    webkit_settings_set_hardware_acceleration_policy(settings.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "user-content-manager",
                                              content.get(), "settings", settings.get(), nullptr));
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // VELMORA_BENCH_WINDOW "WxH", as the bench runs the program; the program's own size otherwise.
    int width = 1280, height = 800;
    if (const char* size = std::getenv("VELMORA_BENCH_WINDOW")) std::sscanf(size, "%dx%d", &width, &height);
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<!doctype html><html><body></body></html>", nullptr);
    gtk_widget_grab_focus(view);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
