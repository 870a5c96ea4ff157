// zr5ka-cli's entry commands, run as a user runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CliProcess.h"
#include "TempDir.h"
#include "dialup/OperatorSettings.h"
#include "platform/DeviceTestFiles.h"

namespace {

// Runs zr5ka-cli as a process of its own for each command and judges it by its exit code and the
// key=value lines it prints. The commands of one test share a temporary data folder, so what one
// Run stores is there for the next, while a second folder holds the device files. Tests that need
// a known start call entries-reset, which puts the operator default in slot 0. Exit code 0 is
// success, 1 a failed command with its result number, and 2 wrong usage.
struct CliRun {
    int exitCode = -1;
    std::string out;
};

class CliEntriesTest : public ::testing::Test {
protected:
    // Runs zr5ka-cli with args on a data folder of its own, input on standard input.
    CliRun Run(const std::vector<std::string>& args, const std::string& input = "") const {
        // The environment variable points the program at the test's own device folder, so a test
        // decides which card it finds. Passwords go in through input, not through args.
        const CliResult r = RunCli(dir.path(), args, input, {}, {"ZR5KA_DEVICE_DIR=" + devices});
        return {r.exitCode, r.out};
    }
    // Matches a whole line: the added line break lets the first line match too. "slot3=" is thus
    // found only when slot 3 is empty, not in "slot3=apn2.example.jp".
    static bool Has(const CliRun& r, const std::string& line) {
        return ("\n" + r.out).find("\n" + line + "\n") != std::string::npos;
    }
    // Joins the bytes of every regular file below the data folder, so a search for a password
    // covers whatever files the program wrote there.
    std::string AllDataBytes() const {
        std::string all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
            if (!e.is_regular_file()) continue;
            std::ifstream f(e.path(), std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(f), {});
        }
        return all;
    }

    TempDir dir;
    TempDir deviceDir;
    // Initialised from deviceDir, so it must stay declared after it.
    std::string devices = deviceDir.path();
};

