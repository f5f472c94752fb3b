/*
 * Runs the updater's HTTPS requests through libcurl easy handles. open_request builds a handle
 * limited to https, redirects included, and limit_time ties its timeouts to a Deadline. A write
 * callback feeds either an in-memory TextSink or a FileSink that writes to a descriptor. Both
 * sinks enforce a byte bound themselves and record a failure text, which finish prefers over
 * libcurl's generic one. Each call opens and frees its own handle, so calls share no request
 * state.
 */
#include "update/http_client.hpp"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "common/exception_cause.hpp"
#include "update/deadline.hpp"

namespace velmora::update {
namespace {

constexpr long kConnectTimeoutMs = 10'000;
// A download may take long on a slow line (its deadline says how long), but one that stalls is
// given up sooner.
constexpr long kStallBytesPerSecond = 512;
constexpr long kStallSeconds = 60;

// libcurl's global setup runs once, on first use, under thread-safe static initialisation; a
// failure is remembered and every later request fails too.
bool curl_ready() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

Result<CurlHandle> open_request(const std::string& url, const std::optional<std::string>& ca_file) {
    if (!curl_ready()) return fail("the network library could not start");
    CurlHandle curl(curl_easy_init());
    if (!curl) return fail("the network library could not start");
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // NOSIGNAL keeps libcurl from using signals for its timeouts, which matters when requests run
    // on several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // FAILONERROR turns a status of 400 or more into CURLE_HTTP_RETURNED_ERROR, which finish
    // reports with the status.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    if (ca_file) curl_easy_setopt(c, CURLOPT_CAINFO, ca_file->c_str());
    return curl;
}

// The whole request by the deadline, connecting included.
void limit_time(CURL* c, const Deadline& deadline) {
    // At least 1 ms, because libcurl reads a timeout of 0 as no timeout. With 4000 ms left both
    // limits become 4000; with 30000 left the connect limit stays at 10000.
    const long ms = static_cast<long>(std::max<std::chrono::milliseconds::rep>(1, deadline.left().count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(ms, kConnectTimeoutMs));
}

// Whether a timed-out request ran into its deadline rather than its time to connect.
bool past(const Deadline& deadline) { return deadline.left().count() <= 50; }

Result<void> finish(CURL* c, CURLcode code, const std::string& write_error) {
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // Checked first: a 204 answer completes with CURLE_OK yet fails here with its status, and a
    // status of 0 means no answer came.
    if (code == CURLE_HTTP_RETURNED_ERROR || (code == CURLE_OK && status != 200))
        return fail("the server answered with status " + std::to_string(status));
    // A sink that refused a piece made libcurl stop with CURLE_WRITE_ERROR; the sink's own text
    // says why.
    if (code == CURLE_WRITE_ERROR && !write_error.empty()) return fail(write_error);
    if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        // Only a redirect can lead elsewhere than https://; curl then names where it led.
        const char* target = nullptr;
        curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &target);
        if (target && !is_https_url(target))
            return fail(std::string("the server redirected to an address that is not HTTPS: ") + target);
    }
    if (code != CURLE_OK) return fail(curl_easy_strerror(code));
    return {};
}

std::string larger_than(const char* what, std::uint64_t max_bytes) {
    return std::string("the ") + what + " is larger than " + std::to_string(max_bytes) + " bytes";
}

// A libcurl callback: an exception must not cross it; it becomes the transfer's failure.
template <class Sink, class Write>
std::size_t guarded(Sink& sink, Write&& write) noexcept {
    // Returning 0 instead of the piece size makes libcurl abort the transfer with
    // CURLE_WRITE_ERROR.
    try {
        return write();
    } catch (...) {
        sink.error = current_exception_cause();
        return 0;
    }
}

struct TextSink {
    std::string body;
    std::size_t max_bytes;
    std::string error;
};

std::size_t write_text(char* data, std::size_t, std::size_t n, void* user) {
    auto& sink = *static_cast<TextSink*>(user);
    return guarded(sink, [&]() -> std::size_t {
        // Checked before appending, so the body never exceeds max_bytes: with 1000 allowed and 900
        // held, a 200-byte piece is refused whole.
        if (sink.body.size() + n > sink.max_bytes) {
            sink.error = larger_than("answer", sink.max_bytes);
            return 0;
        }
        sink.body.append(data, n);
        return n;
    });
}

struct FileSink {
    int fd;
    const ProgressCallback* on_piece;
    CURL* curl;
    std::uint64_t max_bytes;
    // received never exceeds max_bytes, so the subtraction in write_piece cannot wrap.
    std::uint64_t received = 0;
    std::string error;
};

std::size_t write_piece(FileSink* sink, char* data, std::size_t n) {
    // Counted here too: a server that announces no length (or a wrong one) is held to the bound.
    if (n > sink->max_bytes - sink->received) {
        sink->error = larger_than("download", sink->max_bytes);
        return 0;
    }
    sink->received += n;
    // write may take only part of the piece or be interrupted, so it repeats until every byte is
    // out.
    for (std::size_t done = 0; done < n;) {
        ssize_t w = ::write(sink->fd, data + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            sink->error = std::string("could not write the download: ") + std::strerror(errno);
            return 0;
        }
        done += static_cast<std::size_t>(w);
    }
    if (*sink->on_piece) {
        // libcurl reports -1 when the server announced no length; that becomes nullopt for the
        // callback.
        curl_off_t total = -1;
        curl_easy_getinfo(sink->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        (*sink->on_piece)(n, total >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(total))
                                        : std::nullopt);
    }
    return n;
}

std::size_t write_file(char* data, std::size_t, std::size_t n, void* user) {
    auto* sink = static_cast<FileSink*>(user);
    return guarded(*sink, [&] { return write_piece(sink, data, n); });
}

}  // namespace

