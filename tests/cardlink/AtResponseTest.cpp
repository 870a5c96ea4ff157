#include <gtest/gtest.h>

#include "cardlink/AtResponse.h"

using namespace cardlink;

namespace {

struct FinalCase {
    const char* name;
    std::string raw;
    FinalResult result;
    std::string line;
};

TEST(ParseFinalResult, Table) {
    const FinalCase cases[] = {
        {"bare OK", "\r\nOK\r\n", FinalResult::Ok, "OK"},
        {"information line", "\r\n+CPIN: READY\r\n\r\nOK\r\n", FinalResult::Ok, "+CPIN: READY"},
        {"only first information line kept", "\r\nline1\r\nline2\r\n\r\nOK\r\n", FinalResult::Ok,
         "line1"},
        {"cme error", "\r\n+CME ERROR: 16\r\n", FinalResult::NotOk, "+CME ERROR: 16"},
        {"plain error", "\r\nERROR\r\n", FinalResult::NotOk, "ERROR"},
        {"five characters unchanged", "OK\r\n\r", FinalResult::NotOk, "OK\r\n\r"},
        {"bare OK without framing", "OK", FinalResult::NotOk, "OK"},
        {"empty", "", FinalResult::NotOk, ""},
        {"answer cut short", "\r\n+CPIN: SIM", FinalResult::NotOk, "+CPIN: SIM"},
        {"missing final OK", "\r\nVOLANTE\r\n", FinalResult::NotOk, "VOLANTE"},
        {"echo and answer in one burst", "ATI0\r\r\nVOLANTE\r\n\r\nOK\r\n", FinalResult::Ok,
         "ATI0"},
        {"unsolicited line in front", "\r\n+CREG: 1\r\n\r\nVOLANTE\r\n\r\nOK\r\n", FinalResult::Ok,
         "+CREG: 1"},
        {"OK needs its exact framing", "\r\nOK\n\n", FinalResult::NotOk, "OK"},
        {"lower-case ok is no OK", "\r\nok\r\n", FinalResult::NotOk, "ok"},
        {"empty information line", "\r\n\r\nOK\r\n", FinalResult::Ok, ""},
        {"garbage", std::string("\x01\xff\r\n\x7f\x80", 6), FinalResult::NotOk,
         std::string("\x01\xff", 2)},
        {"NUL bytes kept in the line", std::string("\r\nA\0B\r\n\r\nOK\r\n", 13), FinalResult::Ok,
         std::string("A\0B", 3)},
    };
    for (const auto& c : cases) {
        std::string text = c.raw;
        EXPECT_EQ(ParseFinalResult(text), c.result) << c.name;
        EXPECT_EQ(text, c.line) << c.name;
    }
}

TEST(SplitLines, KeepsNonEmptyPiecesInOrder) {
    EXPECT_EQ(SplitLines("\r\na\r\n\r\nb\rc\nd\r\n"),
              (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(SplitLines("\r\n\r\n").empty());
}

TEST(ReadCmeError, Table) {
    struct Case {
        const char* line;
        bool ok;
        int number;
    } cases[] = {
        {"+CME ERROR: 16", true, 16},
        {"+CME ERROR: 12 ", true, 12},
        {"+CME ERROR:", false, 0},
        {"+CME ERROR: ", false, 0},
        {"+CME ERROR: x", false, 0},
        {"+CME ERROR:16", false, 0},
        {"+CME ERROR: -3", false, 0},
        {"+CME ERROR: 99999999999", false, 0},
        {"+CME ERROR: 49151", true, 49151},
        {"+CME ERROR: 49152", false, 0},
        {"+CME ERROR: -8190", false, 0},  // 0x4000 - 8190 would be 0x2002, ready
        {"ERROR", false, 0},
    };
    // 49151 is the highest number taken because 0x4000 + 0xBFFF is 0xFFFF, and one more would need
    // a seventeenth bit.
    for (const auto& c : cases) {
        int n = 0;
        EXPECT_EQ(ReadCmeError(c.line, n), c.ok) << c.line;
        // On failure n is not compared, so those rows leave its value open.
        if (c.ok) {
            EXPECT_EQ(n, c.number) << c.line;
        }
    }
}

}  // namespace
