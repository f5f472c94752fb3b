#pragma once
// HTTPS requests of the updater, through libcurl. Only https:// is ever spoken, redirects included.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/result.hpp"
#include "update/deadline.hpp"

namespace velmora::update {

// Called for every received piece: its size and the announced total, when the server sent one.
using ProgressCallback = std::function<void(std::size_t piece, std::optional<std::uint64_t> total)>;

class HttpClient {
public:
    // `ca_file`: trust only this certificate bundle instead of the system's.
    explicit HttpClient(std::optional<std::string> ca_file = std::nullopt);

    // The body of a 200 answer, at most `max_bytes` long, complete by `deadline` ("the answer did
    // not come within <its span>" otherwise). The failure text is the cause alone.
    Result<std::string> get_text(const std::string& url, std::size_t max_bytes, const Deadline& deadline) const;
    // Writes the body of a 200 answer to `fd`; one announced or grown past `max_bytes` is refused
    // with "the download is larger than <max_bytes> bytes", before more than that is written, and one
    // not complete by `deadline` with "the download did not finish within <its span>".
    Result<void> download(const std::string& url, int fd, const ProgressCallback& on_piece, std::uint64_t max_bytes,
                          const Deadline& deadline) const;

private:
    std::optional<std::string> ca_file_;
};

bool is_https_url(const std::string& url);

}  // namespace velmora::update
