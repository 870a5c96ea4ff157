// The virtual card's network registration: AT+CREG? and AT+CREG=n, and a change while it runs
// reported as the host asked.
#include <gtest/gtest.h>

#include "CardModel.h"

using namespace cardsim;

namespace {

const std::string OK = "\r\nOK\r\n";

TEST(CardModelRegistration, ReadReportedAndChanged) {
    CardConfig config;
    config.registration = RegistrationOfName("roaming");
    CardModel card(config, PersistentState{});
    const auto now = Clock::now();
    card.PowerUp(now);
    EXPECT_EQ(card.Execute("ATE0", now), OK);
    EXPECT_EQ(card.Execute("AT+CREG?", now), "\r\n+CREG: 0,5\r\n" + OK);
    EXPECT_EQ(card.Execute("AT+CREG=?", now), "\r\n+CREG: (0-2)\r\n" + OK);
    // No reports asked for: a change is only read.
    EXPECT_EQ(card.SetRegistration(1), "");
    EXPECT_EQ(card.Execute("AT+CREG?", now), "\r\n+CREG: 0,1\r\n" + OK);
    EXPECT_EQ(card.Execute("AT+CREG=1", now), OK);
    EXPECT_EQ(card.SetRegistration(5), "\r\n+CREG: 5\r\n");
    EXPECT_EQ(card.SetRegistration(5), "");  // no change, no report
    EXPECT_EQ(card.Execute("AT+CREG=2", now), OK);
    EXPECT_EQ(card.Execute("AT+CREG?", now), "\r\n+CREG: 2,5,\"00C3\",\"A1B2\"\r\n" + OK);
    EXPECT_EQ(card.SetRegistration(2), "\r\n+CREG: 2,\"00C3\",\"A1B2\"\r\n");
    EXPECT_EQ(card.Execute("AT+CREG=3", now), "\r\nERROR\r\n");
    EXPECT_EQ(card.Execute("AT+CREG=x", now), "\r\nERROR\r\n");
}

TEST(CardModelRegistration, Names) {
    const std::pair<const char*, int> cases[] = {{"none", 0},   {"home", 1},    {"searching", 2},
                                                 {"denied", 3}, {"unknown", 4}, {"roaming", 5},
                                                 {"Home", -1},  {"", -1},       {"5", -1}};
    for (const auto& [name, stat] : cases) EXPECT_EQ(RegistrationOfName(name), stat) << name;
}

}  // namespace
