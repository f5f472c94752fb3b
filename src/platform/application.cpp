/*
 * Builds and runs the GTK and WebKit application. The builder's setters only store plugins, a
 * set-up hook, the command handler with its filter, and a start-up observer. run uses them in a
 * fixed order: GTK, plugins, GL probe, web context with its page-origin scheme, optional
 * automation, start-up windows, set-up hook, main loop. The observer gets a named mark between
 * steps; run returns only on an early failure.
 */
#include "platform/application.hpp"

#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/main_window.hpp"
#include "platform/page_origin_scheme.hpp"
#include "platform/web_view_tuning.hpp"

namespace velmora::platform {
namespace {

// Exact string match, looking at argv from index 1 on.
bool has_argument(int argc, char** argv, const char* wanted) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], wanted) == 0) return true;
    return false;
}

// Persistent storage of the page under the user's XDG data and cache folders.
WebKitWebContext* make_web_context(const context::AppContext& context, const WebViewTuning& tuning) {
    // With default XDG folders and identifier "app" this gives ~/.local/share/app and
    // ~/.cache/app; g_build_filename allocates, hence the g_free calls once the manager is built.
    const std::string& id = context.configuration.identity.identifier;
    gchar* data = g_build_filename(g_get_user_data_dir(), id.c_str(), nullptr);
    gchar* cache = g_build_filename(g_get_user_cache_dir(), id.c_str(), nullptr);
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-data-directory", data,
                                                                        "base-cache-directory", cache, nullptr);
    g_free(data);
    g_free(cache);
    WebKitWebContext* web_context = new_web_context(tuning, manager);
    g_object_unref(manager);
    return web_context;
}

void set_default_icon(const context::WindowIcon& icon) {
    // The buffer must hold exactly width×height RGBA bytes, computed in size_t (a 32×32 icon needs
    // 4096); otherwise no default icon is set. The pixbuf borrows these bytes, with no destroy
    // function.
    if (icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4) return;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height,
                                                 icon.width * 4, nullptr, nullptr);
    gtk_window_set_default_icon(pixbuf);
    g_object_unref(pixbuf);
}

// Borrowed pointers for the automation handlers; window stays null until the first start-up window
// exists, and until then create-web-view answers null.
struct AutomationTarget {
    std::string name;
    const context::SemanticVersion* version;
    MainWindow* window;
};

// target is kept by both signal handlers, so it must outlive the web context; run's local one
// does, because run never returns once the main loop has started.
void allow_automation(WebKitWebContext* web_context, AutomationTarget* target) {
    webkit_web_context_set_automation_allowed(web_context, TRUE);
    g_signal_connect(web_context, "automation-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
                         auto* t = static_cast<AutomationTarget*>(data);
                         WebKitApplicationInfo* info = webkit_application_info_new();
                         webkit_application_info_set_name(info, t->name.c_str());
                         webkit_application_info_set_version(info, static_cast<guint64>(t->version->major),
                                                             static_cast<guint64>(t->version->minor),
                                                             static_cast<guint64>(t->version->patch));
                         webkit_automation_session_set_application_info(session, info);
                         webkit_application_info_unref(info);
                         g_signal_connect(session, "create-web-view",
                                          G_CALLBACK(+[](WebKitAutomationSession*, gpointer d) -> WebKitWebView* {
                                              auto* target = static_cast<AutomationTarget*>(d);
                                              return target->window ? target->window->view() : nullptr;
                                          }),
                                          t);
                     }),
                     target);
}

}  // namespace

ApplicationBuilder& ApplicationBuilder::plugin(std::shared_ptr<Plugin> plugin) {
    // The name is copied first, because the plugin is moved into the map on the next line.
    const std::string name(plugin->name());
    plugins_[name] = std::move(plugin);
    return *this;
}

ApplicationBuilder& ApplicationBuilder::setup(SetupHook hook) {
    setup_ = hook;
    return *this;
}

ApplicationBuilder& ApplicationBuilder::invoke_handler(CommandHandler handler, CommandFilter knows) {
    handler_ = std::move(handler);
    knows_ = knows;
    return *this;
}

ApplicationBuilder& ApplicationBuilder::observe_startup(std::shared_ptr<StartupObserver> observer) {
    // A null observer is ignored and the default one stays, so observer_ is never null when run
    // uses it.
    if (observer) observer_ = std::move(observer);
    return *this;
}

Failure ApplicationBuilder::run(context::AppContext context, int argc, char** argv) {
    g_set_prgname(context.configuration.package.name.c_str());
    g_set_application_name(context.configuration.identity.product_name.c_str());
    observer_->mark("gtk-init");
    // GTK receives run's argc and argv by address and strips its own options before has_argument
    // looks for "--automation"; without a display, run fails here.
    if (!gtk_init_check(&argc, &argv)) return fail("cannot open the display");
    observer_->mark("gtk-ready");

    // Plugins initialise in name order, since the map is sorted, and the first failure stops run
    // before any window exists.
    for (auto& [name, plugin] : plugins_)
        if (auto ok = plugin->initialise(context); !ok) return fail("plugin " + name + " failed to initialise: " + ok.error());
    // The plugins move into a shared const map, so every AppHandle copy sees the same set and none
    // can change it.
    auto plugins = std::make_shared<const std::map<std::string, std::shared_ptr<Plugin>, std::less<>>>(std::move(plugins_));
    const AppHandle app(std::make_shared<AsyncRuntime>(), plugins);

    observer_->mark("plugins-ready");
    // Before the web context: nothing of the engine has touched EGL yet.
    WebViewTuning tuning = tuning_for(probe_gl_device(gdk_display_get_default()));
    observer_->mark("gl-probed");
    observer_->tune(tuning);
    WebKitWebContext* web_context = make_web_context(context, tuning);
    const PageOriginSource page_origin_source{context.assets, observer_.get()};
    register_page_origin(web_context, page_origin_source);
    const bool automation = has_argument(argc, argv, "--automation");
    AutomationTarget automation_target{context.configuration.package.name, &context.package.version, nullptr};
    if (automation) allow_automation(web_context, &automation_target);
    set_default_icon(context.default_window_icon);

    std::vector<std::unique_ptr<MainWindow>> windows;
    // One key for the run's keyed hashes of page calls.
    const PayloadHashKey payload_key = random_payload_hash_key();
    for (const context::WindowSettings& settings : context.configuration.windows) {
        if (!settings.created_at_start) continue;
        // Only windows marked created_at_start are made now; each bridge target shares the
        // context, app handle, handler, filter and payload key.
        auto window = MainWindow::create(web_context, tuning, settings,
                                         BridgeTarget{&context, app, handler_, knows_, payload_key}, automation, *observer_);
        if (!window) return fail("the window " + settings.label + " could not be created: " + window.error());
        windows.push_back(std::move(*window));
    }
    if (windows.empty()) return fail("the configuration opens no window");
    automation_target.window = windows.front().get();

    // The set-up hook runs once the windows exist, with the same handle that the windows' bridges
    // use.
    if (setup_)
        if (auto ok = setup_(app); !ok) return fail("set-up failed: " + ok.error());
    observer_->mark("main-loop");
    gtk_main();
    // The loop ended because the window closed. Tasks still running on the runtime end with the process,
    // and nothing of the window needs tearing down first.
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace velmora::platform
