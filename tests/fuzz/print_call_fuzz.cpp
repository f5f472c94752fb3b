// Any page message as a print call meets it: read by the bridge, its `options` read as
// ReceiptOptions, then the job built as the print command builds it (the bound on one call's
// bytes included), with one renderer for the whole run as the program keeps one. Nothing is spooled.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/bridge_message.hpp"
#include "printer/print_job.hpp"
#include "shell/argument_reader.hpp"
#include "shell/receipt_options_reader.hpp"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static printer::ReceiptRenderer renderer;
    static const platform::PayloadHashKey key = platform::random_payload_hash_key();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto repaired = platform::with_lone_surrogates_replaced(text);
    if (repaired) text = *repaired;
    if (!platform::read_bridge_command(text)) return 0;
    platform::Payload payload = platform::read_bridge_payload(text, key);
    auto value = shell::take_argument(payload, "print_receipt", "options");
    if (!value) return 0;
    auto options = shell::receipt_options_arg(std::move(*value));
    if (!options) return 0;
    const auto job = printer::build_markup_job(renderer, options->text, printer::JobKind::receipt, options->copies.value_or(1));
    // The drawing stays within its budget and its kept glyphs within their room.
    if (renderer.glyph_bytes_kept() > printer::DrawingLimits{}.kept_bytes) std::abort();
    return job.ok() && job->size() < 26 ? 1 : 0;
}
