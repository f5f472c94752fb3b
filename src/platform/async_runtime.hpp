#pragma once
// The framework's async runtime: a few worker threads, started on first use. Tasks are never
// joined; whatever still runs when the window closes ends with the process.
#include <functional>
#include <memory>

namespace velmora::platform {

class AsyncRuntime {
public:
    AsyncRuntime();
    void spawn(std::function<void()> task);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace velmora::platform
