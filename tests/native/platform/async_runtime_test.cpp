// A task that ends by an exception: its failure handler hears the cause, and the workers go on.
#include "platform/async_runtime.hpp"

#include <gtest/gtest.h>

#include <future>
#include <new>
#include <stdexcept>
#include <vector>

using velmora::platform::AsyncRuntime;

TEST(AsyncRuntime, ATaskThatThrowsIsReportedAndTheWorkersGoOn) {
    struct Case {
        void (*task)();
        const char* cause;
    };
    const std::vector<Case> cases = {
        {[] { throw std::bad_alloc(); }, "out of memory"},
        {[] { throw std::runtime_error("the line went down"); }, "the line went down"},
        {[] { throw 5; }, "unknown error"},
    };
    AsyncRuntime runtime;
    // Many more than there are workers, all at once.
    std::vector<std::future<std::string>> causes;
    std::vector<std::promise<std::string>> heard(cases.size() * 20);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        causes.push_back(heard[i].get_future());
        runtime.spawn(cases[i % cases.size()].task, [&heard, i](const std::string& cause) { heard[i].set_value(cause); });
    }
    for (std::size_t i = 0; i < causes.size(); ++i) {
        ASSERT_EQ(causes[i].wait_for(std::chrono::seconds(10)), std::future_status::ready) << i;
        EXPECT_EQ(causes[i].get(), cases[i % cases.size()].cause) << i;
    }
    std::promise<void> ran;
    runtime.spawn([&ran] { ran.set_value(); }, nullptr);
    EXPECT_EQ(ran.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}
