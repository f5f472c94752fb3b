/*
 * Builds the main window. create assembles a user content manager with the bridge handler and
 * injected scripts, a WebKit view with settings and tuning, and a GTK toplevel around that view,
 * and then loads the start page. Page messages arrive at on_script_message, which checks the type
 * and size of the message before handing its bytes to route_message, with the window itself
 * serving as both WindowState and WebView. The destroy handler clears window_ and view_ and quits
 * the GTK loop, so every accessor checks those pointers and answers a neutral value once the
 * window is gone.
 */
#include "platform/main_window.hpp"

#include <string>

#include "platform/bridge_message.hpp"
#include "platform/exception_text.hpp"
#include "platform/page_origin.hpp"
#include "platform/script_message_size.hpp"
#include "platform/script_reply.hpp"
#include "platform/web_view_tuning.hpp"

namespace velmora::platform {
namespace {

void add_script(WebKitUserContentManager* manager, std::string_view source) {
    // Copied because webkit_user_script_new takes a null-terminated string, and a string_view need
    // not end in one.
    const std::string text(source);
    WebKitUserScript* script = webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

std::string start_address(const std::string& content) {
    // The start page is also what the origin's root serves; routes then see "/".
    const std::string root = std::string(page_origin) + "/";
    // For example, content "index.html" gives page_origin + "/", and "about.html" gives
    // page_origin + "/about.html".
    return content == "index.html" ? root : root + content;
}

}  // namespace

Result<std::unique_ptr<MainWindow>> MainWindow::create(WebKitWebContext* web_context, const WebViewTuning& tuning,
                                                       const context::WindowSettings& settings,
                                                       BridgeTarget target, bool automation, StartupObserver& observer) {
    auto self = std::make_unique<MainWindow>(Passkey{});
    self->label_ = settings.label;
    self->maximizable_ = settings.maximizable;
    self->target_ = std::move(target);
    // The target must carry a non-null context, since it is dereferenced here.
    const context::AppContext& app_context = *self->target_.context;

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    if (!webkit_user_content_manager_register_script_message_handler_with_reply(content, "velmora", nullptr)) {
        // Nothing else holds the manager yet, so a failed registration frees it.
        g_object_unref(content);
        return fail("the script bridge could not be registered");
    }
    // self.get() stays valid after create returns the unique_ptr, because moving the pointer does
    // not move the MainWindow.
    g_signal_connect(content, "script-message-with-reply-received::velmora", G_CALLBACK(on_script_message), self.get());
    // Every script is injected into the top frame only, at document start, so it runs before the
    // page's own scripts.
    add_script(content, app_context.internal_bridge_script);
    if (app_context.configuration.security.global_bridge) {
        add_script(content, app_context.bridge_scripts.core);
        add_script(content, app_context.bridge_scripts.log);
        add_script(content, app_context.bridge_scripts.updater);
    }

    WebKitSettings* web_settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(web_settings, settings.devtools);
    webkit_settings_set_enable_javascript(web_settings, settings.javascript);
    apply_tuning(tuning, web_settings);
    // The observer sees the manager before the view is built from it.
    observer.prepare(content);

    self->view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager",
                                               content, "settings", web_settings, "is-controlled-by-automation",
                                               automation ? TRUE : FALSE, nullptr));
    // The view keeps its own references to the manager and the settings, so these are dropped.
    g_object_unref(content);
    g_object_unref(web_settings);
    observer.watch(web_context, self->view_);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    self->window_ = window;
    GtkWindow* w = GTK_WINDOW(window);
    gtk_window_set_title(w, settings.title.c_str());
    gtk_window_set_default_size(w, settings.width, settings.height);
    // Only the minimum size takes effect, because only GDK_HINT_MIN_SIZE is passed.
    GdkGeometry hints{};
    hints.min_width = settings.min_width;
    hints.min_height = settings.min_height;
    gtk_window_set_geometry_hints(w, nullptr, &hints, GDK_HINT_MIN_SIZE);
    if (settings.centered) gtk_window_set_position(w, GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(w, settings.resizable);
    gtk_window_set_decorated(w, settings.decorations);
    gtk_window_set_deletable(w, settings.closable);
    gtk_window_set_skip_taskbar_hint(w, settings.skip_taskbar);
    gtk_window_set_keep_above(w, settings.always_on_top);
    gtk_window_set_accept_focus(w, TRUE);
    gtk_window_set_focus_on_map(w, settings.focus);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(self->view_));

