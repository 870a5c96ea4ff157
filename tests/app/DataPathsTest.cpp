// The data folder and its files, and the start-up step that creates the folder.
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <acl/libacl.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "app/DataPaths.h"
#include "app/SettingsFile.h"

namespace {

// The mask drops the file type but keeps the set-id and sticky bits. A path that cannot be read
// gives 0, which none of the modes expected below equals.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The folder path ends in a slash, which would not name a plain file standing in the folder's
// place. The path must not be empty.
std::string Bare(const std::string& folder) {
    return folder.substr(0, folder.size() - 1);
}

TEST(DataPaths, FolderAndFileNames) {
    // Two slashes at the end of the common folder still give a single separator.
    const DataPaths p = MakeDataPaths("/var/lib//");
    EXPECT_EQ(p.folder, "/var/lib/Quillon Works/ZR5KA Utility/");
    EXPECT_EQ(p.ini, "/var/lib/Quillon Works/ZR5KA Utility/ZR5KAUTL.ini");
    EXPECT_EQ(p.mdb, "/var/lib/Quillon Works/ZR5KA Utility/ZR5KAUTL.mdb");
    EXPECT_EQ(p.pbk, "/var/lib/Quillon Works/ZR5KA Utility/ZR5KAUTL.pbk");
    EXPECT_EQ(p.dat, "/var/lib/Quillon Works/ZR5KA Utility/ZR5KAUTL.dat");
}

TEST(DataPaths, CommonFolderComesFromTheEnvironment) {
    ::setenv("ZR5KA_COMMON_APPDATA", "/srv/data", 1);
    // The variable is read again on each call: the same process gets /var/lib once it is unset.
    EXPECT_EQ(CurrentDataPaths().folder, "/srv/data/Quillon Works/ZR5KA Utility/");
    ::unsetenv("ZR5KA_COMMON_APPDATA");
    EXPECT_EQ(CurrentDataPaths().folder, "/var/lib/Quillon Works/ZR5KA Utility/");
}

// Fixes the umask at 022 so that the modes do not depend on who runs the tests. The umask belongs
// to the whole process, so it is put back afterwards.
class PrepareDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { oldMask_ = ::umask(022); }
    void TearDown() override { ::umask(oldMask_); }
    TempDir common_;
    mode_t oldMask_ = 0;
};

TEST_F(PrepareDataFolderTest, NewFolderIsSharedWithEveryoneAndSoAreItsFiles) {
    const DataPaths p = MakeDataPaths(common_.path());
    ASSERT_TRUE(PrepareDataFolder(p));
    // Under umask 022 a plain mkdir with 0777 would give 0755, so 0777 shows that the umask did
    // not decide. Bits above 0777 are left open.
    EXPECT_EQ(ModeOf(common_.path() + "/Quillon Works") & 0777, 0777u);
    EXPECT_EQ(ModeOf(Bare(p.folder)) & 0777, 0777u);
    // The default ACL is what new files in the folder inherit; on Linux it takes the place of the
    // umask when they are created.
    acl_t inherited = acl_get_file(Bare(p.folder).c_str(), ACL_TYPE_DEFAULT);
    ASSERT_NE(inherited, nullptr);
    EXPECT_GT(acl_entries(inherited), 0) << "no inheritable entry";
    acl_free(inherited);

    // A file made there by the usual means is readable and writable by every user.
    const int fd = ::open(p.dat.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Without the inherited entries, 0666 under umask 022 would come out as 0644 and other users
    // could not write.
    EXPECT_EQ(ModeOf(p.dat) & 0666, 0666u) << std::oct << ModeOf(p.dat);
    CUtilityConfig config;
    ASSERT_TRUE(SaveUtilityConfig(p.ini, config));
    // The settings file goes through its own writer, so its mode is checked separately.
    EXPECT_EQ(ModeOf(p.ini) & 0666, 0666u) << std::oct << ModeOf(p.ini);
}

TEST_F(PrepareDataFolderTest, ExistingFolderIsNeverChanged) {
    const DataPaths p = MakeDataPaths(common_.path());
    // Both modes pass umask 022 unchanged and differ from the 0777 of a new folder, so any
    // widening would show.
    ASSERT_EQ(::mkdir((common_.path() + "/Quillon Works").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(Bare(p.folder).c_str(), 0700), 0);
    PrepareDataFolder(p);
    EXPECT_EQ(ModeOf(Bare(p.folder)), 0700u);
    // 0 means that the folder has no ACL beyond its mode bits; an error would give -1 and fail as
    // well.
    EXPECT_EQ(acl_extended_file(Bare(p.folder).c_str()), 0) << "ACL entries were added";
    EXPECT_EQ(ModeOf(common_.path() + "/Quillon Works"), 0755u);
}

TEST_F(PrepareDataFolderTest, FileInThePlaceOfTheFolderIsLeftAlone) {
    const DataPaths p = MakeDataPaths(common_.path());
    ASSERT_EQ(::mkdir((common_.path() + "/Quillon Works").c_str(), 0755), 0);
    const int fd = ::open(Bare(p.folder).c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    PrepareDataFolder(p);
    // Had the file been replaced by a folder or removed, the mode would no longer be 0600.
    EXPECT_EQ(ModeOf(Bare(p.folder)), 0600u);
}

TEST_F(PrepareDataFolderTest, FolderThatCannotBeCreatedLetsStartUpGoOn) {
    // The common folder is a file, so nothing can be created below it.
    const std::string blocker = common_.path() + "/not-a-folder";
    const int fd = ::open(blocker.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const DataPaths p = MakeDataPaths(blocker);
    EXPECT_FALSE(PrepareDataFolder(p));
    // The next step of start-up reads the settings: defaults, no crash.
    CUtilityConfig config;
    // The ini path lies below a plain file and cannot be opened, so AutoStart must come out as its
    // default of 1.
    LoadUtilityConfig(p.ini, config);
    EXPECT_EQ(config.AutoStart, 1);
    // Saving to the same path must report the failure through its result.
    EXPECT_FALSE(SaveUtilityConfig(p.ini, config));
}

}  // namespace
