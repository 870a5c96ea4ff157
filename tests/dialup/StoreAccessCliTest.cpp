// The data folder's files against other local users and against whatever a hostile user puts
// in the entry store's place, through zr5ka-cli as users run it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ChildProcess.h"
#include "CliProcess.h"
#include "TempDir.h"
#include "BuildSettings.h"
#include "platform/files/FileIo.h"

namespace {

namespace fs = std::filesystem;

// The result of the read is ignored, which is why SetUp asserts that the phonebook and the
// credentials came back non-empty; otherwise later comparisons could pass on two empty strings.
std::string Bytes(const std::string& path) {
    std::string text;
    platform::ReadWholeFile(path, text, 1 << 20);
    return text;
}

// Each test starts with a data folder of its own, holding an entry in slot 1 and one history
// record made by root through the command line program. The phonebook and credentials are read
// once at that point, and the tests compare against those copies after every attempt to disturb
// the store.
class StoreAccessCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Root is needed to switch to another user. A skip in SetUp also keeps the test body from
        // running.
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
        const group* dial = ::getgrnam(ZR5KA_BUILD_DIAL_GROUP);
        ASSERT_NE(dial, nullptr) << "no group " ZR5KA_BUILD_DIAL_GROUP;
        dialGid = dial->gr_gid;
        ASSERT_EQ(::chmod(common.path().c_str(), 0755), 0);  // others may pass, as /var/lib
        ASSERT_EQ(Cli({"entries-reset"}).exitCode, 0);
        // The password is passed as input, ended by a newline, and not among the arguments.
        ASSERT_EQ(Cli({"entry-create", "1", "apn.secret", "alice", "*99***2#"}, "S3cr3tPw\n")
                      .exitCode,
                  0);
        ASSERT_EQ(Cli({"history-add", "apn.secret", "2026/12/01 10:00:00", "60000", "10", "20"})
                      .exitCode,
                  0);
        pbkBefore = Bytes(pbk);
        credBefore = Bytes(cred);
        ASSERT_FALSE(pbkBefore.empty());
        ASSERT_FALSE(credBefore.empty());
    }
    CliResult Cli(const std::vector<std::string>& args, const std::string& input = "",
                  const std::vector<std::string>& as = {}) const {
        return RunCli(common.path(), args, input, as);
    }
    // setpriv to nobody, a member of the dialling group or of no group at all.
    std::vector<std::string> Nobody(bool member) const {
        // The user and primary group are 65534 either way, so only the supplementary groups decide
        // what the program may reach. They have to be set or cleared explicitly, or those of root
        // would remain.
        return {"setpriv", "--reuid=65534", "--regid=65534",
                member ? "--groups=" + std::to_string(dialGid) : "--clear-groups"};
    }
    void ExpectPhonebookAndCredentialsUnchanged() const {
        EXPECT_EQ(Bytes(pbk), pbkBefore);
        EXPECT_EQ(Bytes(cred), credBefore);
    }
    // Matches the beginning of the name alone, so whatever follows "damaged-" may vary from run to
    // run.
    std::vector<std::string> KeptAside() const {
        std::vector<std::string> kept;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind("ZR5KAUTL.dat.damaged-", 0) == 0)
                kept.push_back(e.path().string());
        return kept;
    }

    TempDir common;
    gid_t dialGid = 0;
    // The paths are built from common by their initialisers, which run in order of declaration, so
    // common has to stay declared above them.
    std::string folder = common.path() + "/Quillon Works/ZR5KA Utility";
    std::string store = folder + "/ZR5KAUTL.dat";
    std::string pbk = folder + "/ZR5KAUTL.pbk";
    std::string cred = folder + "/ZR5KAUTL.pbk.0.cred";
    std::string mdb = folder + "/ZR5KAUTL.mdb";
    std::string ini = folder + "/ZR5KAUTL.ini";
    std::string pbkBefore, credBefore;
};

TEST_F(StoreAccessCliTest, OutsideTheDiallingGroupNothingCanBeReadOrReplaced) {
    for (const std::string& file : {store, pbk, cred, mdb}) {
        SCOPED_TRACE(file);
        // The first attempt that succeeds ends the child with its own number. Renaming and
        // deleting depend on write access to the folder and not on the file's mode, so together
        // the three attempts cover the permissions of both.
        const int status = RunInChild(
            [&] {
                const int fd = ::open(file.c_str(), O_RDONLY);
                if (fd >= 0) return 1;
                if (::rename(file.c_str(), (file + ".mine").c_str()) == 0) return 2;
                if (::unlink(file.c_str()) == 0) return 3;
                return 0;
            },
            true);
        EXPECT_EQ(status, 0) << "1: read, 2: renamed, 3: deleted by an outsider";
    }
    const CliResult listing = Cli({"entries"}, "", Nobody(false));
    // Judged by the output alone; the exit code of a refused listing is not part of this check.
    EXPECT_FALSE(HasLine(listing, "slot1=apn.secret")) << listing.out;
    const CliResult history = Cli({"history"}, "", Nobody(false));
    EXPECT_EQ(history.out.find("apn.secret"), std::string::npos) << history.out;
    ExpectPhonebookAndCredentialsUnchanged();
}

