#pragma once
// The msiexec parameters that install a release and start the program again afterwards:
//   /i "<package>" /passive AUTOLAUNCHAPP=True LAUNCHAPPARGS="<arguments>"
// Header-only: the Windows installer back end is compiled on its own by the cross build.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::update {

// The msiexec switch of an install mode; only the configured "passive" is known.
inline std::optional<std::string> msi_mode_switch(std::string_view install_mode) {
    if (install_mode == "passive") return "/passive";
    return std::nullopt;
}

// One argument as the C runtime's command-line reader splits it back (backslashes before a quote
// are doubled, quotes escaped).
inline std::string quote_windows_argument(std::string_view arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) return std::string(arg);
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') backslashes = backslashes * 2 + 1;
        out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    out += '"';
    return out;
}

// `arguments` is the program's argv; the first entry (the program itself) is not passed on.
inline std::string msi_parameters(std::string_view package, const std::vector<std::string>& arguments,
                                  std::string_view mode_switch) {
    std::string args;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (i > 1) args += ' ';
        args += quote_windows_argument(arguments[i]);
    }
    // Inside a quoted property value msiexec reads "" as one quote.
    std::string property;
    for (char c : args) property += c == '"' ? std::string("\"\"") : std::string(1, c);
    return "/i \"" + std::string(package) + "\" " + std::string(mode_switch) + " AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"" +
           property + "\"";
}

}  // namespace velmora::update
