#pragma once
// Builds AppContext on its own named thread with an 8 MiB stack, and waits for it.
#include <string>
#include <variant>

#include "context/app_context.hpp"

namespace velmora::shell {

inline constexpr std::size_t context_thread_stack = 8 * 1024 * 1024;
inline constexpr const char* context_thread_name = "app-context";

// The body of the thread: build_app_context's result, unchanged.
Result<context::AppContext> context_thread_body();

struct ThreadNotStarted {
    std::string system_error;
};
struct ThreadFailed {};  // the thread has written its own fatal-error report

std::variant<context::AppContext, ThreadNotStarted, ThreadFailed> build_context_on_thread();

}  // namespace velmora::shell