// The most likely first-run mistake: the commands fail (not ten empty slots and result=0) and
// say what is wrong and what to do, for listing and for changing alike.
TEST_F(StoreAccessCliTest, AnOutsiderIsToldToJoinTheDiallingGroup) {
    const std::string mend = std::string("sudo adduser nobody ") + ZR5KA_BUILD_DIAL_GROUP;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"entries"}, {"entry-show", "apn.secret"},
          {"entry-delete", "apn.secret"}}) {
        SCOPED_TRACE(args[0]);
        const CliResult run = Cli(args, "", Nobody(false));
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_TRUE(HasLine(run, "result=951")) << run.out;
        EXPECT_NE(run.out.find("reason=the data folder " + folder + "/ is shared only with the group"),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find(mend + ") and log in again"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("slot0="), std::string::npos) << run.out;
    }
    ExpectPhonebookAndCredentialsUnchanged();
    // A member is not told so.
    EXPECT_EQ(Cli({"entries"}, "", Nobody(true)).out.find("adduser"), std::string::npos);
}

TEST_F(StoreAccessCliTest, AMemberOfTheDiallingGroupSharesEverything) {
    EXPECT_TRUE(HasLine(Cli({"entries"}, "", Nobody(true)), "slot1=apn.secret"));
    const CliResult create =
        Cli({"entry-create", "2", "apn.member", "bob", "*99***3#"}, "pw\n", Nobody(true));
    EXPECT_EQ(create.exitCode, 0) << create.out;
    EXPECT_EQ(Cli({"history-add", "apn.member", "2026/12/02 10:00:00", "1000", "1", "2"}, "",
                  Nobody(true))
                  .exitCode,
              0);
    EXPECT_TRUE(HasLine(Cli({"entries"}), "slot2=apn.member"));  // and root sees it too
    EXPECT_NE(Cli({"history"}).out.find("apn.member"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(store.c_str(), &st), 0);
    // Checked after a member has saved. A store left with the member's own primary group, 65534,
    // or with a narrower mode would shut out the rest of the dialling group.
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(st.st_gid, dialGid);
}

// Each case puts something unusable in the store's place, then expects the next command to report
// it, to move it aside under another name, and to leave the phonebook and credentials byte for
// byte as they were.
TEST_F(StoreAccessCliTest, AHostileStoreIsKeptAsideAndNothingElseChanges) {
    const std::string target = common.path() + "/target";
    std::ofstream(target) << "someone else's file";
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    // A good store is 10 records of 771 bytes, 7710 in all. The "random" case has the right length
    // and wrong contents, "short" keeps 3 * 771 = 2313 bytes, and "100 MB" extends the file by
    // truncate, which writes no data and so costs little disk space.
    const Case cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(store.c_str(), 0666), 0); }},
        {"folder", [&] { ASSERT_EQ(::mkdir(store.c_str(), 0777), 0); }},
        {"link", [&] { ASSERT_EQ(::symlink(target.c_str(), store.c_str()), 0); }},
        {"/dev/zero", [&] { ASSERT_EQ(::symlink("/dev/zero", store.c_str()), 0); }},
        {"random", [&] { std::ofstream(store) << std::string(7710, '\x77'); }},
        {"short", [&] { ASSERT_EQ(::truncate(store.c_str(), 3 * 771), 0); }},
        {"100 MB", [&] { ASSERT_EQ(::truncate(store.c_str(), 100 << 20), 0); }},
    };
    const std::string good = Bytes(store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(store);
        std::ofstream(store) << good;
        fs::remove(store);
        // These two cases resize an existing file and need the good store back first. The others
        // create the path themselves, and mkfifo, mkdir and symlink fail when the name is already
        // taken.
        if (std::string(c.what) == "short" || std::string(c.what) == "100 MB")
            std::ofstream(store) << good;
        c.plant();
        const CliResult listing = Cli({"entries"});
        EXPECT_NE(listing.out.find("reason=the entry store"), std::string::npos) << listing.out;
        EXPECT_NE(listing.out.find("was damaged"), std::string::npos) << listing.out;
        // Exactly one, and an ASSERT because the first element is used below.
        ASSERT_EQ(KeptAside().size(), 1u);
        ExpectPhonebookAndCredentialsUnchanged();
        // And the next command, with no store now, removes nothing either.
        Cli({"entries"});
        ExpectPhonebookAndCredentialsUnchanged();
        // The item kept aside may be a folder, hence remove_all; given a symbolic link it deletes
        // the link and not its target. Without this clearing the next case would count two items.
        fs::remove_all(KeptAside()[0]);
        fs::remove(store);
        std::ofstream(store) << good;
    }
    // In the link case the link itself has to be moved; a write through it would have changed this
    // file.
    EXPECT_EQ(Bytes(target), "someone else's file");
}

// A member of the group can normally save, as the test above shows. Here he cannot read the store,
// and saving a new one would lose the entries he could not see, so the command has to give result
// 951 and leave everything in place.
TEST_F(StoreAccessCliTest, AStoreAnotherUserMayNotReadIsNeverRenamedOver) {
    const std::string good = Bytes(store);
    ASSERT_EQ(::chmod(store.c_str(), 0), 0);
    const CliResult create =
        Cli({"entry-create", "5", "apn.five", "eve", "*99***6#"}, "pw\n", Nobody(true));
    EXPECT_EQ(create.exitCode, 1) << create.out;
    EXPECT_TRUE(HasLine(create, "result=951")) << create.out;
    EXPECT_NE(create.out.find("cannot be read by this user"), std::string::npos) << create.out;
    struct stat st {};
    ASSERT_EQ(::stat(store.c_str(), &st), 0);
    // A replacement written by the member would belong to user 65534, so the owner and the mode of
    // 0 show that this is still the same file.
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0u);
    EXPECT_EQ(Bytes(store), good);
    ExpectPhonebookAndCredentialsUnchanged();
    EXPECT_TRUE(KeptAside().empty());
}

}  // namespace
