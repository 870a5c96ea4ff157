// The data folder and its files, and the start-up step that creates the folder.
#include <fcntl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <acl/libacl.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "BuildSettings.h"
#include "common/DataPaths.h"
#include "common/SettingsFile.h"
#include "platform/files/DataFolder.h"

namespace {

// Keeps the set-id and sticky bits besides the permissions, since the shared folder's 02770
// includes set-group-id. A path that cannot be read gives 0, which no expected mode equals.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// On failure returns -1 as a gid, which is no valid group, so a missing file cannot pass a
// comparison.
gid_t GroupOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_gid : static_cast<gid_t>(-1);
}

// Drops the slash that ends DataPaths::folder. With the slash, calls such as symlink and open with
// O_CREAT could not create an entry of that name.
std::string Bare(const std::string& folder) {
    return folder.substr(0, folder.size() - 1);
}

TEST(DataPaths, FolderAndFileNames) {
    // The doubled slash checks that trailing slashes are reduced to a single separator.
    const DataPaths p = MakeDataPaths("/var/lib//");
    EXPECT_EQ(p.folder, "/var/lib/Quillon Works/ZR5KA Utility/");
    EXPECT_EQ(p.ini, "/var/lib/Quillon Works/ZR5KA Utility/ZR5KAUTL.ini");
    EXPECT_EQ(p.mdb, "/var/lib/Quillon Works/ZR5KA Utility/ZR5KAUTL.mdb");
    EXPECT_EQ(p.pbk, "/var/lib/Quillon Works/ZR5KA Utility/ZR5KAUTL.pbk");
    EXPECT_EQ(p.dat, "/var/lib/Quillon Works/ZR5KA Utility/ZR5KAUTL.dat");
}

TEST(DataPaths, CommonFolderComesFromTheEnvironment) {
    ::setenv("ZR5KA_COMMON_APPDATA", "/srv/data", 1);
    // The variable is looked up on each call and not remembered: the same function gives the
    // default folder again once it is unset.
    EXPECT_EQ(CurrentDataPaths().folder, "/srv/data/Quillon Works/ZR5KA Utility/");
    ::unsetenv("ZR5KA_COMMON_APPDATA");
    EXPECT_EQ(CurrentDataPaths().folder, "/var/lib/Quillon Works/ZR5KA Utility/");
}

// Gives each test its own common folder and a fixed umask of 022, so that expected modes such as
// 0755 do not depend on who runs them. The mask belongs to the whole process and is therefore put
// back afterwards.
class PrepareDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { oldMask_ = ::umask(022); }
    void TearDown() override { ::umask(oldMask_); }
    TempDir common_;
    mode_t oldMask_ = 0;
};

TEST_F(PrepareDataFolderTest, NewFolderBelongsToTheDiallingGroupAndSoDoItsFiles) {
    const group* dial = ::getgrnam(ZR5KA_BUILD_DIAL_GROUP);
    ASSERT_NE(dial, nullptr) << "no group " ZR5KA_BUILD_DIAL_GROUP " on this machine";
    // Asked of the system, not of the code under test: may this user give a folder to the group?
    const std::string probe = common_.path() + "/probe";
    ASSERT_EQ(::mkdir(probe.c_str(), 0700), 0);
    const bool mayGive = ::chown(probe.c_str(), static_cast<uid_t>(-1), dial->gr_gid) == 0;
    ASSERT_EQ(::rmdir(probe.c_str()), 0);
    if (!mayGive) GTEST_SKIP() << "this user may not give folders to " ZR5KA_BUILD_DIAL_GROUP;
    const DataPaths p = MakeDataPaths(common_.path());
    const DataFolderStatus status = PrepareDataFolder(p);
    ASSERT_EQ(status, DataFolderStatus::Shared);
    EXPECT_EQ(ModeOf(common_.path() + "/Quillon Works"), 0755u);
    EXPECT_EQ(ModeOf(Bare(p.folder)), 02770u);
    EXPECT_EQ(GroupOf(Bare(p.folder)), dial->gr_gid);
    EXPECT_EQ(acl_extended_file(Bare(p.folder).c_str()), 0) << "no everyone entry any more";

    // The files the utility writes there belong to the group and to nobody else.
    CUtilityConfig config;
    ASSERT_TRUE(SaveUtilityConfig(p.ini, config));
    EXPECT_EQ(ModeOf(p.ini), 0660u) << std::oct << ModeOf(p.ini);
    EXPECT_EQ(GroupOf(p.ini), dial->gr_gid);
}

