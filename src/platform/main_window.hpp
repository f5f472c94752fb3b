/*
 * Declares MainWindow, which only create can build, because its constructor needs the private
 * Passkey. create returns it in a unique_ptr whose address the GTK signals keep, so copying is
 * deleted. It implements WindowState for the framework commands and WebView for page calls. It
 * also holds its own BridgeTarget, which route_message uses for every message.
 */
#pragma once
// The window "main": a GTK window holding the WebKit view, its bridge and its inspector.
#include <webkit2/webkit2.h>

#include <memory>

#include "common/result.hpp"
#include "context/app_context.hpp"
#include "platform/bridge_router.hpp"
#include "platform/framework_commands.hpp"
#include "platform/page_call.hpp"
#include "platform/startup_observer.hpp"

namespace velmora::platform {

class MainWindow final : public WindowState, public WebView {
    struct Passkey {
        // An explicit default constructor stops a braced {} argument from making a Passkey outside
        // the class.
        explicit Passkey() = default;
    };

public:
    explicit MainWindow(Passkey) {}
    static Result<std::unique_ptr<MainWindow>> create(WebKitWebContext* web_context, const WebViewTuning& tuning,
                                                      const context::WindowSettings& settings,
                                                      BridgeTarget target, bool automation, StartupObserver& observer);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    WebKitWebView* view() const { return view_; }
    const std::string& label() const { return label_; }

    // WebView
    void open_inspector() override;
    // WindowState
    std::string title() const override;
    double scale_factor() const override;
    std::pair<int, int> inner_size() const override;
    std::pair<int, int> outer_size() const override;
    std::pair<int, int> inner_position() const override;
    std::pair<int, int> outer_position() const override;
    bool maximized() const override;
    bool minimized() const override;
    bool fullscreen() const override;
    bool focused() const override;
    bool decorated() const override;
    bool resizable() const override;
    bool visible() const override;
    void toggle_maximize() override;
    void toggle_inspector() override;

private:
    static gboolean on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                      gpointer self);
    bool from_local_page() const;

    // Passed as CallingWindow::label with every message, for the grant check.
    std::string label_;
    // When false, toggle_maximize does nothing.
    bool maximizable_ = true;
    BridgeTarget target_;
    GtkWidget* window_ = nullptr;   // owned by GTK's toplevel list
    WebKitWebView* view_ = nullptr; // owned by the window
};

}  // namespace velmora::platform
