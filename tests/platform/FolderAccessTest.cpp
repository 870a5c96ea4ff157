// Granting an account access to a folder, on real files with POSIX ACLs.
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <acl/libacl.h>

#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/files/FolderAccess.h"

namespace {

// The ACL of a kind as text ("user::rwx\ngroup::r-x\n..."), "" when there is none.
std::string AclText(const std::string& path, acl_type_t type) {
    acl_t acl = acl_get_file(path.c_str(), type);
    // A failed read gives a text of its own, so it cannot pass for the empty string that stands
    // for no ACL.
    if (!acl) return "<error>";
    std::string out;
    // A folder without a default ACL yields a valid ACL with zero entries, not an error.
    if (acl_entries(acl) > 0) {
        char* text = acl_to_text(acl, nullptr);
        if (text) out = text;
        acl_free(text);
    }
    acl_free(acl);
    return out;
}

bool Has(const std::string& text, const std::string& entry) {
    // The newlines on both sides force a match on a whole line, and the one put in front lets the
    // first entry match too.
    return ("\n" + text).find("\n" + entry + "\n") != std::string::npos;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    // The mask drops the file type bits. A failed stat gives 0, which fails the checks below
    // because they all expect some bits set.
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class FolderAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = dir_.path() + "/shared";
        ASSERT_EQ(::mkdir(folder_.c_str(), 0700), 0);
        oldMask_ = ::umask(077);  // the strictest a user might have
    }
    // The umask belongs to the whole process, so later tests would inherit 077 without this.
    void TearDown() override { ::umask(oldMask_); }

    TempDir dir_;
    std::string folder_;
    mode_t oldMask_ = 0;
};

TEST_F(FolderAccessTest, EveryoneGetsFullAccessInheritedByNewFilesAndFolders) {
    ASSERT_TRUE(platform::AddFolderAccess(folder_, "Everyone", platform::kGenericAll));
    const std::string access = AclText(folder_, ACL_TYPE_ACCESS);
    EXPECT_TRUE(Has(access, "user::rwx")) << access;
    // Everyone is expressed through the other class, not through a named entry.
    EXPECT_TRUE(Has(access, "other::rwx")) << access;
    const std::string inherited = AclText(folder_, ACL_TYPE_DEFAULT);
    EXPECT_TRUE(Has(inherited, "user::rwx")) << inherited;
    EXPECT_TRUE(Has(inherited, "other::rwx")) << inherited;

    // What is created inside is open to everyone whatever the creator's umask.
    const std::string file = folder_ + "/ZR5KAUTL.ini";
    // Under a default ACL the kernel ignores the umask and limits the inherited entries by the
    // requested mode: 0666 against other::rwx leaves rw, hence 0006 below. With the umask of 077
    // alone the file would end up 0600.
    const int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(ModeOf(file) & 0006, 0006u) << std::oct << ModeOf(file);
    const std::string sub = folder_ + "/sub";
    ASSERT_EQ(::mkdir(sub.c_str(), 0777), 0);
    EXPECT_EQ(ModeOf(sub) & 0007, 0007u) << std::oct << ModeOf(sub);
    EXPECT_TRUE(Has(AclText(sub, ACL_TYPE_DEFAULT), "other::rwx"));
}

TEST_F(FolderAccessTest, NamedUserGetsItsOwnEntryAndOthersStayAsTheyWere) {
    // Needs an account called nobody on the machine, since the name has to resolve. Read access
    // comes out as r-x because a folder cannot be entered without x.
    ASSERT_TRUE(platform::AddFolderAccess(folder_, "nobody", platform::kGenericRead));
    const std::string access = AclText(folder_, ACL_TYPE_ACCESS);
    EXPECT_TRUE(Has(access, "user:nobody:r-x")) << access;
    EXPECT_TRUE(Has(access, "user::rwx")) << access;
    // The folder was made with 0700, so others had nothing before the grant either.
    EXPECT_TRUE(Has(access, "other::---")) << access;
    EXPECT_TRUE(Has(AclText(folder_, ACL_TYPE_DEFAULT), "user:nobody:r-x"));

    // A second grant replaces that entry rather than adding another.
    ASSERT_TRUE(platform::AddFolderAccess(folder_, "nobody", platform::kGenericAll));
    const std::string again = AclText(folder_, ACL_TYPE_ACCESS);
    EXPECT_TRUE(Has(again, "user:nobody:rwx")) << again;
    EXPECT_EQ(again.find("user:nobody:r-x"), std::string::npos) << again;
}

TEST_F(FolderAccessTest, FileGetsTheEntryWithoutInheritance) {
    const std::string file = folder_ + "/plain";
    // Starting from 0600, the other::rwx found below can only come from the grant. Default ACLs
    // exist on folders alone, so a plain file has just its access ACL to change.
    const int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(platform::AddFolderAccess(file, "Everyone", platform::kGenericAll));
    EXPECT_TRUE(Has(AclText(file, ACL_TYPE_ACCESS), "other::rwx"));
}

TEST_F(FolderAccessTest, UnknownAccountOrMissingPathChangesNothing) {
    EXPECT_FALSE(
        platform::AddFolderAccess(folder_, "no-such-account-zr5ka", platform::kGenericAll));
    // A named entry would bring a mask, which shows in the group bits, so even a partial change
    // would disturb 0700.
    EXPECT_EQ(ModeOf(folder_), 0700u);
    EXPECT_EQ(AclText(folder_, ACL_TYPE_DEFAULT), "");
    // The account is one that works elsewhere, which leaves the path as the only cause of failure.
    EXPECT_FALSE(
        platform::AddFolderAccess(folder_ + "/missing", "Everyone", platform::kGenericAll));
}

}  // namespace
