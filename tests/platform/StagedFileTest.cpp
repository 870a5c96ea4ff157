#include "platform/files/StagedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileIo.h"

namespace {

using platform::StagedFile;

// Reads at most 1 MiB. A failed read is not reported here, so a caller notices it only by text
// that does not match.
std::string Read(const std::string& path) {
    std::string text;
    platform::ReadWholeFile(path, text, 1 << 20);
    return text;
}

// lstat looks at a link itself, not its target. The mask drops the file type bits; 0 also stands
// for a path that cannot be read.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(StagedFile, TheOldFileStaysUntilCommit) {
    TempDir dir;
    const std::string path = dir.path() + "/data";
    std::ofstream(path) << "old";
    StagedFile file;
    ASSERT_TRUE(file.Stage(path, "new", 0600, StagedFile::Mode::KeepExisting));
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Read(file.TemporaryPath()), "new");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Read(path), "new");
    // One entry means that the temporary file no longer lies beside the committed one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(StagedFile, AnUncommittedFileIsRemoved) {
    TempDir dir;
    const std::string path = dir.path() + "/data";
    {
        StagedFile file;
        ASSERT_TRUE(file.Stage(path, "new", 0600, StagedFile::Mode::KeepExisting));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(StagedFile, KeepExistingCarriesModeAndAttributesExactlyDoesNot) {
    TempDir dir;
    const std::string path = dir.path() + "/data";
    std::ofstream(path) << "old";
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(platform::SetFileAttributesOf(path, platform::kFileAttributeHidden));
    StagedFile keep;
    // 0640 lies within the requested 0660, so the old, narrower mode wins.
    ASSERT_TRUE(keep.Stage(path, "1", 0660, StagedFile::Mode::KeepExisting));
    ASSERT_TRUE(keep.Commit());
    EXPECT_EQ(ModeOf(path), 0640u);
    // Never wider than asked: an older file open to everyone is narrowed.
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    StagedFile narrow;
    ASSERT_TRUE(narrow.Stage(path, "1", 0660, StagedFile::Mode::KeepExisting));
    ASSERT_TRUE(narrow.Commit());
    EXPECT_EQ(ModeOf(path), 0660u);
    std::uint32_t attributes = 0;
    ASSERT_TRUE(platform::GetFileAttributesOf(path, attributes));
    // The hidden attribute was set before the first commit, so it has been carried over two
    // replacements.
    EXPECT_EQ(attributes, platform::kFileAttributeHidden);

    StagedFile exact;
    ASSERT_TRUE(exact.Stage(path, "2", 0600, StagedFile::Mode::Exactly));
    ASSERT_TRUE(exact.Commit());
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_FALSE(platform::GetFileAttributesOf(path, attributes));
}

TEST(StagedFile, WhatCannotBeReplaced) {
    TempDir dir;
    const std::string folder = dir.path() + "/folder";
    std::filesystem::create_directory(folder);
    StagedFile file;
    EXPECT_FALSE(file.Stage(folder, "x", 0600, StagedFile::Mode::KeepExisting));
    const std::string target = dir.path() + "/target", link = dir.path() + "/link";
    std::ofstream(target) << "target";
    std::filesystem::create_symlink(target, link);
    EXPECT_FALSE(file.Stage(link, "x", 0600, StagedFile::Mode::KeepExisting));
    // A private file replaces a planted link itself, never what it points to.
    ASSERT_TRUE(file.Stage(link, "private", 0600, StagedFile::Mode::Exactly));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Read(target), "target");
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Read(link), "private");
    std::ofstream(dir.path() + "/file") << "x";
    // A regular file stands where a folder is needed, so nothing can be staged, and the Commit
    // after it has nothing to put in place.
    EXPECT_FALSE(file.Stage(dir.path() + "/file/below", "x", 0600, StagedFile::Mode::Exactly));
    EXPECT_FALSE(file.Commit());
}

}  // namespace
