// What the page receives when a command's body throws instead of answering.
#include "shell/command_guard.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using nlohmann::ordered_json;

namespace {

// Test responder that records each resolve or reject as one text line, so a case can see how many
// answers a call produced and in what order.
class Answers final : public velmora::platform::Responder {
public:
    std::vector<std::string> texts;  // "resolved …" or "rejected …", in order
    void resolve(ordered_json value) override { texts.push_back("resolved " + value.dump()); }
    void reject(std::string text) override { texts.push_back("rejected " + text); }
};

}  // namespace

TEST(CommandGuard, AnExceptionBecomesTheCommandsRejection) {
    struct Case {
        const char* what;
        void (*body)();
        std::string text;
    };
    // The length_error case throws from the library itself, so its expected text is that
    // exception's own message, while the bad_alloc and int cases get fixed wording.
    const std::vector<Case> cases = {
        {"bad_alloc", [] { throw std::bad_alloc(); }, "rejected Command print_receipt failed: out of memory"},
        {"length_error", [] { std::vector<int>().reserve(std::size_t(-1)); },
         "rejected Command print_receipt failed: vector::reserve"},
        {"runtime_error", [] { throw std::runtime_error("the spooler went away"); },
         "rejected Command print_receipt failed: the spooler went away"},
        {"not an exception class", [] { throw 5; }, "rejected Command print_receipt failed: unknown error"},
    };
    for (const Case& c : cases) {
        // A fresh Answers for each case, so each check sees only that body's answers. The expected
        // vector holds one entry, so exactly one rejection and no resolve may be recorded.
        Answers answers;
        EXPECT_NO_THROW(velmora::shell::run_guarded("print_receipt", answers, c.body)) << c.what;
        EXPECT_EQ(answers.texts, std::vector<std::string>{c.text}) << c.what;
    }
}
