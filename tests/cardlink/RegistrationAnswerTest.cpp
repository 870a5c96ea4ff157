// The registration row of the command table: AT+CREG? and what its answers come to. An answer
// of a form not known here is Unknown, never home.
#include <gtest/gtest.h>

#include <string>

#include "cardlink/CardAnswers.h"
#include "cardlink/CardCommands.h"
#include "cardlink/CardExpect.h"

using namespace cardlink;

namespace {

using Kind = CardErrorKind;
using R = Registration;

struct Case {
    const char* name;
    std::string raw;
    CardOutcome<Registration> expected;
};

TEST(RegistrationAnswer, EachStateAndEveryOddForm) {
    EXPECT_EQ(commands::RegistrationState.text, "AT+CREG?");
    const Case cases[] = {
        {"not registered", "\r\n+CREG: 0,0\r\n\r\nOK\r\n", R::NotRegistered},
        {"home", "\r\n+CREG: 0,1\r\n\r\nOK\r\n", R::Home},
        {"searching", "\r\n+CREG: 0,2\r\n\r\nOK\r\n", R::Searching},
        {"denied", "\r\n+CREG: 0,3\r\n\r\nOK\r\n", R::Denied},
        {"unknown", "\r\n+CREG: 0,4\r\n\r\nOK\r\n", R::Unknown},
        {"roaming", "\r\n+CREG: 0,5\r\n\r\nOK\r\n", R::Roaming},
        {"reporting with location", "\r\n+CREG: 2,5,\"00C3\",\"A1B2\"\r\n\r\nOK\r\n", R::Roaming},
        {"unsolicited form", "\r\n+CREG: 1\r\n\r\nOK\r\n", R::Home},
        {"no blank after the colon", "\r\n+CREG:0,5\r\n\r\nOK\r\n", R::Roaming},
        // Forms not known: unknown, never home.
        {"stat out of range", "\r\n+CREG: 0,7\r\n\r\nOK\r\n", R::Unknown},
        {"n out of range", "\r\n+CREG: 3,1\r\n\r\nOK\r\n", R::Unknown},
        {"two digits", "\r\n+CREG: 0,11\r\n\r\nOK\r\n", R::Unknown},
        {"empty n", "\r\n+CREG: ,1\r\n\r\nOK\r\n", R::Unknown},
        {"a word", "\r\n+CREG: HOME\r\n\r\nOK\r\n", R::Unknown},
        {"three numbers", "\r\n+CREG: 0,1,1\r\n\r\nOK\r\n", R::Unknown},
        {"nothing after the prefix", "\r\n+CREG: \r\n\r\nOK\r\n", R::Unknown},
        {"another line", "\r\n+CGREG: 0,1\r\n\r\nOK\r\n", R::Unknown},
        {"negative", "\r\n+CREG: 0,-1\r\n\r\nOK\r\n", R::Unknown},
        // Failures.
        {"only OK", "\r\nOK\r\n", Fails(Kind::OnlyOk)},
        {"error", "\r\nERROR\r\n", Fails(Kind::NotOk)},
        {"equipment error", "\r\n+CME ERROR: 10\r\n", Cme(10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseAnswer(commands::RegistrationState, c.raw), c.expected) << c.name;
}

}  // namespace
