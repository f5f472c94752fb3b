#pragma once
// The framework's own commands that this layer implements; the grant decides which the page may call.
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.hpp"
#include "context/app_context.hpp"

namespace velmora::platform {

// What the framework commands read of the calling window.
class WindowState {
public:
    virtual ~WindowState() = default;
    virtual std::string title() const = 0;
    virtual double scale_factor() const = 0;
    virtual std::pair<int, int> inner_size() const = 0;       // physical pixels
    virtual std::pair<int, int> outer_size() const = 0;
    virtual std::pair<int, int> inner_position() const = 0;
    virtual std::pair<int, int> outer_position() const = 0;
    virtual bool maximized() const = 0;
    virtual bool minimized() const = 0;
    virtual bool fullscreen() const = 0;
    virtual bool focused() const = 0;
    virtual bool decorated() const = 0;
    virtual bool resizable() const = 0;
    virtual bool visible() const = 0;
    virtual void toggle_maximize() = 0;
    virtual void toggle_inspector() = 0;
};

bool is_framework_command(std::string_view name);  // "group:command"
bool has_framework_command(std::string_view name);

// Runs a framework command that passed the grant.
Result<nlohmann::ordered_json> run_framework_command(std::string_view name, const context::AppContext& context,
                                                      WindowState& window);

}  // namespace velmora::platform
