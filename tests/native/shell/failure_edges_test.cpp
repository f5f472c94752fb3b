// An exception wherever a page call runs — a command's body, a framework command, a task on a
// worker — reaches the page as the call's rejection, and the program answers the next call; a name
// no command has is declined before the call's arguments are read.
#include <gtest/gtest.h>

#include <future>
#include <new>
#include <stdexcept>

#include "routed_answer.hpp"
#include "platform/bridge_router.hpp"
#include "shell/command_dispatch.hpp"

using namespace velmora;
using nlohmann::ordered_json;

namespace {

// A window whose title cannot be read.
class BrokenWindow final : public platform::WindowState, public platform::WebView {
public:
    std::string title() const override { throw std::runtime_error("the window is gone"); }
    double scale_factor() const override { return 1.0; }
    std::pair<int, int> inner_size() const override { return {0, 0}; }
    std::pair<int, int> outer_size() const override { return {0, 0}; }
    std::pair<int, int> inner_position() const override { return {0, 0}; }
    std::pair<int, int> outer_position() const override { return {0, 0}; }
    bool maximized() const override { return false; }
    bool minimized() const override { return false; }
    bool fullscreen() const override { return false; }
    bool focused() const override { return false; }
    bool decorated() const override { return false; }
    bool resizable() const override { return false; }
    bool visible() const override { return false; }
    void toggle_maximize() override {}
    void toggle_inspector() override {}
    void open_inspector() override {}
};

class Program {
public:
    Program() {
        target_.context = &*context_;
        target_.app = platform::AppHandle(std::make_shared<platform::AsyncRuntime>(), nullptr);
        // The program's own handler, with two commands that break: one in its body, one on a worker.
        target_.handler = [this](platform::PageCall& call) {
            if (call.command == "break_now") throw std::runtime_error("the body broke");
            if (call.command == "break_later") {
                call.app.spawn_command(call.command, call.responder, [] { throw std::bad_alloc(); });
                return true;
            }
            return shell::dispatch_command(call, renderer_);
        };
    }

    // With the program's own command table in front of the handler.
    void know_only_native_commands() {
        target_.knows = [](std::string_view name) { return shell::find_native_command(name).has_value(); };
    }

    std::string call(const std::string& command) { return post(R"({"cmd":")" + command + R"(","args":{}})"); }

    std::string post(const std::string& text) {
        auto answer = std::make_shared<velmora::testing::RoutedAnswer>();
        auto future = answer->promise.get_future();
        platform::route_message(text, platform::CallingWindow{"main", true, &window_, &window_}, target_, answer,
                                [this] { ++arguments_read; });
        if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return "unanswered";
        return future.get();
    }

    int arguments_read = 0;

private:
    Result<context::AppContext> context_ = context::build_app_context();
    BrokenWindow window_;
    printer::ReceiptRenderer renderer_;
    platform::BridgeTarget target_;
};

}  // namespace

TEST(FailureEdges, AnExceptionBecomesTheRejectionAndTheNextCallIsAnswered) {
    Program program;
    struct Case {
        const char* command;
        const char* answer;
    };
    for (const Case& c : {
             Case{"break_now", "rejected Command break_now failed: the body broke"},
             Case{"window:title", "rejected Command window:title failed: the window is gone"},
             Case{"break_later", "rejected Command break_later failed: out of memory"},
         }) {
        EXPECT_EQ(program.call(c.command), c.answer);
        EXPECT_EQ(program.call("get_app_version"), R"(resolved "1.2.2")") << "after " << c.command;
    }
}

TEST(PageCalls, ANameNoCommandHasIsDeclinedBeforeItsArgumentsAreRead) {
    Program program;
    program.know_only_native_commands();
    std::string keys;
    for (int i = 0; i < 1000; ++i) keys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":[[[[]]]]";
    struct Case {
        std::string text;
        std::string answer;
        int arguments_read;
    };
    for (const Case& c : {
             Case{R"({"cmd":"x","args":{)" + keys + "}}", "rejected Command x not found", 0},
             Case{R"({"cmd":"get_app_version ","args":{)" + keys + "}}", "rejected Command get_app_version  not found", 0},
             Case{R"({"cmd":"get_app_version","args":{)" + keys + "}}", R"(resolved "1.2.2")", 1},
             // A lone surrogate of the page's JSON.stringify is printed as U+FFFD, not refused.
             Case{R"({"cmd":"print_receipt","args":{"options":{"text":"Jami \ud83d","copies":0}}})",
                  R"(resolved "Receipt printed successfully")", 1},
         }) {
        program.arguments_read = 0;
        EXPECT_EQ(program.post(c.text), c.answer);
        EXPECT_EQ(program.arguments_read, c.arguments_read) << c.answer;
    }
}