    // The page (or the automation session) closing the view closes the window; that ends the loop.
    g_signal_connect_swapped(self->view_, "close", G_CALLBACK(gtk_widget_destroy), window);
    // A capture-free lambda, turned into a plain function pointer by the unary + so that
    // G_CALLBACK can take it.
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                         auto* me = static_cast<MainWindow*>(data);
                         me->window_ = nullptr;
                         me->view_ = nullptr;
                         // With both pointers cleared, the destructor skips gtk_widget_destroy and
                         // the accessors answer defaults.
                         gtk_main_quit();
                     }),
                     self.get());

    // Maximise and fullscreen are requested before the window is shown.
    if (settings.maximized) gtk_window_maximize(w);
    if (settings.fullscreen) gtk_window_fullscreen(w);
    observer.mark("load-uri");
    webkit_web_view_load_uri(self->view_, start_address(settings.content).c_str());
    gtk_widget_grab_focus(GTK_WIDGET(self->view_));
    // An invisible window is still built and its page still loads; only showing it is skipped.
    if (settings.visible) gtk_widget_show_all(window);
    observer.mark("window-shown");
    return self;
}

MainWindow::~MainWindow() {
    // Only when the destroy handler has not already run.
    if (window_) gtk_widget_destroy(window_);
}

gboolean MainWindow::on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                       gpointer data) {
    // A GTK signal: nothing may be thrown through it.
    try {
        auto* self = static_cast<MainWindow*>(data);
        // Shared with the PageCall, so a handler can answer after this signal has returned.
        const auto responder = std::make_shared<ScriptReply>(reply, jsc_value_get_context(message));
        if (!jsc_value_is_string(message)) {
            responder->reject("invalid bridge message");
            return TRUE;
        }
        // Counted before it is converted: a string far over the bound is never turned into bytes.
        if (utf8_longer_than(message, bridge_message_max_size)) {
            responder->reject(bridge_message_too_long());
            return TRUE;
        }
        // The window serves as both WindowState and WebView. from_local_page reads the view's
        // current URI at the moment the message arrives.
        const CallingWindow window{self->label_, self->from_local_page(), self, self};
        // Released either by text_read inside route_message or at the end of this scope.
        std::unique_ptr<GBytes, void (*)(GBytes*)> bytes(jsc_value_to_string_as_bytes(message), g_bytes_unref);
        gsize size = 0;
        const auto* text = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
        // The bytes go as soon as the arguments are read, before the command runs.
        route_message(std::string_view(text ? text : "", size), window, self->target_, responder,
                      [&bytes] { bytes.reset(); });
    } catch (...) {
        // Only making the reply itself can get here; the page's promise then stays unanswered.
        log_failure("A page call could not be answered", current_exception_cause());
    }
    // TRUE in every case tells WebKit that the reply is taken care of here.
    return TRUE;
}

bool MainWindow::from_local_page() const {
    const gchar* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
    // The origin must be followed by "/", so an address that merely begins with the origin's text,
    // such as a longer host name, does not count.
    return uri && std::string_view(uri).starts_with(std::string(page_origin) + "/");
}

void MainWindow::open_inspector() {
    if (view_) webkit_web_inspector_show(webkit_web_view_get_inspector(view_));
}

