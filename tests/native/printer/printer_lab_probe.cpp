// Runs the print commands in-process for the printer lab: prints their answer as JSON, or the
// job bytes they would send as hex.
//   printer_lab_probe print_receipt|print_kitchen '{"text":...,"copies":...}'
//   printer_lab_probe get_printers
//   printer_lab_probe job receipt|kitchen '<markup>'
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "printer/print_commands.hpp"
#include "printer/print_job.hpp"

namespace {

using namespace velmora::printer;

template <class T>
int answer(const velmora::Result<T>& result) {
    // Ordered JSON keeps "ok" ahead of "value" or "error" in the printed line.
    nlohmann::ordered_json out;
    out["ok"] = result.ok();
    if (result.ok()) {
        out["value"] = *result;
    } else {
        out["error"] = result.error();
    }
    std::cout << out.dump() << '\n';
    // The exit status is 0 whatever the result; a failure shows only as "ok": false in the JSON.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // With no arguments the command is empty and falls through to the usage message.
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "get_printers") return answer(get_printers());
    if ((command == "print_receipt" || command == "print_kitchen") && argc > 2) {
        const auto json = nlohmann::json::parse(argv[2]);
        ReceiptOptions options{json.at("text").get<std::string>(), std::nullopt};
        // An absent or null copies field leaves copies at nullopt.
        if (json.contains("copies") && !json["copies"].is_null()) options.copies = json["copies"].get<std::uint32_t>();
        ReceiptRenderer renderer;
        return answer(command == "print_receipt" ? print_receipt(renderer, options) : print_kitchen(renderer, options));
    }
    if (command == "job" && argc > 3) {
        ReceiptRenderer renderer;
        const velmora::Result<Bytes> job =
            build_markup_job(renderer, argv[3], std::string_view(argv[2]) == "kitchen" ? JobKind::kitchen : JobKind::receipt);
        if (!job) {
            std::cerr << job.error() << '\n';
            return 1;
        }
        static constexpr char digits[] = "0123456789abcdef";
        std::string hex;
        // Two lowercase hex digits per byte, high nibble first: byte 0xA5 gives "a5".
        for (const std::uint8_t b : *job) hex += {digits[b >> 4], digits[b & 15]};
        std::cout << hex << '\n';
        return 0;
    }
    std::cerr << "usage: printer_lab_probe print_receipt|print_kitchen OPTIONS | get_printers | job receipt|kitchen MARKUP\n";
    // Exit status 2 marks a call that is not understood, apart from 1 for a job that failed to
    // build.
    return 2;
}
