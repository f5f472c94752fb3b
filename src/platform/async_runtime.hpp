#pragma once
// The framework's async runtime: a few worker threads, started on first use. Tasks are never
// joined; whatever still runs when the window closes ends with the process.
#include <functional>
#include <memory>
#include <string>

namespace velmora::platform {

// Told the cause when its task ends by an exception; the worker then takes the next task.
using TaskFailure = std::function<void(const std::string& cause)>;

class AsyncRuntime {
public:
    AsyncRuntime();
    void spawn(std::function<void()> task, TaskFailure on_failure);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace velmora::platform
