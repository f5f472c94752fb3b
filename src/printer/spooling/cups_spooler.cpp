// print_raw on CUPS: one raw job per call on the scheduler that CUPS_SERVER (or the default) names.
#include <memory>

#include <cups/cups.h>

#include "printer/spooling/spooler.hpp"

namespace velmora::printer {

namespace {

struct DestinationDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};

}  // namespace

Result<void> print_raw(const std::string& queue, std::span<const std::uint8_t> job) {
    // Looked up first, so a missing queue or an unreachable scheduler creates nothing.
    const std::unique_ptr<cups_dest_t, DestinationDeleter> dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr));
    if (!dest) return fail("Failed to open printer: " + queue);

    const int job_id = cupsCreateJob(CUPS_HTTP_DEFAULT, dest->name, spooler_document_name, 0, nullptr);
    if (job_id == 0) return fail("Failed to start document");

    if (cupsStartDocument(CUPS_HTTP_DEFAULT, dest->name, job_id, spooler_document_name, CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        // A job without its document would wait in the queue for ever.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, dest->name, job_id, 0);
        return fail("Failed to start page");
    }
    const bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(job.data()),
                                              job.size()) == HTTP_STATUS_CONTINUE;
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, dest->name) <= IPP_STATUS_OK_CONFLICTING;
    if (!written || !finished) {
        // A cut-off raster would make the printer read the next job's bytes as image rows.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, dest->name, job_id, 0);
        return fail("Failed to write to printer");
    }
    return {};
}

}  // namespace velmora::printer
