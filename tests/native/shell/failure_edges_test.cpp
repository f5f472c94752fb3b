// An exception wherever a page call runs — a command's body, a framework command, a task on a
// worker — reaches the page as the call's rejection, and the program answers the next call.
#include <gtest/gtest.h>

#include <future>
#include <new>
#include <stdexcept>

#include "platform/bridge_router.hpp"
#include "shell/command_dispatch.hpp"

using namespace velmora;
using nlohmann::ordered_json;

namespace {

class Answer final : public platform::Responder {
public:
    std::promise<std::string> promise;  // "resolved …" or "rejected …"
    void resolve(ordered_json value) override { settle("resolved " + value.dump()); }
    void reject(std::string text) override { settle("rejected " + text); }

private:
    void settle(std::string text) {
        if (!answered_) promise.set_value(std::move(text));
        answered_ = true;
    }
    bool answered_ = false;
};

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

    std::string call(const std::string& command) {
        auto answer = std::make_shared<Answer>();
        auto future = answer->promise.get_future();
        const std::string text = R"({"cmd":")" + command + R"(","args":{}})";
        platform::route_message(text, platform::CallingWindow{"main", true, &window_, &window_}, target_, answer);
        if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return "unanswered";
        return future.get();
    }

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
