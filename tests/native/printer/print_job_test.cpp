/*
 * Checks print_copies against a FakeSpooler that takes the place of the raw sender. Each copy
 * becomes one identical job from build_markup_job, sent to the target's queue, and copying stops
 * at the first failing send. The last test pins the byte bound on one call with a counting sender:
 * an over-large call is refused before any copy is sent.
 */
#include <gtest/gtest.h>

#include "printer/print_job.hpp"

namespace velmora::printer {
namespace {

// A spooler that keeps what it is sent and fails the copy numbered `fail_at` (1-based).
struct FakeSpooler {
    // Every job that got through, paired with its queue; a failed call adds nothing here.
    std::vector<std::pair<std::string, Bytes>> sent;
    // Counts every call, failed ones included, so a test can see that copies after a failure were
    // never tried.
    unsigned calls = 0;
    // With the default 0 no call fails, because calls is already 1 when it is first compared.
    unsigned fail_at = 0;

    RawSender sender() {
        // The lambda holds this, so the spooler must outlive every use of the sender it returns.
        return [this](const std::string& queue, std::span<const std::uint8_t> job) -> Result<void> {
            if (++calls == fail_at) return fail("Failed to write to printer");
            sent.emplace_back(queue, Bytes(job.begin(), job.end()));
            return {};
        };
    }
};

TEST(PrintCopies, SendsOneIdenticalJobPerCopy) {
    struct Copies {
        std::optional<std::uint32_t> copies;
        std::size_t jobs;
    };
    ReceiptRenderer renderer;
    const Result<Bytes> expected = build_markup_job(renderer, "A", JobKind::receipt);
    ASSERT_TRUE(expected.ok());
    // nullopt copies gives one job, while 0 copies sends nothing and still reports success.
    for (const Copies& c : {Copies{std::nullopt, 1}, Copies{1, 1}, Copies{2, 2}, Copies{0, 0}}) {
        FakeSpooler spooler;
        const Result<std::string> result = print_copies(renderer, {"A", c.copies}, receipt_target(), spooler.sender());
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(*result, "Receipt printed successfully");
        ASSERT_EQ(spooler.sent.size(), c.jobs);
        for (const auto& [queue, job] : spooler.sent) {
            EXPECT_EQ(queue, "VELMORA_CASHBOX");
            EXPECT_EQ(job, *expected);
        }
    }
}

TEST(PrintCopies, KitchenTicketsGoToTheKitchenQueue) {
    FakeSpooler spooler;
    ReceiptRenderer renderer;
    const Result<std::string> result = print_copies(renderer, {"#BIG#Stol 4", 1}, kitchen_target(), spooler.sender());
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(*result, "Kitchen order printed successfully");
    ASSERT_EQ(spooler.sent.size(), 1u);
    EXPECT_EQ(spooler.sent[0].first, "VELMORA_KITCHEN");
    EXPECT_EQ(spooler.sent[0].second, *build_markup_job(renderer, "#BIG#Stol 4", JobKind::kitchen));
}

TEST(PrintCopies, StopsAtTheFirstFailingCopy) {
    FakeSpooler spooler;
    // Of three copies the first goes through, the second fails and the third is never sent.
    spooler.fail_at = 2;
    ReceiptRenderer renderer;
    const Result<std::string> result = print_copies(renderer, {"A", 3}, receipt_target(), spooler.sender());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "Failed to write to printer");
    EXPECT_EQ(spooler.sent.size(), 1u);
    EXPECT_EQ(spooler.calls, 2u);
}

TEST(PrintCopies, ACallOfMoreBytesThanTheBoundIsRefusedBeforeAnythingIsSent) {
    // 1000 blank lines: 34,005 dots, a job of 2,448,386 bytes; 27 of them fit in 64 MiB, 28 do not.
    const std::string markup(1000, '\n');
    ReceiptRenderer renderer;
    struct Call {
        std::uint32_t copies;
        std::size_t sent;
    };
    // 27 copies fit under the bound and 28 do not; 0 copies must send nothing and still succeed.
    for (const Call& call : {Call{27, 27}, Call{28, 0}, Call{0, 0}}) {
        std::size_t sent = 0;
        const RawSender count = [&sent](const std::string&, std::span<const std::uint8_t> job) -> Result<void> {
            EXPECT_EQ(job.size(), 2'448'386u);
            ++sent;
            return {};
        };
        const Result<std::string> result = print_copies(renderer, {markup, call.copies}, receipt_target(), count);
        EXPECT_EQ(sent, call.sent) << call.copies;
        // Only a refused call that asked for copies carries the error; 0 copies is a plain
        // success.
        if (call.sent == 0 && call.copies > 0) {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error(), "Failed to print: 28 copies of a 2448386-byte job are more than the 67108864 bytes "
                                      "one call may send");
        } else {
            EXPECT_TRUE(result.ok()) << call.copies;
        }
    }
    // The largest receipt fits four times.
    EXPECT_LE(4 * print_job_size(72, max_receipt_height, JobKind::receipt), max_print_call_bytes);
}

}  // namespace
}  // namespace velmora::printer
