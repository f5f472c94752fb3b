#pragma once
// Start-up: the builder gets the updater plugin, setup_hook and dispatch_command, then AppContext.
#include "platform/app_handle.hpp"

namespace velmora::shell {

inline constexpr int startup_failure_exit_code = 101;

// Does not return while the program runs; start-up failures end the process with 101.
[[noreturn]] void run(int argc, char** argv);

// Called once on the main thread when the window "main" exists: spawns the start-up update task.
Result<void> setup_hook(platform::AppHandle app);

}  // namespace velmora::shell
