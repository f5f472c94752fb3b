/*
 * Implements the framework commands as a fixed table of names, each paired with a capture-free
 * function that reads the app context or the calling window and returns JSON. is_framework_command
 * only looks for a colon, which decides the router's branch. find scans the table for the name to
 * run. A colon name that is absent from the table becomes a not-found failure and is not passed to
 * the program's handler.
 */
#include "platform/framework_commands.hpp"

#include <array>
#include <functional>

namespace velmora::platform {
namespace {

using nlohmann::ordered_json;
using Body = ordered_json (*)(const context::AppContext&, WindowState&);

// Sizes become {"width","height"} objects and positions become {"x","y"}; ordered_json keeps that
// key order in the output.
ordered_json size_json(std::pair<int, int> size) { return ordered_json{{"width", size.first}, {"height", size.second}}; }
ordered_json position_json(std::pair<int, int> at) { return ordered_json{{"x", at.first}, {"y", at.second}}; }

struct Command {
    std::string_view name;
    Body body;
};

// Each lambda has no captures, so it converts to the Body function pointer. The count in the
// array's type must grow with every added entry.
constexpr std::array<Command, 18> commands{{
    {"app:name", [](const context::AppContext& c, WindowState&) { return ordered_json(c.package.name); }},
    {"app:version", [](const context::AppContext& c, WindowState&) { return ordered_json(c.package.version.text()); }},
    {"app:identifier",
     [](const context::AppContext& c, WindowState&) { return ordered_json(c.configuration.identity.identifier); }},
    {"window:title", [](const context::AppContext&, WindowState& w) { return ordered_json(w.title()); }},
    {"window:scale_factor", [](const context::AppContext&, WindowState& w) { return ordered_json(w.scale_factor()); }},
    {"window:inner_size", [](const context::AppContext&, WindowState& w) { return size_json(w.inner_size()); }},
    {"window:outer_size", [](const context::AppContext&, WindowState& w) { return size_json(w.outer_size()); }},
    {"window:inner_position", [](const context::AppContext&, WindowState& w) { return position_json(w.inner_position()); }},
    {"window:outer_position", [](const context::AppContext&, WindowState& w) { return position_json(w.outer_position()); }},
    {"window:is_maximized", [](const context::AppContext&, WindowState& w) { return ordered_json(w.maximized()); }},
    {"window:is_minimized", [](const context::AppContext&, WindowState& w) { return ordered_json(w.minimized()); }},
    {"window:is_fullscreen", [](const context::AppContext&, WindowState& w) { return ordered_json(w.fullscreen()); }},
    {"window:is_focused", [](const context::AppContext&, WindowState& w) { return ordered_json(w.focused()); }},
    {"window:is_decorated", [](const context::AppContext&, WindowState& w) { return ordered_json(w.decorated()); }},
    {"window:is_resizable", [](const context::AppContext&, WindowState& w) { return ordered_json(w.resizable()); }},
    {"window:is_visible", [](const context::AppContext&, WindowState& w) { return ordered_json(w.visible()); }},
    {"window:internal_toggle_maximize",
     [](const context::AppContext&, WindowState& w) {
         // Both toggles change the window and answer null.
         w.toggle_maximize();
         return ordered_json(nullptr);
     }},
    {"webview:internal_toggle_devtools",
     [](const context::AppContext&, WindowState& w) {
         w.toggle_inspector();
         return ordered_json(nullptr);
     }},
}};

// A linear scan over the table; the first entry whose name matches wins.
const Command* find(std::string_view name) {
    for (const Command& c : commands)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

// Any name containing a colon counts, whether or not it is listed. For example, "window:close"
// passes here and then fails in run_framework_command with not found.
bool is_framework_command(std::string_view name) { return name.find(':') != std::string_view::npos; }

// Unlike is_framework_command, this requires the name to be in the table.
bool has_framework_command(std::string_view name) { return find(name) != nullptr; }

Result<ordered_json> run_framework_command(std::string_view name, const context::AppContext& context, WindowState& window) {
    const Command* command = find(name);
    // The same "not found" wording the router uses for the program's commands.
    if (!command) return fail("Command " + std::string(name) + " not found");
    return command->body(context, window);
}

}  // namespace velmora::platform
