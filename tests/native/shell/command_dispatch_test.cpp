// Names → taken or declined, and what the page receives for the commands answered here.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "app_version.hpp"
#include "shell/command_dispatch.hpp"
#include "shell/updater_plugin.hpp"

using namespace velmora;
using nlohmann::ordered_json;

namespace {

// What the page would receive: a resolved value or a reject text, plus the thread that answered.
struct Answer {
    bool resolved = false;
    ordered_json value;
    std::string error;
    std::thread::id thread;
};

// Stands in for the page's responder and records the reply a command sends back.
class RecordingResponder final : public platform::Responder {
public:
    std::promise<Answer> promise;
    int answers = 0;
    void resolve(ordered_json value) override { settle(Answer{true, std::move(value), {}, std::this_thread::get_id()}); }
    void reject(std::string text) override { settle(Answer{false, {}, std::move(text), std::this_thread::get_id()}); }

private:
    // Every resolve or reject is counted, but only the first fills the promise, since a second
    // set_value would throw; tests read answers to catch a double reply.
    void settle(Answer answer) {
        if (++answers == 1) promise.set_value(std::move(answer));
    }
};

// Counts open_inspector calls so a test can tell which webview a command acted on.
class RecordingWebView final : public platform::WebView {
public:
    int opened = 0;
    void open_inspector() override { ++opened; }
};

// One page call wired to its own responder, webview and renderer. call.webview points at this
// object's own member, so a Call must stay where it was built and not be copied.
struct Call {
    platform::PageCall call;
    // Shared so the test can still read the responder after the page call holds a reference to it.
    std::shared_ptr<RecordingResponder> responder = std::make_shared<RecordingResponder>();
    RecordingWebView webview;
    printer::ReceiptRenderer renderer;

    Call(std::string name, platform::Payload payload, platform::AppHandle app = {}) {
        call.command = std::move(name);
        call.payload = std::move(payload);
        call.webview = &webview;
        call.app = std::move(app);
        call.responder = responder;
    }
    bool dispatch() { return shell::dispatch_command(call, renderer); }
    // Waits up to ten seconds for the first answer. get_future may be taken only once per promise,
    // so answer is called once per Call.
    Answer answer() {
        auto future = responder->promise.get_future();
        EXPECT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        return future.get();
    }
};

}  // namespace

// Matching is exact: a change of case, a surrounding space, a missing or extra letter, an empty
// name or a colon form are each declined.
TEST(CommandDispatch, MatchesNamesExactly) {
    struct Case {
        const char* name;
        std::optional<shell::NativeCommand> command;
    };
    using shell::NativeCommand;
    for (auto [name, command] :
         {Case{"get_printers", NativeCommand::get_printers}, Case{"open_devtools", NativeCommand::open_devtools},
          Case{"print_receipt", NativeCommand::print_receipt}, Case{"print_kitchen", NativeCommand::print_kitchen},
          Case{"install_update", NativeCommand::install_update}, Case{"get_app_version", NativeCommand::get_app_version},
          Case{"check_for_updates", NativeCommand::check_for_updates}, Case{"get_App_version", std::nullopt},
          Case{"get_app_version ", std::nullopt}, Case{" get_app_version", std::nullopt}, Case{"GET_PRINTERS", std::nullopt},
          Case{"print_receip", std::nullopt}, Case{"print_receipts", std::nullopt}, Case{"print_kitchem", std::nullopt},
          Case{"check_for_update", std::nullopt}, Case{"", std::nullopt}, Case{"app:version", std::nullopt}}) {
        EXPECT_EQ(shell::find_native_command(name), command) << '"' << name << '"';
    }
}

// A declined call returns false without answering, so the responder count stays 0.
TEST(CommandDispatch, DeclinedCallsAreLeftUntouched) {
    Call c("get_App_version", ordered_json::object());
    EXPECT_FALSE(c.dispatch());
    EXPECT_EQ(c.responder->answers, 0);
}

