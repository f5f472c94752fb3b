// print_raw on the Windows spooler: one RAW document of one page per call.
#include <windows.h>
#include <winspool.h>

#include <limits>

#include "printer/spooling/spooler.hpp"
#include "printer/spooling/windows/wide_text.hpp"

namespace velmora::printer {

Result<void> print_raw(const std::string& queue, std::span<const std::uint8_t> job) {
    std::wstring name = windows::widen(queue);
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) return fail("Failed to open printer: " + queue);

    std::wstring document = windows::widen(spooler_document_name);
    std::wstring datatype = L"RAW";
    DOC_INFO_1W info{document.data(), nullptr, datatype.data()};
    if (StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info)) == 0) {
        ClosePrinter(printer);
        return fail("Failed to start document");
    }
    if (!StartPagePrinter(printer)) {
        EndDocPrinter(printer);
        ClosePrinter(printer);
        return fail("Failed to start page");
    }
    // The whole job in one call; a job whose length does not fit the 32-bit count is not sent cut short.
    DWORD written = 0;
    const bool fits = job.size() <= std::numeric_limits<DWORD>::max();
    const bool ok = fits && WritePrinter(printer, const_cast<std::uint8_t*>(job.data()), static_cast<DWORD>(job.size()),
                                         &written);
    EndPagePrinter(printer);
    EndDocPrinter(printer);
    ClosePrinter(printer);
    if (!ok) return fail("Failed to write to printer");
    return {};
}

}  // namespace velmora::printer
