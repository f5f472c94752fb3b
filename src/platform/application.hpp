#pragma once
// The application builder of our framework layer: plugins, a set-up callback, one command handler,
// then build and run from AppContext.
#include <map>
#include <memory>
#include <string>

#include "common/result.hpp"
#include "context/app_context.hpp"
#include "platform/app_handle.hpp"
#include "platform/bridge_router.hpp"
#include "platform/page_call.hpp"
#include "platform/plugin.hpp"
#include "platform/startup_observer.hpp"

namespace velmora::platform {

using SetupHook = Result<void> (*)(AppHandle app);

class ApplicationBuilder {
public:
    // Registering replaces an earlier plugin of the same name.
    ApplicationBuilder& plugin(std::shared_ptr<Plugin> plugin);
    ApplicationBuilder& setup(SetupHook hook);
    // `knows` names the handler's commands: a page call of any other name is declined before its
    // arguments are read.
    ApplicationBuilder& invoke_handler(CommandHandler handler, CommandFilter knows = nullptr);
    // Watches the start-up steps; without one nothing watches them.
    ApplicationBuilder& observe_startup(std::shared_ptr<StartupObserver> observer);

    // Returns only when building or running fails; otherwise the process ends with the event loop's exit code.
    Failure run(context::AppContext context, int argc, char** argv);

private:
    std::map<std::string, std::shared_ptr<Plugin>, std::less<>> plugins_;
    SetupHook setup_ = nullptr;
    CommandHandler handler_ = nullptr;
    CommandFilter knows_ = nullptr;
    std::shared_ptr<StartupObserver> observer_ = std::make_shared<StartupObserver>();
};

}  // namespace velmora::platform
