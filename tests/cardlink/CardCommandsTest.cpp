/*
 * Pins the parts of the card commands that need no card: the command table, the AT texts built
 * from arguments, the check on quoted arguments, device paths and the choice of port. The tests
 * share no state and call the functions directly. Port discovery is passed in as a function, so
 * two fixed versions of it cover the found and the not-found case.
 */
#include <gtest/gtest.h>

#include "cardlink/CardCommands.h"
#include "cardlink/CardPortDiscovery.h"
#include "cardlink/CSerialPort.h"

using namespace cardlink;

namespace {

TEST(CardCommandTable, RowsInOpOrderWithTheirTimeouts) {
    int count = 0;
    const CardCommandRow* rows = CardCommandTable(count);
    ASSERT_EQ(count, 15);
    // A row's position must equal the numeric value of its op, so an op added in the middle needs
    // its row at the same place.
    for (int i = 0; i < count; ++i) EXPECT_EQ(static_cast<int>(rows[i].op), i) << rows[i].name;
    struct Expect {
        CardOp op;
        // The three commands here that send a PIN have one attempt; a wrong PIN costs a try on the
        // card, and an automatic repeat could cost another.
        int timeout, attempts, passes;
    } expected[] = {
        {CardOp::InitModem, 3000, 3, 1},       {CardOp::GetSignalLevel, 3000, 3, 3},
        {CardOp::EnterPin, 6000, 1, 1},        {CardOp::GetPinLockState, 3000, 5, 3},
        {CardOp::SetPinLock, 6000, 1, 1},      {CardOp::ChangePin, 6000, 1, 1},
        {CardOp::ReadContextList, 3000, 3, 1}, {CardOp::GetPhoneNumber, 3000, 3, 1},
    };
    for (const auto& e : expected) {
        const auto& row = CardCommand(e.op);
        EXPECT_EQ(row.timeoutMs, e.timeout) << row.name;
        EXPECT_EQ(row.attempts, e.attempts) << row.name;
        EXPECT_EQ(row.passes, e.passes) << row.name;
    }
}

TEST(CardCommandText, Table) {
    const std::string pin = "1234", newPin = "5678", apn = "apn.example";
    // A null pointer drops the optional argument. An id of 0 or -1 yields a bare AT+CGDCONT=
    // without an id, and for 0 the given APN is dropped too.
    struct Case {
        std::string built, expected;
    } cases[] = {
        {SetErrorModeCommand(1), "AT+CMEE=1"},
        {EnterPinCommand(pin, nullptr), "AT+CPIN=\"1234\""},
        {EnterPinCommand("12345678", &newPin), "AT+CPIN=\"12345678\",\"5678\""},
        {SetPinLockCommand(1, pin), "AT+CLCK=\"SC\",1,\"1234\""},
        {SetPinLockCommand(0, pin), "AT+CLCK=\"SC\",0,\"1234\""},
        {ChangePinCommand(pin, newPin), "AT+CPWD=\"SC\",\"1234\",\"5678\""},
        {WriteContextCommand(3, &apn), "AT+CGDCONT=3,\"IP\",\"apn.example\""},
        {WriteContextCommand(4, nullptr), "AT+CGDCONT=4"},
        {WriteContextCommand(0, &apn), "AT+CGDCONT="},
        {WriteContextCommand(-1, nullptr), "AT+CGDCONT="},
    };
    for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(IsSafeQuotedArgument, RejectsWhatWouldEndTheQuotesOrTheLine) {
    EXPECT_TRUE(IsSafeQuotedArgument("1234"));
    EXPECT_TRUE(IsSafeQuotedArgument("apn.example-1"));
    EXPECT_FALSE(IsSafeQuotedArgument("12\"34"));
    EXPECT_FALSE(IsSafeQuotedArgument("1234\rAT+CLCK=\"SC\",0"));
    EXPECT_FALSE(IsSafeQuotedArgument("a\nb"));
    // The length is passed because the NUL would otherwise end the string after "a".
    EXPECT_FALSE(IsSafeQuotedArgument(std::string("a\0b", 3)));
}

TEST(DevicePath, BareNamesGetDev) {
    EXPECT_EQ(CSerialPort::DevicePathFor("ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(CSerialPort::DevicePathFor("/dev/ttyACM1"), "/dev/ttyACM1");
    EXPECT_EQ(CSerialPort::DevicePathFor("/tmp/x/card"), "/tmp/x/card");
    // An inner slash does not make a full path; without a leading one the prefix is still added.
    EXPECT_EQ(CSerialPort::DevicePathFor("pts/3"), "/dev/pts/3");
}

int FindsOne(std::string& port, bool) {
    port = "/dev/ttyUSB2";
    return kPortFound;
}
int FindsNone(std::string& port, bool) {
    port.clear();
    return kPortNoDevice;
}

TEST(ChooseCardPort, CommandLineThenSettingThenDiscovery) {
    // FindsOne would answer /dev/ttyUSB2, so the first two results show that a given port wins
    // over discovery.
    EXPECT_EQ(ChooseCardPort("/dev/a", "/dev/b", false, FindsOne), "/dev/a");
    EXPECT_EQ(ChooseCardPort("", "/dev/b", false, FindsOne), "/dev/b");
    EXPECT_EQ(ChooseCardPort("", "", false, FindsOne), "/dev/ttyUSB2");
    EXPECT_EQ(ChooseCardPort("", "", false, FindsNone), "");
}

}  // namespace
