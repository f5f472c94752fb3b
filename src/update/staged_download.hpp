#pragma once
// The file a release is downloaded into before its signature is checked: created beside the
// program file (same file system, so the install is one atomic rename) as ".<program>.update-XXXXXX",
// readable and writable by this user only, never executable, locked while it is open, and deleted
// unless it was installed.
#include <filesystem>

#include "common/result.hpp"

namespace velmora::update {

class StagedDownload {
public:
    static Result<StagedDownload> create_beside(const std::filesystem::path& program_file);

    StagedDownload(StagedDownload&& other) noexcept;
    StagedDownload& operator=(StagedDownload&&) = delete;
    ~StagedDownload();

    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }

    // Once the download is verified: gives the file the program file's permissions, puts it on disk
    // and leaves it open for reading only (a file open for writing cannot be started), still locked.
    Result<void> finish_writing(const std::filesystem::path& program_file);
    // Renames the file, finished first if it is not yet, over the program file.
    Result<void> install_over(const std::filesystem::path& program_file);

private:
    StagedDownload(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::filesystem::path path_;
    int fd_ = -1;
    bool finished_ = false;
    bool installed_ = false;
};

// Deletes the staged downloads a run that ended mid-download left beside `program_file` (the
// window closed, the process killed): only files named as this program's downloads, only when no
// running copy holds their lock.
void remove_stale_downloads(const std::filesystem::path& program_file);

}  // namespace velmora::update
