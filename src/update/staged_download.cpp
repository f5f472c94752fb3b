#include "update/staged_download.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace velmora::update {
namespace {

std::string os_error(const std::string& what) { return what + ": " + std::strerror(errno); }

constexpr std::string_view kRandomPart = "XXXXXX";  // what mkostemp replaces

std::string staged_prefix(const std::filesystem::path& program_file) {
    // Appended piece by piece: GCC 12 mistakes "." + string for an overlapping copy.
    std::string prefix = ".";
    prefix += program_file.filename().string();
    prefix += ".update-";
    return prefix;
}

bool is_staged_name(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + kRandomPart.size() || !name.starts_with(prefix)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// The open file is still the one `path` names: nobody removed or replaced it meanwhile.
bool still_named(int fd, const std::string& path) {
    struct stat open_file {}, named {};
    return ::fstat(fd, &open_file) == 0 && ::lstat(path.c_str(), &named) == 0 && open_file.st_dev == named.st_dev &&
           open_file.st_ino == named.st_ino;
}

}  // namespace

Result<StagedDownload> StagedDownload::create_beside(const std::filesystem::path& program_file) {
    const auto folder = program_file.parent_path();
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string name = (folder / (staged_prefix(program_file) += kRandomPart)).string();
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);  // mode 0600
        if (fd < 0) return fail(os_error("Could not create the download file in " + folder.string()));
        // Held as long as the file is open, so a copy of the program that starts meanwhile leaves it
        // alone (where the file system has no locks, no copy can take it either). Should one have
        // taken it for stale between the two calls, make another.
        if (::flock(fd, LOCK_EX) != 0 || still_named(fd, name)) return StagedDownload(name, fd);
        ::close(fd);
    }
    return fail("Could not create the download file in " + folder.string() + ": it was removed as it was made");
}

void remove_stale_downloads(const std::filesystem::path& program_file) {
    const std::string prefix = staged_prefix(program_file);
    // The error_code forms throughout: the range-for's increment throws when reading the folder fails.
    std::error_code error;
    for (std::filesystem::directory_iterator it(program_file.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (!is_staged_name(name, prefix)) continue;
        const std::string path = entry.path().string();
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;  // not ours to open, or a link
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && still_named(fd, path))
            ::unlink(path.c_str());
        ::close(fd);
    }
}

StagedDownload::StagedDownload(StagedDownload&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), finished_(other.finished_),
      installed_(other.installed_) {
    other.installed_ = true;  // the moved-from object owns nothing to delete
}

StagedDownload::~StagedDownload() {
    if (fd_ >= 0) ::close(fd_);
    if (!installed_) ::unlink(path_.c_str());
}

Result<void> StagedDownload::finish_writing(const std::filesystem::path& program_file) {
    struct stat st {};
    mode_t mode = ::stat(program_file.c_str(), &st) == 0 ? (st.st_mode & 0777) | S_IXUSR : 0755;
    if (::fchmod(fd_, mode) != 0) return fail(os_error("Could not make the update executable"));
    if (::fsync(fd_) != 0) return fail(os_error("Could not write the update to disk"));
    const int reading = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (reading < 0) return fail(os_error("Could not open the update again"));
    // The lock moves to the reading descriptor; a copy of the program starting in between finds the
    // file named as before only if it was left alone.
    ::close(std::exchange(fd_, reading));
    ::flock(fd_, LOCK_EX);  // where the file system has no locks, the name alone tells
    if (!still_named(fd_, path_.string())) return fail("Could not open the update again: it was removed meanwhile");
    finished_ = true;
    return {};
}

Result<void> StagedDownload::install_over(const std::filesystem::path& program_file) {
    if (!finished_)
        if (auto finished = finish_writing(program_file); !finished) return finished;
    ::close(std::exchange(fd_, -1));
    if (::rename(path_.c_str(), program_file.c_str()) != 0)
        return fail(os_error("Could not replace " + program_file.string()));
    installed_ = true;
    return {};
}

}  // namespace velmora::update
