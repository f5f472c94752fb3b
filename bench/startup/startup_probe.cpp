// The program as the start-up bench runs it: the shell with a probe that prints
// "startup: <event> <ns since the epoch>" lines on standard output, read by measure.py.
// The page reports "dom-content-loaded" once per page, "sign-in-ready" when the sign-in form's
// username field takes the focus, "sign-in-painted", the next task after the frame that follows the
// focus, and then its own phases ("web:…": the navigation's entries, the interface's performance
// marks, paints, the last font file fetched, the focus and that paint) and "timeline-end". With VELMORA_BENCH_TIMELINE set the
// probe also reports each step of the UI process's start, the web process's spawn, the page load's
// steps and each fetched file. VELMORA_BENCH_RENDERING puts the page on another rendering path
// (../common/rendering_override.hpp); the path taken is reported as the event "rendering-<path>".
// VELMORA_BENCH_WINDOW "WxH" opens the window at that size.
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "../common/rendering_override.hpp"
#include "platform/startup_observer.hpp"
#include "shell/run.hpp"

namespace {

long long epoch_ns() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void print_event(std::string_view event, long long ns) {
    std::printf("startup: %.*s %lld\n", static_cast<int>(event.size()), event.data(), ns);
    std::fflush(stdout);
}

bool timeline_wanted() { return std::getenv("VELMORA_BENCH_TIMELINE") != nullptr; }

// The page's stamps are its own clock: "name ns" as the page measured it; a bare name is stamped here.
void on_probe_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    const std::string_view message(text);
    const auto space = message.find(' ');
    if (space == std::string_view::npos) print_event(message, epoch_ns());
    else print_event(message.substr(0, space), std::atoll(text + space + 1));
    g_free(text);
}

// The sign-in form is usable once its username field holds the focus.
constexpr const char* probe_script = R"JS((() => {
  const post = (event) => window.webkit.messageHandlers.velmora_startup.postMessage(event);
  const timeline = TIMELINE;
  const marks = [];
  const mark = (name) => { if (!marks.some(([seen]) => seen === name)) marks.push([name, performance.now()]); };
  // Microseconds fit a double exactly; nanoseconds since the epoch do not.
  const ns = (ms) => (BigInt(Math.round((performance.timeOrigin + ms) * 1000)) * 1000n).toString();
  const report = () => {
    const nav = performance.getEntriesByType('navigation')[0];
    if (nav) for (const key of ['fetchStart', 'responseEnd', 'domInteractive', 'domContentLoadedEventEnd'])
      marks.push(['nav:' + key, nav[key]]);
    const fonts = performance.getEntriesByType('resource').filter((entry) => /\.(woff2?|ttf)$/.test(entry.name))
    if (fonts.length) marks.push(['fonts-fetched', Math.max(...fonts.map((entry) => entry.responseEnd))])
    if (timeline) for (const entry of performance.getEntriesByType('resource')) {
      const name = new URL(entry.name).pathname.replace(/^\/assets\//, '');
      marks.push(['fetch:' + name, entry.startTime], ['fetched:' + name, entry.responseEnd]);
    }
    for (const entry of performance.getEntriesByType('paint')) marks.push(['paint:' + entry.name, entry.startTime]);
    for (const entry of performance.getEntriesByType('mark')) marks.push(['mark:' + entry.name, entry.startTime]);
    for (const [name, at] of marks) post('web:' + name + ' ' + ns(at));
    post('timeline-end');
  };
  document.addEventListener('DOMContentLoaded', () => post('dom-content-loaded'), { once: true });
  let reported = false;
  const check = () => {
    const field = document.activeElement;
    if (reported || !field || !field.matches('input[autocomplete="username"]')) return;
    reported = true;
    post('sign-in-ready');
    mark('focused');
    // The frame after the focus is the first that shows the focused form: painted once the task
    // after it runs (a message, which no timer clamp delays).
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        post('sign-in-painted');
        mark('painted-after-focus');
        report();
      };
      channel.port2.postMessage(0);
    });
  };
  document.addEventListener('focusin', check, true);
  // Without an active window (Xvfb, no window manager) focusing fires no event: look after each call.
  const focus = HTMLElement.prototype.focus;
  HTMLElement.prototype.focus = function (...options) { focus.apply(this, options); check(); };
  if (!timeline) return;
  new MutationObserver(() => {
    if (document.querySelector('style#vuetify-theme-stylesheet')) mark('kit-theme-style');
    if (document.querySelector('#app > *')) mark('mounted');
    if (document.querySelector('input[autocomplete="username"]')) mark('username-field');
    if (document.querySelector('#app-loader.hidden')) mark('splash-hidden');
  }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['class'] });
  const replace = history.replaceState;
  history.replaceState = function (...args) { mark('router-replace'); return replace.apply(this, args); };
  const Observer = window.IntersectionObserver;
  window.IntersectionObserver = class extends Observer {
    constructor(callback, options) {
      mark('intersection-observer');
      super((...args) => { mark('intersection-callback'); return callback(...args); }, options);
    }
  };
})())JS";

class StartupProbe final : public velmora::platform::StartupObserver {
public:
    void mark(std::string_view step, std::string_view detail) override {
        if (timeline_) print_event(std::string("ui:").append(step).append(detail), epoch_ns());
    }

    void tune(velmora::platform::WebViewTuning& tuning) override {
        velmora::bench::override_rendering(tuning);
        print_event(std::string("rendering-") + velmora::bench::rendering_name(tuning.rendering), epoch_ns());
    }

    void prepare(WebKitUserContentManager* content) override {
        webkit_user_content_manager_register_script_message_handler(content, "velmora_startup");
        g_signal_connect(content, "script-message-received::velmora_startup", G_CALLBACK(on_probe_message), nullptr);
        std::string source(probe_script);
        const std::string flag = "TIMELINE";
        source.replace(source.find(flag), flag.size(), timeline_ ? "true" : "false");
        WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
    }

    void watch(WebKitWebContext* web_context, WebKitWebView* view) override {
        if (std::getenv("VELMORA_BENCH_WINDOW")) {
            // The view is put in its window after this; the window is not shown yet.
            auto on_parent = +[](GtkWidget* widget, GtkWidget*, gpointer) {
                GtkWidget* window = gtk_widget_get_toplevel(widget);
                int width = 0, height = 0;
                if (GTK_IS_WINDOW(window) && std::sscanf(std::getenv("VELMORA_BENCH_WINDOW"), "%dx%d", &width, &height) == 2)
                    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
            };
            g_signal_connect(view, "parent-set", G_CALLBACK(on_parent), nullptr);
        }
        if (!timeline_) return;
        g_signal_connect(web_context, "initialize-web-process-extensions",
                         G_CALLBACK(+[](WebKitWebContext*, gpointer) { print_event("ui:web-process-spawn", epoch_ns()); }),
                         nullptr);
        auto on_load = +[](WebKitWebView*, WebKitLoadEvent event, gpointer) {
            constexpr std::string_view names[] = {"ui:load-started", "ui:load-redirected", "ui:load-committed",
                                                  "ui:load-finished"};
            print_event(names[event], epoch_ns());
        };
        g_signal_connect(view, "load-changed", G_CALLBACK(on_load), nullptr);
    }

private:
    const bool timeline_ = timeline_wanted();
};

}  // namespace

int main(int argc, char** argv) { velmora::shell::run(argc, argv, std::make_shared<StartupProbe>()); }
