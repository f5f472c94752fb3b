/*
 * Starts the application: a lone start-check flag only prints the release comment and exits with
 * 0. Otherwise it registers the updater plugin, the setup hook and the page-command handler on the
 * platform builder, builds the application context on its own thread and hands that context to the
 * builder's run. The startup observer is marked before and after the context build. Every start-up
 * failure, and any return from the builder's run, ends the process with startup_failure_exit_code.
 */
#include "shell/run.hpp"

#include <cstdlib>
#include <iostream>

#include "app_version.hpp"
#include "common/exception_cause.hpp"
#include "platform/application.hpp"
#include "shell/command_dispatch.hpp"
#include "shell/context_thread.hpp"
#include "shell/updater_plugin.hpp"
#include "update/release_comment.hpp"
#include "update/release_program.hpp"

namespace velmora::shell {
namespace {

// The running program's own file, read from the Linux /proc link; an empty path when the link
// cannot be read.
std::filesystem::path program_file() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

[[noreturn]] void fatal(const std::string& message) {
    std::cerr << "fatal error: " << message << std::endl;
    // _Exit ends the process without running atexit handlers or static destructors, so nothing
    // half-built is torn down.
    std::_Exit(startup_failure_exit_code);
}

}  // namespace

Result<void> setup_hook(platform::AppHandle app) {
    auto updater = app.plugin<UpdaterPlugin>(UpdaterPlugin::plugin_name);
    // Nothing is spawned, and setup still succeeds, when the plugin is not found or its flows are
    // not yet built.
    if (auto flows = updater ? updater->flows() : nullptr)
        app.spawn([flows] { flows->startup_update_check(); }, "Failed to run the start-up update task");
    return {};
}

void run(int argc, char** argv, std::shared_ptr<platform::StartupObserver> observer) {
    // The updater starts a new release once so before it installs it: it only has to start here.
    if (argc == 2 && std::string_view(argv[1]) == update::start_check_flag) {
        std::cout << update::release_comment(app_version) << std::endl;
        std::exit(0);
    }
    if (!observer) observer = std::make_shared<platform::StartupObserver>();
    observer->mark("main");
    platform::ApplicationBuilder builder;
    builder.observe_startup(observer);
    builder.plugin(std::make_shared<UpdaterPlugin>(program_file(), std::vector<std::string>(argv, argv + argc)));
    builder.setup(setup_hook);
    // The handler owns the renderer, so fonts and logo are prepared once for the whole run.
    builder.invoke_handler(
        [renderer = std::make_shared<printer::ReceiptRenderer>()](platform::PageCall& call) {
            return dispatch_command(call, *renderer);
        },
        [](std::string_view name) { return find_native_command(name).has_value(); });

    observer->mark("context-build");
    auto built = build_context_on_thread();
    observer->mark("context-built");
    if (auto* not_started = std::get_if<ThreadNotStarted>(&built))
        fatal("unable to create thread with 8MiB stack: " + not_started->system_error);
    if (std::holds_alternative<ThreadFailed>(built)) {
        std::cerr << "error: the generated application context failed during creation" << std::endl;
        std::_Exit(startup_failure_exit_code);
    }
    // builder.run is not expected to come back: its returned text, or the cause of anything it
    // throws, becomes the fatal message.
    std::string failure;
    try {
        failure = builder.run(std::move(std::get<context::AppContext>(built)), argc, argv).text;
    } catch (...) {
        failure = current_exception_cause();
    }
    fatal("error while running the application: " + failure);
}

}  // namespace velmora::shell
