// list_printers on CUPS: the scheduler's destinations with their IPP printer-state.
#include <string_view>

#include <cups/cups.h>

#include "printer/spooling/spooler.hpp"

namespace velmora::printer {

namespace {

class Destinations {
public:
    Destinations() { count_ = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_); }
    ~Destinations() { cupsFreeDests(count_, dests_); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    std::span<const cups_dest_t> all() const { return {dests_, static_cast<std::size_t>(count_)}; }

private:
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
};

// The printer-state enum in the words CUPS itself uses for it.
std::string state_text(const char* state) {
    if (state == nullptr) return "";
    const std::string_view value = state;
    if (value == "3") return "idle";
    if (value == "4") return "processing";
    if (value == "5") return "stopped";
    return std::string(value);
}

}  // namespace

Result<std::vector<PrinterInfo>> list_printers() {
    const Destinations dests;
    // With no destinations CUPS answers "not found"; anything worse means the list is unknown.
    if (dests.all().empty()) {
        const ipp_status_t status = cupsLastError();
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND) {
            return fail(std::string("Failed to list printers: ") + cupsLastErrorString());
        }
    }
    std::vector<PrinterInfo> printers;
    for (const cups_dest_t& dest : dests.all()) {
        if (dest.instance != nullptr) continue;  // lpoptions instances are not queues of their own
        printers.push_back({dest.name, dest.is_default != 0,
                            state_text(cupsGetOption("printer-state", dest.num_options, dest.options))});
    }
    return printers;
}

}  // namespace velmora::printer
