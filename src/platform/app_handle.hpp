#pragma once
// The application handle: a cheap copy that stays valid for the life of the process.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/async_runtime.hpp"
#include "platform/exception_text.hpp"
#include "platform/plugin.hpp"
#include "platform/responder.hpp"

namespace velmora::platform {

class AppHandle {
public:
    AppHandle() = default;
    AppHandle(std::shared_ptr<AsyncRuntime> runtime, std::shared_ptr<const std::map<std::string, std::shared_ptr<Plugin>, std::less<>>> plugins)
        : runtime_(std::move(runtime)), plugins_(std::move(plugins)) {}

    // Runs the task on a worker of the async runtime; nobody waits for it. An exception it lets out
    // becomes one line on standard error: `context` + ": " + the cause.
    void spawn(std::function<void()> task, std::string context) const {
        runtime_->spawn(std::move(task), [context = std::move(context)](const std::string& cause) {
            log_failure(context, cause);
        });
    }

    // A command's task: an exception it lets out becomes the call's rejection
    // "Command <name> failed: <cause>" (a call it answered already keeps that answer).
    void spawn_command(std::string command, std::shared_ptr<Responder> responder, std::function<void()> task) const {
        runtime_->spawn(std::move(task), [command = std::move(command), responder = std::move(responder)](
                                             const std::string& cause) { responder->reject(command_failed(command, cause)); });
    }

    template <class T>
    std::shared_ptr<T> plugin(std::string_view name) const {
        if (!plugins_) return nullptr;
        auto it = plugins_->find(name);
        return it == plugins_->end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
    }

private:
    std::shared_ptr<AsyncRuntime> runtime_;
    std::shared_ptr<const std::map<std::string, std::shared_ptr<Plugin>, std::less<>>> plugins_;
};

}  // namespace velmora::platform