TEST(CommandDispatch, SynchronousCommandsAnswerBeforeReturning) {
    {
        Call c("get_app_version", ordered_json{{"anything", 1}});
        ASSERT_TRUE(c.dispatch());
        // answers is checked right after dispatch returns and before any wait, so the reply was
        // already given on this thread.
        ASSERT_EQ(c.responder->answers, 1);
        const Answer a = c.answer();
        EXPECT_TRUE(a.resolved);
        EXPECT_EQ(a.value, "1.2.2");
        EXPECT_EQ(a.value, std::string(app_version));
    }
    {
        // The payload's webview key is ignored: the inspector opens on the call's own webview.
        Call c("open_devtools", ordered_json{{"webview", "other"}});
        ASSERT_TRUE(c.dispatch());
        const Answer a = c.answer();
        EXPECT_TRUE(a.resolved);
        EXPECT_TRUE(a.value.is_null());
        EXPECT_EQ(c.webview.opened, 1);
    }
}

// A print call is still taken when its options cannot be read. The reject text names the command
// and the reason: a missing key, a non-object payload, a bytes payload, a missing text field, a
// short array or null.
TEST(CommandDispatch, PrintCommandsRejectUnreadableOptionsWithoutRunningTheBody) {
    struct Case {
        const char* command;
        platform::Payload payload;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"print_receipt", ordered_json::object(),
         "invalid args `options` for command `print_receipt`: command print_receipt missing required key options"},
        {"print_kitchen", ordered_json::object(),
         "invalid args `options` for command `print_kitchen`: command print_kitchen missing required key options"},
        {"print_receipt", ordered_json::array({1}),
         "invalid args `options` for command `print_receipt`: command print_receipt missing required key options"},
        {"print_receipt", platform::BytesPayload{{1, 2, 3}},
         "invalid args `options` for command `print_receipt`: command print_receipt expected a value for key options "
         "but the IPC call used a bytes payload"},
        {"print_receipt", ordered_json::parse(R"({"options":{"copies":1}})"),
         "invalid args `options` for command `print_receipt`: missing field `text`"},
        {"print_kitchen", ordered_json{{"options", ordered_json::array({"A"})}},
         "invalid args `options` for command `print_kitchen`: invalid length 1, expected struct ReceiptOptions with 2 elements"},
        {"print_receipt", ordered_json{{"options", nullptr}},
         "invalid args `options` for command `print_receipt`: invalid type: null, expected struct ReceiptOptions"},
    };
    for (const Case& test : cases) {
        Call c(test.command, test.payload);
        ASSERT_TRUE(c.dispatch());
        const Answer a = c.answer();
        EXPECT_FALSE(a.resolved);
        EXPECT_EQ(a.error, test.error);
    }
}

// The renderer's height bound turns this into a reject instead of a draw, for both print commands.
TEST(CommandDispatch, PrintCommandsRefuseAReceiptTooTallToRender) {
    // 1,048,576 blank lines would be a 20 GB canvas.
    const ordered_json options{{"text", std::string(1 << 20, '\n')}};
    for (const char* command : {"print_receipt", "print_kitchen"}) {
        Call c(command, ordered_json{{"options", options}});
        ASSERT_TRUE(c.dispatch());
        const Answer a = c.answer();
        EXPECT_FALSE(a.resolved) << command;
        EXPECT_EQ(a.error, "Failed to render receipt: the receipt is longer than 200000 dots") << command;
    }
}

TEST(CommandDispatch, UpdateCommandsRunOnAWorkerAndAnswerOnce) {
    auto updater = std::make_shared<shell::UpdaterPlugin>("/nonexistent/velmora", std::vector<std::string>{"velmora"});
    auto context = context::build_app_context();
    ASSERT_TRUE(context);
    // A closed loopback port: the flows fail at once and nothing leaves the machine.
    context->configuration.updater.endpoints = {"https://127.0.0.1:1/latest.json"};
    ASSERT_TRUE(updater->initialise(*context));
    auto plugins = std::make_shared<std::map<std::string, std::shared_ptr<platform::Plugin>, std::less<>>>();
    (*plugins)["updater"] = updater;
    // The AppHandle gets an async runtime and the plugin map that holds the updater under
    // "updater".
    const platform::AppHandle app(std::make_shared<platform::AsyncRuntime>(), plugins);
    for (const char* name : {"check_for_updates", "install_update"}) {
        Call c(name, ordered_json::object(), app);
        ASSERT_TRUE(c.dispatch());
        const Answer a = c.answer();
        // The answer comes from a thread other than the test's, so the command ran on a worker.
        // check_for_updates may resolve or reject, while install_update must reject.
        EXPECT_NE(a.thread, std::this_thread::get_id()) << name;
        EXPECT_EQ(c.responder->answers, 1);
        if (std::string(name) == "install_update") {
            EXPECT_FALSE(a.resolved);
        }
    }
}
