// The card information read from the virtual card as the card information command reads it.
#include <gtest/gtest.h>

#include "cardlink/CCardModem.h"
#include "cardlink/CardSimProcess.h"
#include "windows/rules/CardInfo.h"

namespace {

struct Case {
    const char* what;
    std::vector<std::string> card;
    cardlink::CardStatus result;
    const char* number;
    const char* version;
};

const cardlink::CardStatus kRead = cardlink::Accepted{};
const cardlink::CardStatus kNoAnswer = cardlink::CardFailure(cardlink::CardErrorKind::NoAnswer);

TEST(ReadCardInfo, NumberAndVersionAsTheCardGivesThem) {
    const Case cases[] = {
        {"number and version",
         {"--number", "09012345678", "--version", "2.01.007"},
         kRead,
         "09012345678",
         "2.01.007"},
        {"international number", {"--number", "+819012345678"}, kRead, "+819012345678", "1.00"},
        {"no number stored", {"--version", "REV 7 build 12"}, kRead, "", "REV 7 build 12"},
        {"SIM busy after power-up",
         {"--busy-ms", "60000", "--number", "0901"},
         kRead,
         "...",
         "1.00"},
        {"no answer to the number", {"--fault", "silent=CNUM"}, kNoAnswer, "", ""},
        {"no answer to the version",
         {"--number", "0901", "--fault", "silent=GMR"},
         kNoAnswer,
         "0901",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.card;
        if (std::find(args.begin(), args.end(), "--version") == args.end())
            args.insert(args.end(), {"--version", "1.00"});
        CardSimProcess card(args);
        cardlink::CCardModem modem;
        ASSERT_EQ(modem.OpenPort(card.link()), cardlink::EngineResult::Ok);
        ASSERT_TRUE(modem.InitModem().has_value());
        ASSERT_TRUE(modem.SetErrorMode(1).has_value());
        CardInfo info;
        EXPECT_EQ(ReadCardInfo(modem, info), c.result);
        EXPECT_EQ(info.phoneNumber, c.number);
        EXPECT_EQ(info.version, c.version);
    }
}

}  // namespace
