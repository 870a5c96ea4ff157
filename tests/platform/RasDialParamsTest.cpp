#include "platform/ppp/RasDialParams.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "RasResultPrint.h"
#include "TempDir.h"
#include "platform/files/FileIo.h"
#include "platform/ppp/RasPhonebook.h"
#include "platform/ppp/RasResults.h"

namespace {

using namespace platform;

class DialParamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RasSetEntryProperties(pbk, "apn", RasEntry{}), RasResult::Success);
    }
    RasResult Save(const std::string& user, const std::string& password) {
        return RasSetEntryDialParams(pbk, {"apn", user, password}, false);
    }
    RasDialParams Load(bool& saved, RasResult& rc) {
        RasDialParams p{"apn", "unset", "unset"};
        rc = RasGetEntryDialParams(pbk, p, saved);
        return p;
    }
    std::string CredFile() const {
        std::string text;
        EXPECT_EQ(ReadWholeFile(cred, text, 1 << 20), ReadStatus::Ok);
        return text;
    }

    // Declaration order matters: pbk is built from dir, and cred from pbk.
    TempDir dir;
    std::string pbk = dir.path() + "/ZR5KAUTL.pbk";
    std::string cred = RasDialParamsPath(pbk);
};

TEST_F(DialParamsTest, OwnerOnlyFileWithThePasswordNeverInTheClear) {
    ASSERT_EQ(Save("user1", "s3cr3t-pass"), RasResult::Success);
    struct stat st {};
    ASSERT_EQ(::stat(cred.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(std::filesystem::path(cred).parent_path(), std::filesystem::path(dir.path()));
    const std::string text = CredFile();
    EXPECT_NE(text.find("user1"), std::string::npos);
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos);
    EXPECT_EQ(CredFile().find("s3cr3t"), std::string::npos);

    bool saved = false;
    RasResult rc = static_cast<RasResult>(-1);  // not answered yet
    RasDialParams p = Load(saved, rc);
    EXPECT_EQ(rc, RasResult::Success);
    EXPECT_TRUE(saved);
    EXPECT_EQ(p.szUserName, "user1");
    EXPECT_EQ(p.szPassword, "s3cr3t-pass");
}

TEST_F(DialParamsTest, NothingSavedReadsEmpty) {
    bool saved = true;
    RasResult rc = static_cast<RasResult>(-1);  // not answered yet
    RasDialParams p = Load(saved, rc);
    EXPECT_EQ(rc, RasResult::Success);
    EXPECT_FALSE(saved);
    EXPECT_EQ(p.szUserName, "");
    EXPECT_EQ(p.szPassword, "");
    RasDialParams other{"none", "", ""};
    EXPECT_EQ(RasGetEntryDialParams(pbk, other, saved), RasResult::CannotFindEntry);
    EXPECT_EQ(RasSetEntryDialParams(pbk, other, false), RasResult::CannotFindEntry);
}

// A file anyone else could have written or read is not trusted: it reads as missing, and the
// next save replaces it with a private one.
TEST_F(DialParamsTest, UntrustedFilesReadAsMissing) {
    struct Tamper {
        const char* what;
        void (*apply)(const std::string& path);
    };
    const Tamper cases[] = {
        {"readable by others", [](const std::string& p) { ::chmod(p.c_str(), 0644); }},
        {"group writable", [](const std::string& p) { ::chmod(p.c_str(), 0620); }},
        {"another owner",
         [](const std::string& p) { ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0); }},
        {"a link",
         [](const std::string& p) {
             std::filesystem::rename(p, p + ".real");
             std::filesystem::create_symlink(p + ".real", p);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(cred);
        ASSERT_EQ(Save("user1", "pw"), RasResult::Success);
        if (std::string(c.what) == "another owner" && ::geteuid() != 0)
            GTEST_FAIL() << "changing the owner needs root";
        c.apply(cred);
        bool saved = true;
        RasResult rc = static_cast<RasResult>(-1);  // not answered yet
        RasDialParams p = Load(saved, rc);
        EXPECT_EQ(rc, RasResult::Success);
        EXPECT_FALSE(saved);
        EXPECT_EQ(p.szUserName, "");
        EXPECT_EQ(p.szPassword, "");

        ASSERT_EQ(Save("user2", "pw2"), RasResult::Success);
        struct stat st {};
        ASSERT_EQ(::lstat(cred.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(st.st_uid, ::geteuid());
        p = Load(saved, rc);
        EXPECT_EQ(p.szUserName, "user2");
        EXPECT_EQ(p.szPassword, "pw2");
    }
}

TEST_F(DialParamsTest, RefusedValues) {
    EXPECT_EQ(Save(std::string(257, 'u'), "pw"), RasResult::InvalidParameter);
    EXPECT_EQ(Save("u", std::string(257, 'p')), RasResult::InvalidParameter);
    EXPECT_EQ(Save("u\n[apn]", "pw"), RasResult::InvalidParameter);
    EXPECT_EQ(Save("u", std::string("p\0w", 3)), RasResult::InvalidParameter);
    EXPECT_FALSE(std::filesystem::exists(cred));
    EXPECT_EQ(Save(std::string(256, 'u'), "p\n=[x]"),
              RasResult::Success);  // any password byte is fine
    bool saved = false;
    RasResult rc = static_cast<RasResult>(-1);  // not answered yet
    EXPECT_EQ(Load(saved, rc).szPassword, "p\n=[x]");
}

TEST_F(DialParamsTest, FollowTheEntryThroughRenameAndDelete) {
    ASSERT_EQ(Save("user1", "pw1"), RasResult::Success);
    ASSERT_EQ(RasRenameEntry(pbk, "apn", "apn2"), RasResult::Success);
    RasDialParams p{"apn2", "", ""};
    bool saved = false;
    ASSERT_EQ(RasGetEntryDialParams(pbk, p, saved), RasResult::Success);
    EXPECT_EQ(p.szPassword, "pw1");
    ASSERT_EQ(RasDeleteEntry(pbk, "apn2"), RasResult::Success);
    EXPECT_EQ(CredFile().find("apn2"), std::string::npos);
    ASSERT_EQ(RasSetEntryProperties(pbk, "apn2", RasEntry{}), RasResult::Success);
    ASSERT_EQ(RasGetEntryDialParams(pbk, p, saved), RasResult::Success);
    EXPECT_FALSE(saved);  // a new entry of the old name does not inherit them
}

}  // namespace
