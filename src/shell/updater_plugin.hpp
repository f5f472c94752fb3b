#pragma once
// The updater service, registered as the only plugin under the name "updater".
#include <memory>
#include <string>
#include <vector>

#include "platform/plugin.hpp"
#include "update/update_flows.hpp"

namespace velmora::shell {

class UpdaterPlugin final : public platform::Plugin {
public:
    static constexpr std::string_view plugin_name = "updater";

    UpdaterPlugin(std::filesystem::path program_file, std::vector<std::string> arguments);
    std::string_view name() const override { return plugin_name; }
    // Builds the flows from the context's updater settings and the package version.
    Result<void> initialise(const context::AppContext& context) override;

    // Shared with every task that runs a flow, so it outlives them all.
    std::shared_ptr<update::UpdateFlows> flows() const { return flows_; }

private:
    std::filesystem::path program_file_;
    std::vector<std::string> arguments_;
    std::shared_ptr<update::UpdateFlows> flows_;
};

}  // namespace velmora::shell