TEST_F(PrepareDataFolderTest, WithoutTheGroupTheFolderIsTheUsersAlone) {
    const DataPaths p = MakeDataPaths(common_.path());
    ASSERT_TRUE(platform::MakeSureDirectoryPathExists(p.folder));
    // An unknown group must not leave the folder as it was created; it is cut down to the user
    // alone.
    EXPECT_EQ(platform::ShareFolder(Bare(p.folder), "no-such-group-zr5ka"),
              platform::FolderShare::Private);
    EXPECT_EQ(ModeOf(Bare(p.folder)), 0700u);
}

TEST_F(PrepareDataFolderTest, AnOlderFolderOpenToEveryoneIsClosed) {
    const DataPaths p = MakeDataPaths(common_.path());
    ASSERT_EQ(::mkdir((common_.path() + "/Quillon Works").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(Bare(p.folder).c_str(), 0700), 0);
    // The mask would reduce a 0777 given to mkdir to 0755, so the open mode needs a separate
    // chmod.
    ASSERT_EQ(::chmod(Bare(p.folder).c_str(), 0777), 0);
    const DataFolderStatus status = PrepareDataFolder(p);
    EXPECT_TRUE(status == DataFolderStatus::Shared || status == DataFolderStatus::Private);
    // Only the bits for others are compared, because the group bits differ between the Shared and
    // Private outcomes allowed above.
    EXPECT_EQ(ModeOf(Bare(p.folder)) & 0007, 0u) << std::oct << ModeOf(Bare(p.folder));
}

TEST_F(PrepareDataFolderTest, AFolderReachedThroughALinkIsRefusedForEveryFile) {
    const std::string elsewhere = common_.path() + "/elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((common_.path() + "/Quillon Works").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), (common_.path() + "/Quillon Works/ZR5KA Utility").c_str()),
              0);
    ::setenv("ZR5KA_COMMON_APPDATA", common_.path().c_str(), 1);
    // The link is noticed here, while the paths are being made. All four file names come back
    // empty, so a later save has nowhere to write even if the caller ignores the refused flag.
    const DataPaths p = CurrentDataPaths();
    ::unsetenv("ZR5KA_COMMON_APPDATA");
    EXPECT_TRUE(p.refused);
    EXPECT_TRUE(p.ini.empty() && p.mdb.empty() && p.pbk.empty() && p.dat.empty());
    EXPECT_EQ(PrepareDataFolder(p), DataFolderStatus::Refused);
    CUtilityConfig config;
    EXPECT_FALSE(SaveUtilityConfig(p.ini, config));
}

TEST_F(PrepareDataFolderTest, ExistingFolderIsNeverChanged) {
    const DataPaths p = MakeDataPaths(common_.path());
    ASSERT_EQ(::mkdir((common_.path() + "/Quillon Works").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(Bare(p.folder).c_str(), 0700), 0);
    // The folder is already closed to others, so it is reported as Ready and its group and mode
    // stay as they are, unlike the 0777 folder above.
    EXPECT_EQ(PrepareDataFolder(p), DataFolderStatus::Ready);
    EXPECT_EQ(ModeOf(Bare(p.folder)), 0700u);
    EXPECT_EQ(acl_extended_file(Bare(p.folder).c_str()), 0) << "ACL entries were added";
    EXPECT_EQ(ModeOf(common_.path() + "/Quillon Works"), 0755u);
}

TEST_F(PrepareDataFolderTest, FileInThePlaceOfTheFolderIsLeftAlone) {
    const DataPaths p = MakeDataPaths(common_.path());
    ASSERT_EQ(::mkdir((common_.path() + "/Quillon Works").c_str(), 0755), 0);
    const int fd = ::open(Bare(p.folder).c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The status is left unchecked; what counts is that the file keeps 0600 and does not receive a
    // folder's mode.
    PrepareDataFolder(p);
    EXPECT_EQ(ModeOf(Bare(p.folder)), 0600u);
}

TEST_F(PrepareDataFolderTest, FolderThatCannotBeCreatedLetsStartUpGoOn) {
    // The common folder is a file, so nothing can be created below it.
    const std::string blocker = common_.path() + "/not-a-folder";
    // A regular file as parent stops root as well, which a folder without write permission would
    // not.
    const int fd = ::open(blocker.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const DataPaths p = MakeDataPaths(blocker);
    EXPECT_EQ(PrepareDataFolder(p), DataFolderStatus::Failed);
    // The next step of start-up reads the settings: defaults, no crash.
    CUtilityConfig config;
    LoadUtilityConfig(p.ini, config);
    EXPECT_EQ(config.AutoStart, 1);
    EXPECT_FALSE(SaveUtilityConfig(p.ini, config));
}

}  // namespace