void MainWindow::toggle_inspector() {
    if (!view_) return;
    WebKitWebInspector* inspector = webkit_web_view_get_inspector(view_);
    // A non-null inspector web view is taken to mean the inspector is open.
    if (webkit_web_inspector_get_web_view(inspector)) webkit_web_inspector_close(inspector);
    else webkit_web_inspector_show(inspector);
}

std::string MainWindow::title() const {
    const gchar* t = window_ ? gtk_window_get_title(GTK_WINDOW(window_)) : nullptr;
    return t ? t : "";
}

// Returns 1.0 before a window exists or after it is gone.
double MainWindow::scale_factor() const { return window_ ? gtk_widget_get_scale_factor(window_) : 1.0; }

std::pair<int, int> MainWindow::inner_size() const {
    if (!view_) return {0, 0};
    // The allocated size is in logical pixels; multiplying by the integer scale gives physical
    // pixels. For example, 800×600 at scale 2 gives 1600×1200.
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(view_));
    return {gtk_widget_get_allocated_width(GTK_WIDGET(view_)) * scale,
            gtk_widget_get_allocated_height(GTK_WIDGET(view_)) * scale};
}

namespace {

// The window's frame in physical pixels (logical × scale), zero before the window is realised.
GdkRectangle physical_frame(GtkWidget* window) {
    GdkWindow* gdk = window ? gtk_widget_get_window(window) : nullptr;
    GdkRectangle frame{};
    if (!gdk) return frame;
    // The frame extents include decorations, unlike the view allocation used by inner_size.
    gdk_window_get_frame_extents(gdk, &frame);
    const int scale = gtk_widget_get_scale_factor(window);
    return GdkRectangle{frame.x * scale, frame.y * scale, frame.width * scale, frame.height * scale};
}

}  // namespace

std::pair<int, int> MainWindow::outer_size() const {
    const GdkRectangle frame = physical_frame(window_);
    return {frame.width, frame.height};
}

std::pair<int, int> MainWindow::outer_position() const {
    const GdkRectangle frame = physical_frame(window_);
    return {frame.x, frame.y};
}

std::pair<int, int> MainWindow::inner_position() const {
    GdkWindow* gdk = window_ ? gtk_widget_get_window(window_) : nullptr;
    if (!gdk) return {0, 0};
    int x = 0, y = 0;
    // The origin is the top-left of the client area on screen, scaled like the frame.
    gdk_window_get_origin(gdk, &x, &y);
    const int scale = gtk_widget_get_scale_factor(window_);
    return {x * scale, y * scale};
}

namespace {
GdkWindowState state_of(GtkWidget* window) {
    GdkWindow* gdk = window ? gtk_widget_get_window(window) : nullptr;
    // An empty state makes minimized and fullscreen false when there is no GDK window.
    return gdk ? gdk_window_get_state(gdk) : GdkWindowState{};
}
}  // namespace

bool MainWindow::maximized() const { return window_ && gtk_window_is_maximized(GTK_WINDOW(window_)); }
bool MainWindow::minimized() const { return state_of(window_) & GDK_WINDOW_STATE_ICONIFIED; }
bool MainWindow::fullscreen() const { return state_of(window_) & GDK_WINDOW_STATE_FULLSCREEN; }
bool MainWindow::focused() const { return window_ && gtk_window_is_active(GTK_WINDOW(window_)); }
bool MainWindow::decorated() const { return window_ && gtk_window_get_decorated(GTK_WINDOW(window_)); }
bool MainWindow::resizable() const { return window_ && gtk_window_get_resizable(GTK_WINDOW(window_)); }
bool MainWindow::visible() const { return window_ && gtk_widget_get_visible(window_); }

void MainWindow::toggle_maximize() {
    // Does nothing without a window, when the settings made it unmaximizable, or while it is not
    // resizable.
    if (!window_ || !maximizable_ || !resizable()) return;
    if (maximized()) gtk_window_unmaximize(GTK_WINDOW(window_));
    else gtk_window_maximize(GTK_WINDOW(window_));
}

}  // namespace velmora::platform
