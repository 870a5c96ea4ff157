#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "cardlink/CardCommands.h"
#include "cardlink/CardPortDiscovery.h"
#include "cardlink/CSerialPort.h"

using namespace cardlink;

namespace {

// Every row of the table: its command line, time-out, attempts, passes, and what only "OK" on
// the last pass comes to (the state queries call it a bad answer).
TEST(CardCommandTable, EveryRowWithItsTextAndTimeouts) {
    struct Row {
        std::string_view name, text;
        int timeout, attempts, passes;
        CardErrorKind onlyOkAtLast;
    };
    const auto row = [](const auto& command) {
        return Row{command.name,     command.text,   command.timeoutMs,
                   command.attempts, command.passes, command.onlyOkAtLast};
    };
    using K = CardErrorKind;
    struct Expect {
        Row row;
        std::string_view text;
        int timeout, attempts, passes;
        K onlyOkAtLast;
    } expected[] = {
        {row(commands::InitModem), "ATE0Q0V1+CMEE=0", 3000, 3, 1, K::OnlyOk},
        {row(commands::SetErrorMode), "", 3000, 3, 1, K::OnlyOk},
        {row(commands::SignalLevel), "AT##EANT", 3000, 3, 3, K::OnlyOk},
        {row(commands::OwnNumber), "AT+CNUM", 3000, 3, 1, K::OnlyOk},
        {row(commands::SoftwareVersion), "AT+GMR", 3000, 3, 3, K::OnlyOk},
        // A bare OK where the identity should be is no answer of the expected form.
        {row(commands::Identity0), "ATI0", 3000, 3, 3, K::BadAnswer},
        {row(commands::Identity1), "ATI1", 3000, 3, 3, K::BadAnswer},
        {row(commands::EnterPin), "", 6000, 1, 1, K::OnlyOk},
        {row(commands::PinStatus), "AT+CPIN?", 3000, 3, 3, K::BadAnswer},
        {row(commands::PinRetryCount), "AT##ERCN", 3000, 3, 3, K::OnlyOk},
        {row(commands::PinLockState), "AT+CLCK=\"SC\",2", 3000, 5, 3, K::BadAnswer},
        {row(commands::SetPinLock), "", 6000, 1, 1, K::OnlyOk},
        {row(commands::ChangePin), "", 6000, 1, 1, K::OnlyOk},
        {row(commands::ReadContextList), "AT+CGDCONT?", 3000, 3, 1, K::OnlyOk},
        {row(commands::WriteContext), "", 3000, 3, 1, K::OnlyOk},
    };
    EXPECT_EQ(std::size(expected), 15u);
    for (const auto& e : expected) {
        EXPECT_EQ(e.row.text, e.text) << e.row.name;
        EXPECT_EQ(e.row.timeout, e.timeout) << e.row.name;
        EXPECT_EQ(e.row.attempts, e.attempts) << e.row.name;
        EXPECT_EQ(e.row.passes, e.passes) << e.row.name;
        EXPECT_EQ(e.row.onlyOkAtLast, e.onlyOkAtLast) << e.row.name;
    }
}

// The rows with arguments build their line, and refuse (nothing to send) an argument that would
// end the quotes or the line.
TEST(CardCommandTable, BuildersCheckTheirArguments) {
    const std::string pin = "1234", newPin = "5678", apn = "apn.example", bad = "12\"34";
    EXPECT_EQ(commands::SetErrorMode.build(1), "AT+CMEE=1");
    EXPECT_EQ(commands::EnterPin.build({pin, &newPin}), "AT+CPIN=\"1234\",\"5678\"");
    EXPECT_EQ(commands::EnterPin.build({bad}), std::nullopt);
    EXPECT_EQ(commands::EnterPin.build({pin, &bad}), std::nullopt);
    EXPECT_EQ(commands::SetPinLock.build({1, pin}), "AT+CLCK=\"SC\",1,\"1234\"");
    EXPECT_EQ(commands::SetPinLock.build({1, bad}), std::nullopt);
    EXPECT_EQ(commands::ChangePin.build({pin, newPin}), "AT+CPWD=\"SC\",\"1234\",\"5678\"");
    EXPECT_EQ(commands::ChangePin.build({bad, newPin}), std::nullopt);
    EXPECT_EQ(commands::ChangePin.build({pin, bad}), std::nullopt);
    EXPECT_EQ(commands::WriteContext.build({3, &apn}), "AT+CGDCONT=3,\"IP\",\"apn.example\"");
    EXPECT_EQ(commands::WriteContext.build({3, &bad}), std::nullopt);
    EXPECT_EQ(commands::WriteContext.build({0, &bad}), "AT+CGDCONT=");  // the APN is not sent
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

std::optional<std::string> FindsOne(bool) {
    return "/dev/ttyUSB2";
}
std::optional<std::string> FindsNone(bool) {
    return std::nullopt;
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