TEST_F(CliEntriesTest, ResetCreateShowRenameDelete) {
    CliRun r = Run({"entries-reset"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(Has(r, "result=0"));
    r = Run({"entries"});
    EXPECT_TRUE(Has(r, std::string("slot0=") + ZR5KA_OPERATOR_DEFAULT_APN)) << r.out;
    EXPECT_TRUE(Has(r, "slot9=")) << r.out;

    // Slot 3 goes with context 4, hence the dial string ending in 4#.
    r = Run({"entry-create", "3", "apn.example.jp", "bob", "*99***4#"}, "pw-Secret-1\n");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    r = Run({"entry-show", "apn.example.jp"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Has(r, "user=bob")) << r.out;
    EXPECT_TRUE(Has(r, "phone=*99***4#")) << r.out;
    EXPECT_TRUE(Has(r, "password=set")) << r.out;
    EXPECT_EQ(r.out.find("pw-Secret-1"), std::string::npos);
    EXPECT_EQ(AllDataBytes().find("pw-Secret-1"), std::string::npos) << "password in the clear";

    // An empty input line stores an empty password, so entry-show changes from "set" to "empty".
    r = Run({"entry-credentials", "apn.example.jp", "alice"}, "\n");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    r = Run({"entry-show", "apn.example.jp"});
    EXPECT_TRUE(Has(r, "user=alice")) << r.out;
    EXPECT_TRUE(Has(r, "password=empty")) << r.out;

    EXPECT_EQ(Run({"entry-rename", "apn.example.jp", "apn2.example.jp"}).exitCode, 0);
    EXPECT_EQ(Run({"entry-repair", "apn2.example.jp", "3"}).exitCode, 0);
    r = Run({"entries"});
    // Renaming keeps the entry in its slot.
    EXPECT_TRUE(Has(r, "slot3=apn2.example.jp")) << r.out;
    EXPECT_EQ(Run({"entry-delete", "apn2.example.jp"}).exitCode, 0);
    r = Run({"entries"});
    EXPECT_TRUE(Has(r, "slot3=")) << r.out;
}

// The reset puts the factory entry back as it came, also a dial string changed in the
// phonebook behind the utility's back.
TEST_F(CliEntriesTest, ResetRestoresTheFactoryEntrysDialString) {
    ASSERT_EQ(Run({"entries-reset"}).exitCode, 0);
    const std::string pbk = dir.path() + "/Quillon Works/ZR5KA Utility/ZR5KAUTL.pbk";
    std::string book;
    {
        std::ifstream in(pbk, std::ios::binary);
        book.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string factory = "\nPhoneNumber=*99***1#\r\n";
    const std::size_t at = book.find(factory);
    ASSERT_NE(at, std::string::npos) << book;
    book.replace(at, factory.size(), "\nPhoneNumber=*99***7#\r\n");
    { std::ofstream(pbk, std::ios::binary | std::ios::trunc) << book; }
    CliRun r = Run({"entry-show", ZR5KA_OPERATOR_DEFAULT_APN});
    ASSERT_TRUE(Has(r, "phone=*99***7#")) << r.out;

    r = Run({"entries-reset"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    r = Run({"entry-show", ZR5KA_OPERATOR_DEFAULT_APN});
    EXPECT_TRUE(Has(r, "phone=*99***1#")) << r.out;
}

TEST_F(CliEntriesTest, FailuresEndWithTheirResultAndExit1) {
    ASSERT_EQ(Run({"entries-reset"}).exitCode, 0);
    // Slot 1 is free, so the 183 comes from the name, which slot 0 already uses.
    CliRun r = Run({"entry-create", "1", ZR5KA_OPERATOR_DEFAULT_APN, "u", "p"}, "pw\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r, "result=183")) << r.out;
    r = Run({"entry-create", "1", "bad_name", "u", "p"}, "pw\n");
    EXPECT_TRUE(Has(r, "result=123")) << r.out;
    r = Run({"entry-delete", "none.example"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r, "result=623")) << r.out;
    r = Run({"modems"});
    // Both outcomes are accepted, but the selected= line has to be printed either way.
    EXPECT_TRUE(Has(r, "result=907") || Has(r, "result=0")) << r.out;
    EXPECT_NE(r.out.find("selected="), std::string::npos);
}

TEST_F(CliEntriesTest, ModemsListsTheVirtualCardAndChoosesIt) {
    TestPty port;
    WriteDeviceFile(devices, "card.device", TestCardDevice(port.path(), "1"));
    CliRun r = Run({"modems"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // Only the end of the line is compared, which leaves the key in front of the "=" open.
    EXPECT_NE(r.out.find("=VOLANTE ZR5KA Modem\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(".port=" + port.path() + "\n"), std::string::npos) << r.out;
    EXPECT_TRUE(Has(r, "selected=VOLANTE ZR5KA Modem")) << r.out;
    EXPECT_TRUE(Has(r, "result=0")) << r.out;
}

// A failing entry command says why in words beside its result; a name that does not exist is
// a failure for every command that names one.
TEST_F(CliEntriesTest, FailuresGiveTheirReasonInWords) {
    ASSERT_EQ(Run({"entries-reset"}).exitCode, 0);
    struct Case {
        std::vector<std::string> args;
        const char* result;
        const char* reason;
    };
    // The expected strings are complete output lines, as Has() needs them. The name of 101
    // characters is one over the limit of 100.
    const Case cases[] = {
        {{"entry-show", "none.example"}, "result=623", "reason=no entry of that name"},
        {{"entry-delete", "none.example"}, "result=623", "reason=no entry of that name"},
        {{"entry-rename", "none.example", "new.example"},
         "result=623",
         "reason=no entry of that name"},
        {{"entry-credentials", "none.example", "u"}, "result=623", "reason=no entry of that name"},
        {{"entry-repair", "none.example"}, "result=623", "reason=no entry of that name"},
        {{"entry-create", "1", ZR5KA_OPERATOR_DEFAULT_APN, "u", "p"},
         "result=183",
         "reason=an entry of that name exists"},
        {{"entry-create", "1", "bad_name", "u", "p"},
         "result=123",
         "reason=the name is not allowed: only letters, digits, '-' and '.', neither first nor "
         "last"},
        {{"entry-create", "1", std::string(101, 'a'), "u", "p"},
         "result=904",
         "reason=the name is longer than 100 bytes"},
        {{"entry-create", "1", "nl.example", "a\nb", "p"},
         "result=87",
         "reason=a value cannot be stored (a line break or a NUL, or longer than 256 bytes)"},
    };
    // None of these commands may change the stored entries, so the cases share a single reset; all
    // get a password line, whether they read it or not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const CliRun r = Run(c.args, "pw\n");
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_TRUE(Has(r, c.result)) << r.out;
        EXPECT_TRUE(Has(r, c.reason)) << r.out;
    }
    // Four of the cases tried to create an entry in slot 1, and it must still be empty.
    const CliRun r = Run({"entries"});
    EXPECT_TRUE(Has(r, std::string("slot0=") + ZR5KA_OPERATOR_DEFAULT_APN)) << r.out;
    EXPECT_TRUE(Has(r, "slot1=")) << r.out;
}

// A slot that holds an entry is not taken over unless asked for with --replace; then the old
// entry is gone from the phonebook as well.
TEST_F(CliEntriesTest, CreatingInAnOccupiedSlotNeedsReplace) {
    ASSERT_EQ(Run({"entries-reset"}).exitCode, 0);
    // The name is new, so this 183 is about the occupied slot, in contrast to the duplicate name
    // tested above.
    CliRun r = Run({"entry-create", "0", "other.example", "u", "*99***1#"}, "pw\n");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_TRUE(Has(r, "result=183")) << r.out;
    EXPECT_TRUE(Has(r, std::string("reason=slot 0 holds ") + ZR5KA_OPERATOR_DEFAULT_APN +
                           "; --replace replaces it"))
        << r.out;
    r = Run({"entries"});
    EXPECT_TRUE(Has(r, std::string("slot0=") + ZR5KA_OPERATOR_DEFAULT_APN)) << r.out;

    r = Run({"entry-create", "--replace", "0", "other.example", "u", "*99***1#"}, "pw\n");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    r = Run({"entries"});
    EXPECT_TRUE(Has(r, "slot0=other.example")) << r.out;
    // Looking the old entry up by name shows that it is gone altogether and not merely out of its
    // slot.
    r = Run({"entry-show", ZR5KA_OPERATOR_DEFAULT_APN});
    EXPECT_TRUE(Has(r, "result=623")) << r.out;
    // A name the slot cannot take leaves the old entry as it was.
    r = Run({"entry-create", "--replace", "0", "bad_name", "u", "*99***1#"}, "pw\n");
    EXPECT_TRUE(Has(r, "result=123")) << r.out;
    // The refusal must come before the old entry is removed; otherwise slot 0 would have lost
    // other.example.
    r = Run({"entry-show", "other.example"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(Has(r, "user=u")) << r.out;
}

// User names and passwords are stored exactly as given: quotes, "=", non-ASCII and 255 bytes.
TEST_F(CliEntriesTest, CredentialsAreStoredAsGiven) {
    // The values test quoting, the "=" that also separates keys in the output, bytes outside
    // ASCII, a length just within the 256-byte limit, and blanks at both ends.
    const std::string users[] = {"a\"b'c", "x=y;z", "\xE3\x83\xA6\xE3\x83\xBC\xE3\x82\xB6",
                                 std::string(255, 'u'), " lead and trail "};
    int slot = 1;
    for (const std::string& user : users) {
        SCOPED_TRACE(user);
        const std::string name = "c" + std::to_string(slot) + ".example";
        // The password carries quotes, "=" and a trailing blank, but the output only tells whether
        // one is set, so its exact bytes are not compared here.
        CliRun r = Run({"entry-create", std::to_string(slot), name, user, "*99***2#"},
                       "p\"w'=\xC3\xA9 \n");
        ASSERT_EQ(r.exitCode, 0) << r.out;
        r = Run({"entry-show", name});
        // As whole lines are compared, a trimmed blank or an altered quote would fail.
        EXPECT_TRUE(Has(r, "user=" + user)) << r.out;
        EXPECT_TRUE(Has(r, "password=set")) << r.out;
        ++slot;
    }
    const CliRun r = Run({"entries"});
    // After five users slot is 6, so this checks slots 1 to 5 and shows that no later create
    // disturbed an earlier one.
    for (int k = 1; k < slot; ++k)
        EXPECT_TRUE(Has(r, "slot" + std::to_string(k) + "=c" + std::to_string(k) + ".example"))
            << r.out;
}

TEST_F(CliEntriesTest, UsageErrorsExit2) {
    // Slots run from 0 to 9, so 10 is the first number out of range; it counts as wrong usage and
    // not as a failed command.
    EXPECT_EQ(Run({"entry-create", "10", "a", "b", "c"}).exitCode, 2);
    EXPECT_EQ(Run({"entry-create", "x", "a", "b", "c"}).exitCode, 2);
    EXPECT_EQ(Run({"entry-show"}).exitCode, 2);
    // The second argument of entry-repair is a slot number, which "b" is not.
    EXPECT_EQ(Run({"entry-repair", "a", "b"}).exitCode, 2);
    EXPECT_EQ(Run({"entries", "extra"}).exitCode, 2);
}

}  // namespace
