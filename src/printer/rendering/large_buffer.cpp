#include "printer/rendering/large_buffer.hpp"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace velmora::printer {

void reserve_large(std::vector<std::uint8_t>& buffer, std::size_t size) {
    buffer.reserve(size);
#ifdef __linux__
    constexpr std::size_t huge_page = std::size_t{2} << 20;
    if (size < 2 * huge_page) return;
    // Before the first write: the huge pages whole inside the reserved room.
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t from = (begin + huge_page - 1) & ~(huge_page - 1);
    const std::uintptr_t to = (begin + size) & ~(huge_page - 1);
    if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

}  // namespace velmora::printer
