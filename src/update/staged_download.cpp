#include "update/staged_download.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace velmora::update {
namespace {

std::string os_error(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

Result<StagedDownload> StagedDownload::create_beside(const std::filesystem::path& program_file) {
    auto folder = program_file.parent_path();
    std::string leaf = ".";
    leaf += program_file.filename().string();
    leaf += ".update-XXXXXX";
    std::string name = (folder / leaf).string();
    int fd = ::mkostemp(name.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return fail(os_error("Could not create the download file in " + folder.string()));
    return StagedDownload(name, fd);
}

StagedDownload::StagedDownload(StagedDownload&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), installed_(other.installed_) {
    other.installed_ = true;  // the moved-from object owns nothing to delete
}

StagedDownload::~StagedDownload() {
    if (fd_ >= 0) ::close(fd_);
    if (!installed_) ::unlink(path_.c_str());
}

Result<void> StagedDownload::install_over(const std::filesystem::path& program_file) {
    struct stat st {};
    mode_t mode = ::stat(program_file.c_str(), &st) == 0 ? (st.st_mode & 0777) | S_IXUSR : 0755;
    if (::fchmod(fd_, mode) != 0) return fail(os_error("Could not make the update executable"));
    if (::fsync(fd_) != 0) return fail(os_error("Could not write the update to disk"));
    ::close(std::exchange(fd_, -1));
    if (::rename(path_.c_str(), program_file.c_str()) != 0)
        return fail(os_error("Could not replace " + program_file.string()));
    installed_ = true;
    return {};
}

}  // namespace velmora::update
