#include "update/staged_download.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temp_folder.hpp"

namespace velmora::update {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

std::size_t entries(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

mode_t mode_of(const std::filesystem::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(StagedDownload, IsPrivateAndGoneUnlessInstalled) {
    TempFolder folder;
    write_file(folder / "velmora", "old");
    {
        auto staged = StagedDownload::create_beside(folder / "velmora");
        ASSERT_TRUE(staged.ok()) << staged.error();
        EXPECT_EQ(staged->path().parent_path(), folder.path());
        EXPECT_EQ(mode_of(staged->path()), 0600u);
        ASSERT_EQ(::write(staged->fd(), "new", 3), 3);
        EXPECT_EQ(entries(folder.path()), 2u);
    }
    EXPECT_EQ(entries(folder.path()), 1u);
    EXPECT_EQ(read_file(folder / "velmora"), "old");
}

TEST(StagedDownload, ReplacesTheProgramFileWithItsPermissions) {
    TempFolder folder;
    write_file(folder / "velmora", "old");
    ::chmod((folder / "velmora").c_str(), 0750);
    auto staged = StagedDownload::create_beside(folder / "velmora");
    ASSERT_TRUE(staged.ok());
    ASSERT_EQ(::write(staged->fd(), "new", 3), 3);
    ASSERT_TRUE(staged->install_over(folder / "velmora").ok());
    EXPECT_EQ(read_file(folder / "velmora"), "new");
    EXPECT_EQ(mode_of(folder / "velmora"), 0750u);
    EXPECT_EQ(entries(folder.path()), 1u);
}

TEST(StagedDownload, SaysWhenTheFolderIsNotThere) {
    TempFolder folder;
    auto staged = StagedDownload::create_beside(folder / "gone" / "velmora");
    ASSERT_FALSE(staged.ok());
    EXPECT_EQ(staged.error(),
              "Could not create the download file in " + (folder / "gone").string() + ": No such file or directory");
}

}  // namespace
}  // namespace velmora::update
