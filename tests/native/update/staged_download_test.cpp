/*
 * Tests StagedDownload, the file that a new program is written into beside the installed one, and
 * remove_stale_downloads. A staged file is created in the program's folder with mode 0600 and
 * written through fd(). finish_writing can then leave it unwritable and executable, so that
 * check_program_starts can run it. install_over then moves it over the program. If it is never
 * installed, the file is gone once the object is destroyed. Two helpers count folder entries and
 * read permission bits to observe these effects.
 */
#include "update/staged_download.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temp_folder.hpp"
#include "update/release_program.hpp"

namespace velmora::update {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// Counts the folder's direct entries, files and subfolders alike, without descending. Used to show
// that no staged file is left behind.
std::size_t entries(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Masking st_mode with 07777 drops the file-type bits, so values like 0600 or 0750 can be compared
// directly.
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
        // While the object lives, the folder holds two entries: the program and its staged file.
        // After the scope ends only the program remains, with its contents untouched.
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
    // The staged file was 0600, but the check below expects the program to keep the 0750 it had
    // before the install.
    ASSERT_TRUE(staged->install_over(folder / "velmora").ok());
    EXPECT_EQ(read_file(folder / "velmora"), "new");
    EXPECT_EQ(mode_of(folder / "velmora"), 0750u);
    EXPECT_EQ(entries(folder.path()), 1u);
}

TEST(StagedDownload, FinishedItIsReadOnlyAndCanBeStartedBeforeItIsInstalled) {
    TempFolder folder;
    write_file(folder / "velmora", "old");
    ::chmod((folder / "velmora").c_str(), 0750);
    auto staged = StagedDownload::create_beside(folder / "velmora");
    ASSERT_TRUE(staged.ok());
    const std::string script = "#!/bin/sh\necho 'velmora 1.3.0 linux-x86_64'\n";
    ASSERT_EQ(::write(staged->fd(), script.data(), script.size()), static_cast<ssize_t>(script.size()));
    ASSERT_TRUE(staged->finish_writing(folder / "velmora").ok());
    // finish_writing gives the staged file the program's mode before it is installed.
    EXPECT_EQ(mode_of(staged->path()), 0750u);
    EXPECT_LT(::write(staged->fd(), "x", 1), 0);  // no writer left, so it can be started
    // Runs the staged script with a five-second limit and expects its output line to match. The
    // program file still holds "old" until install_over.
    const auto started = check_program_starts(staged->path(), "velmora 1.3.0 linux-x86_64", std::chrono::seconds(5));
    EXPECT_TRUE(started.ok()) << started.error();
    EXPECT_EQ(read_file(folder / "velmora"), "old");
    ASSERT_TRUE(staged->install_over(folder / "velmora").ok());
    EXPECT_EQ(read_file(folder / "velmora"), script);
    EXPECT_EQ(entries(folder.path()), 1u);
}

TEST(StagedDownload, SaysWhenTheFolderIsNotThere) {
    TempFolder folder;
    auto staged = StagedDownload::create_beside(folder / "gone" / "velmora");
    ASSERT_FALSE(staged.ok());
    EXPECT_EQ(staged.error(),
              "Could not create the download file in " + (folder / "gone").string() + ": No such file or directory");
}

TEST(StagedDownload, OnlyStaleDownloadsOfThisProgramBesideItAreRemoved) {
    TempFolder folder;
    write_file(folder / "velmora", "old");
    struct Entry {
        const char* name;
        bool removed;
    };
    // A name counts as stale only when it is '.', then the program name, then '.update-', then six
    // letters or digits. Five or seven characters, a hyphen, a missing dot, another name or an
    // empty suffix are all kept.
    const Entry files[] = {
        {".velmora.update-AbC123", true},  {".velmora.update-zzzzzz", true},  {".velmora.update-AbC12", false},
        {".velmora.update-AbC1234", false}, {".velmora.update-AbC-23", false}, {"velmora.update-AbC123", false},
        {".velmora2.update-AbC123", false}, {".other.update-AbC123", false},   {".velmora.update-", false},
    };
    for (const Entry& e : files) write_file(folder / e.name, "partial");
    // A directory, a symlink and a file inside a subfolder, each with a matching name, must also
    // survive the sweep.
    std::filesystem::create_directory(folder / ".velmora.update-DiR123");
    std::filesystem::create_symlink(folder / "velmora", folder / ".velmora.update-LnK123");
    std::filesystem::create_directory(folder / "other");
    write_file(folder / "other" / ".velmora.update-AbC123", "another program's folder");
    // A download in progress, as a second running copy would have it.
    auto running = StagedDownload::create_beside(folder / "velmora");
    ASSERT_TRUE(running.ok());

    remove_stale_downloads(folder / "velmora");

    for (const Entry& e : files) EXPECT_EQ(std::filesystem::exists(folder / e.name), !e.removed) << e.name;
    EXPECT_TRUE(std::filesystem::is_directory(folder / ".velmora.update-DiR123"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / ".velmora.update-LnK123"));
    EXPECT_EQ(read_file(folder / "velmora"), "old");
    EXPECT_TRUE(std::filesystem::exists(folder / "other" / ".velmora.update-AbC123"));
    // A staged file still held by a live StagedDownload is not removed, even though its name is
    // beside the program.
    EXPECT_TRUE(std::filesystem::exists(running->path()));
}

}  // namespace
}  // namespace velmora::update
