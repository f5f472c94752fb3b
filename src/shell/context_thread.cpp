/*
 * Runs build_app_context on a pthread with a set stack size and name, and passes the result back
 * through a Handoff on the caller's stack. The worker fills the optional only on success;
 * otherwise it prints the failure itself. The caller joins before reading the optional. It maps a
 * thread that never started to ThreadNotStarted and an empty result to ThreadFailed.
 */
#include "shell/context_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <iostream>
#include <optional>

#include "common/exception_cause.hpp"

namespace velmora::shell {
namespace {

struct Handoff {
    std::optional<context::AppContext> context;
};

void* thread_main(void* data) {
    auto& handoff = *static_cast<Handoff*>(data);
    pthread_setname_np(pthread_self(), context_thread_name);
    std::string failure;
    try {
        auto built = context_thread_body();
        if (built) handoff.context.emplace(std::move(*built));
        else failure = built.error();
    } catch (...) {
        failure = current_exception_cause();
    }
    // An exception and an error result both end here, and this is the only report of why building
    // failed.
    if (!handoff.context) std::cerr << "fatal error in thread '" << context_thread_name << "': " << failure << std::endl;
    return nullptr;
}

}  // namespace

Result<context::AppContext> context_thread_body() { return context::build_app_context(); }

std::variant<context::AppContext, ThreadNotStarted, ThreadFailed> build_context_on_thread() {
    Handoff handoff;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int rc = pthread_attr_setstacksize(&attributes, context_thread_stack);
    pthread_t thread{};
    // If setting the stack size fails, pthread_create is skipped and the error goes out through
    // the same rc and strerror path.
    if (rc == 0) rc = pthread_create(&thread, &attributes, thread_main, &handoff);
    pthread_attr_destroy(&attributes);
    if (rc != 0) return ThreadNotStarted{std::strerror(rc)};
    // Joining before handoff is read makes the worker's write visible here and keeps handoff alive
    // while the worker runs.
    pthread_join(thread, nullptr);
    if (!handoff.context) return ThreadFailed{};
    return std::move(*handoff.context);
}

}  // namespace velmora::shell
