/*
 * Keeps the program file and argv given at start-up until initialise combines them with the
 * context's updater settings and package version into the shared UpdateFlows.
 */
#include "shell/updater_plugin.hpp"

namespace velmora::shell {

UpdaterPlugin::UpdaterPlugin(std::filesystem::path program_file, std::vector<std::string> arguments)
    : program_file_(std::move(program_file)), arguments_(std::move(arguments)) {}

Result<void> UpdaterPlugin::initialise(const context::AppContext& context) {
    flows_ = std::make_shared<update::UpdateFlows>(update::UpdateEnvironment{
        context.configuration.updater, context.package.version.text(), program_file_, arguments_});
    return {};
}

}  // namespace velmora::shell
