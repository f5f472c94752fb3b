/*
 * Starts msiexec on the release package through ShellExecuteW, with parameters built from the
 * install mode and the program's arguments, then ends the current process. It returns a Failure
 * only when the mode is unknown or msiexec could not be started.
 */
#include "update/windows/msi_installer.hpp"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "update/msi_command_line.hpp"

namespace velmora::update {
namespace {

std::wstring widen(const std::string& text) {
    // Returns early because MultiByteToWideChar fails on zero-length input.
    if (text.empty()) return {};
    // The first call only measures the UTF-16 length; the second fills a buffer of exactly that
    // size.
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

}  // namespace

Failure launch_msi_installer(const std::filesystem::path& package, const std::vector<std::string>& arguments,
                             const std::string& install_mode) {
    auto mode = msi_mode_switch(install_mode);
    if (!mode) return fail("Unknown Windows install mode \"" + install_mode + "\"");
    auto utf8 = package.u8string();
    // u8string yields char8_t text, copied byte for byte into a std::string for msi_parameters.
    std::wstring parameters = widen(msi_parameters(std::string(utf8.begin(), utf8.end()), arguments, *mode));
    auto started = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", L"msiexec.exe", parameters.c_str(), nullptr, SW_SHOW));
    // ShellExecuteW reports success with a value above 32; 32 or below is an error code, put into
    // the message.
    if (started <= 32) return fail("Could not start the installer (error " + std::to_string(started) + ")");
    // Lines printed so far are flushed before ExitProcess ends the process.
    std::fflush(stdout);
    std::fflush(stderr);
    ExitProcess(0);
}

}  // namespace velmora::update
