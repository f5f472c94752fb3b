#pragma once
// Starting the (new) program file again with the same arguments, then ending this process.
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::update {

[[noreturn]] void restart_program(const std::filesystem::path& program_file, const std::vector<std::string>& arguments);

}  // namespace velmora::update
