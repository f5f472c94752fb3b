#pragma once
// Receipt markup → grey canvas 576 dots wide, with the embedded fonts and logo.
#include <string_view>

#include "common/result.hpp"
#include "printer/receipt_canvas.hpp"

namespace velmora::printer {

// The canvas, or "Failed to load font: " + the parser's text.
Result<ReceiptCanvas> render_receipt(std::string_view markup);

}  // namespace velmora::printer
