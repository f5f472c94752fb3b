#pragma once
// One listed printer, written as {"name", "is_default", "status"} in that order.
#include <string>

#include <nlohmann/json.hpp>

namespace velmora::printer {

struct PrinterInfo {
    std::string name;
    bool is_default = false;
    std::string status;

    bool operator==(const PrinterInfo&) const = default;
};

inline nlohmann::ordered_json write_printer_info(const PrinterInfo& printer) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["name"] = printer.name;
    out["is_default"] = printer.is_default;
    out["status"] = printer.status;
    return out;
}

}  // namespace velmora::printer
