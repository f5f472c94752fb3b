#pragma once
// Windows installer back end: starts the verified release package with msiexec and ends the
// process, so the package can replace the program and start it again.
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.hpp"

namespace velmora::update {

// Returns only on failure.
Failure launch_msi_installer(const std::filesystem::path& package, const std::vector<std::string>& arguments,
                             const std::string& install_mode);

}  // namespace velmora::update
