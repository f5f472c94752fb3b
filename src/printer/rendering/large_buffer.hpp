#pragma once
// Room for a byte buffer that may be tens of megabytes (a long receipt's canvas, raster and job).
// Fresh memory is faulted in page by page, which is slow on virtual machines; a large buffer asks
// for huge pages and takes a few hundred faults instead of tens of thousands.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::printer {

// Reserves `size` bytes; `buffer` must be empty. Only a hint: the contents are what they would be.
void reserve_large(std::vector<std::uint8_t>& buffer, std::size_t size);

}  // namespace velmora::printer
