// Placeholder, replaced by the updater: the start-up task does nothing yet.
#include "update/update_flows.hpp"

namespace velmora::update {

UpdateFlows::UpdateFlows(UpdateEnvironment environment) : environment_(std::move(environment)) {}
void UpdateFlows::startup_update_check() {}
Result<nlohmann::ordered_json> UpdateFlows::check_for_updates() { return fail("Updater is not built yet"); }
std::string UpdateFlows::install_update() { return "Updater is not built yet"; }

}  // namespace velmora::update
