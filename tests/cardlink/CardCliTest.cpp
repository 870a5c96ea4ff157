// zr5ka-cli card commands against the virtual card, as a user runs them.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

#include "CliRun.h"

namespace {

TEST(CardCli, IdentityPrintsTheCardAndResultZero) {
    CardSimProcess card;
    const CliRun run = RunCli(card, "--port " + card.link() + " identity");
    EXPECT_EQ(run.out, "manufacturer=VOLANTE\nmodel=ZR5KA\nresult=0x0000\n");
    EXPECT_EQ(run.status, 0);
}

TEST(CardCli, PinStatusEnterPinAndStatusAgain) {
    // One simulated card lives through the whole test, so the PIN tries and the unlocked state
    // carry over from run to run and the order of the commands matters.
    CardSimProcess card({"--pin", "1234", "--lock", "on"});
    const std::string port = "--port " + card.link();
    CliRun run = RunCli(card, port + " pin-status");
    // 0x2003 is a card state, not a failure, so the exit status is 0 although the result is not.
    EXPECT_EQ(run.out, "state=pin\nresult=0x2003\n");
    EXPECT_EQ(run.status, 0);

    run = RunCli(card, port + " enter-pin", "9999\n");
    // 0x4010 is 0x4000 plus CME error 16, incorrect password. The wrong code also uses up a try,
    // which the retries command then shows as 2.
    EXPECT_EQ(LastLine(run.out), "result=0x4010");
    EXPECT_EQ(run.status, 1);
    run = RunCli(card, port + " retries");
    EXPECT_EQ(run.out, "retries=2\nresult=0x0000\n");

    run = RunCli(card, port + " enter-pin", "1234\n");
    EXPECT_EQ(run.out, "result=0x0000\n");
    EXPECT_EQ(run.status, 0);
    run = RunCli(card, port + " pin-status");
    EXPECT_EQ(run.out, "state=ready\nresult=0x2002\n");
    EXPECT_EQ(run.status, 0);
}

TEST(CardCli, LockPinAndContextCommands) {
    // No --pin is given, so the set-lock run below relies on the simulated card's default, 0000.
    CardSimProcess card({"--number", "09012345678", "--signal", "2", "--version", "3.1"});
    const std::string port = "--port " + card.link();
    EXPECT_EQ(RunCli(card, port + " lock-state").out, "lock=off\nresult=0x3000\n");
    EXPECT_EQ(RunCli(card, port + " set-lock on", "0000\n").out, "result=0x0000\n");
    EXPECT_EQ(RunCli(card, port + " lock-state").out, "lock=on\nresult=0x3001\n");
    EXPECT_EQ(RunCli(card, port + " change-pin", "0000\n2468\n").out, "result=0x0000\n");
    // The PIN has been 2468 since the change above, so the old one is refused.
    EXPECT_EQ(RunCli(card, port + " set-lock off", "0000\n").out, "result=0x4010\n");
    EXPECT_EQ(RunCli(card, port + " set-lock off", "2468\n").out, "result=0x0000\n");
    EXPECT_EQ(RunCli(card, port + " signal").out, "level=2\nresult=0x0000\n");
    EXPECT_EQ(RunCli(card, port + " number").out, "number=09012345678\ntype=129\nresult=0x0000\n");
    EXPECT_EQ(RunCli(card, port + " version").out, "version=3.1\nresult=0x0000\n");
    EXPECT_EQ(RunCli(card, port + " write-context 2 apn.example").out, "result=0x0000\n");
    const CliRun list = RunCli(card, port + " contexts");
    // Context ids count from 1 and slots from 0, so context 2 appears as slot1.
    EXPECT_NE(list.out.find("slot0=\nslot1=apn.example\nslot2=\n"), std::string::npos) << list.out;
    EXPECT_EQ(LastLine(list.out), "result=0x0000");
    EXPECT_EQ(RunCli(card, port + " clear-contexts").out, "result=0x0000\n");
    // The line break in the pattern matters: without it slot1=apn.example would match as well.
    EXPECT_NE(RunCli(card, port + " contexts").out.find("slot1=\n"), std::string::npos);
    EXPECT_EQ(RunCli(card, port + " init").out, "result=0x0000\n");
}

TEST(CardCli, PukAndNewPinFromStandardInput) {
    CardSimProcess card({"--pin", "1234", "--puk", "87654321", "--lock", "on"});
    const std::string port = "--port " + card.link();
    // Three wrong PINs use up the tries, and the card then asks for the PUK.
    for (int i = 0; i < 3; ++i) RunCli(card, port + " enter-pin", "1111\n");
    EXPECT_EQ(RunCli(card, port + " pin-status").out, "state=puk\nresult=0x2004\n");
    // In the PUK state the same command takes two lines, the PUK and then the new PIN, and leaves
    // the card ready.
    EXPECT_EQ(RunCli(card, port + " enter-pin", "87654321\n5555\n").out, "result=0x0000\n");
    EXPECT_EQ(RunCli(card, port + " pin-status").out, "state=ready\nresult=0x2002\n");
}

TEST(CardCli, PortFromTheSettingsFile) {
    CardSimProcess card;
    const std::string folder = card.dir() + "/Quillon Works/ZR5KA Utility";
    // The folder names contain blanks, so the path is quoted for the shell.
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the command runs.
    std::ofstream(folder + "/ZR5KAUTL.ini") << "[UTL_CONFIG]\r\nPortName=" << card.link() << "\r\n";
    const CliRun run = RunCli(card, "identity");
    EXPECT_EQ(LastLine(run.out), "result=0x0000");
}

TEST(CardCli, PortFoundByDiscovery) {
    CardSimProcess card;
    char real[PATH_MAX];
    // The record below carries the resolved path, not the link that other tests pass to --port.
    ASSERT_NE(realpath(card.link().c_str(), real), nullptr);
    const std::string devices = card.dir() + "/devices";
    ASSERT_EQ(mkdir(devices.c_str(), 0700), 0);
    std::ofstream(devices + "/card.device")
        << "ZR5KA-DEVICE 1\ninstance=USB\\VID_1209&PID_0007&MI_00\\SIM&1\n"
        << "hardware_id=USB\\Vid_1209&Pid_0007&Rev_0100&MI_00\n"
        << "hardware_id=USB\\Vid_1209&Pid_0007&MI_00\nport=" << real
        << "\nmodem_name=VOLANTE ZR5KA Modem\nremovable=1\nend\n";
    const CliRun run = RunCli(card, "identity");  // no --port, no PortName
    EXPECT_EQ(run.out, "manufacturer=VOLANTE\nmodel=ZR5KA\nresult=0x0000\n");
    EXPECT_EQ(run.status, 0);
}

TEST(CardCli, UsageErrorsAndFailures) {
    CardSimProcess card;
    const std::string port = "--port " + card.link();
    // Status 2 stands for wrong usage, 1 for a command that was understood but failed. Context id
    // 11 is refused because ids run from 1 to 10.
    EXPECT_EQ(RunCli(card, port + " set-lock maybe", "1234\n").status, 2);
    EXPECT_EQ(RunCli(card, port + " enter-pin", "12\n").status, 2);     // not a code
    EXPECT_EQ(RunCli(card, port + " enter-pin", "").status, 2);         // no code at all
    EXPECT_EQ(RunCli(card, port + " change-pin", "1234\n").status, 2);  // new PIN missing
    EXPECT_EQ(RunCli(card, port + " write-context 11 x").status, 2);
    EXPECT_EQ(RunCli(card, port + " identity extra").status, 2);
    EXPECT_EQ(RunCli(card, "identity").status, 1);  // no port anywhere: nothing found
    EXPECT_EQ(LastLine(RunCli(card, "identity").out), "result=0x0001");
}

}  // namespace

namespace {

TEST(CardCli, TheCardsLogNeverHoldsACode) {
    // Declared before the card so that it is destroyed after it; the log's folder object then
    // outlasts the process writing there.
    TempDir logs;
    const std::string log = logs.path() + "/card.log";
    CardSimProcess card({"--pin", "4826", "--lock", "on", "--log", log});
    const std::string port = "--port " + card.link();
    EXPECT_EQ(RunCli(card, port + " enter-pin", "4826\n").out, "result=0x0000\n");
    EXPECT_EQ(RunCli(card, port + " change-pin", "4826\n9173\n").out, "result=0x0000\n");
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // The three positive matches show that the log did record the traffic; on an empty log the two
    // searches for the codes would pass without proving anything.
    EXPECT_NE(text.find("< AT+CPIN=\"****\""), std::string::npos) << text;
    EXPECT_NE(text.find("< AT+CPWD=\"SC\",\"****\",\"****\""), std::string::npos) << text;
    // The log spells line ends as backslash escapes, hence the doubled backslashes.
    EXPECT_NE(text.find("> \\r\\nOK\\r\\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("4826"), std::string::npos);
    EXPECT_EQ(text.find("9173"), std::string::npos);
}

}  // namespace