bool is_https_url(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

HttpClient::HttpClient(std::optional<std::string> ca_file) : ca_file_(std::move(ca_file)) {}

Result<std::string> HttpClient::get_text(const std::string& url, std::size_t max_bytes, const Deadline& deadline) const {
    auto curl = open_request(url, ca_file_);
    if (!curl) return fail(curl.error());
    TextSink sink{{}, max_bytes, {}};
    limit_time(curl->get(), deadline);
    curl_easy_setopt(curl->get(), CURLOPT_WRITEFUNCTION, write_text);
    curl_easy_setopt(curl->get(), CURLOPT_WRITEDATA, &sink);
    const CURLcode code = curl_easy_perform(curl->get());
    // Tested before finish, so a request that ran out its deadline gets the deadline text rather
    // than libcurl's timeout text.
    if (code == CURLE_OPERATION_TIMEDOUT && past(deadline)) return fail("the answer did not come within " + span_text(deadline.span));
    auto done = finish(curl->get(), code, sink.error);
    if (!done) return fail(done.error());
    return std::move(sink.body);
}

Result<void> HttpClient::download(const std::string& url, int fd, const ProgressCallback& on_piece,
                                  std::uint64_t max_bytes, const Deadline& deadline) const {
    auto curl = open_request(url, ca_file_);
    if (!curl) return fail(curl.error());
    FileSink sink{fd, &on_piece, curl->get(), max_bytes, 0, {}};
    // A body announced as larger is refused before any of it is written.
    curl_easy_setopt(curl->get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_bytes));
    // A transfer slower than 512 bytes per second for 60 seconds stops with a timeout; because the
    // deadline is not past then, finish reports libcurl's text.
    curl_easy_setopt(curl->get(), CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
    curl_easy_setopt(curl->get(), CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    limit_time(curl->get(), deadline);
    curl_easy_setopt(curl->get(), CURLOPT_WRITEFUNCTION, write_file);
    curl_easy_setopt(curl->get(), CURLOPT_WRITEDATA, &sink);
    const CURLcode code = curl_easy_perform(curl->get());
    // An announced length beyond the bound gives the same text the FileSink uses when the body
    // only grows past it.
    if (code == CURLE_FILESIZE_EXCEEDED) return fail(larger_than("download", max_bytes));
    if (code == CURLE_OPERATION_TIMEDOUT && past(deadline))
        return fail("the download did not finish within " + span_text(deadline.span));
    return finish(curl->get(), code, sink.error);
}

}  // namespace velmora::update
