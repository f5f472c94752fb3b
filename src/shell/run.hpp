#pragma once
// Start-up: the builder gets the updater plugin, setup_hook and dispatch_command, then AppContext.
#include <memory>

#include "platform/app_handle.hpp"
#include "platform/startup_observer.hpp"

namespace velmora::shell {

inline constexpr int startup_failure_exit_code = 101;

// Does not return while the program runs; start-up failures end the process with 101. `observer`
// watches the start-up steps (the start-up bench's probe); without one nothing does.
[[noreturn]] void run(int argc, char** argv, std::shared_ptr<platform::StartupObserver> observer = nullptr);

// Called once on the main thread when the window "main" exists: spawns the start-up update task.
Result<void> setup_hook(platform::AppHandle app);

}  // namespace velmora::shell
