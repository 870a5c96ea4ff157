#include "windows/rules/RoamingRules.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "windows/rules/StatusTip.h"

using cardlink::Registration;

namespace {

TEST(RoamingRules, WordsTipAndTheQuestion) {
    const std::pair<Registration, const char*> words[] = {
        {Registration::NotRegistered, "圏外"}, {Registration::Home, "ホーム"},
        {Registration::Searching, "検索中"},   {Registration::Denied, "登録拒否"},
        {Registration::Unknown, "不明"},       {Registration::Roaming, "ローミング"},
        {static_cast<Registration>(42), "不明"},
    };
    for (const auto& [r, word] : words) EXPECT_EQ(RegistrationWord(r), word);
    EXPECT_EQ(TrayTipWithRegistration("ZR5KA", std::nullopt), "ZR5KA");
    EXPECT_EQ(TrayTipWithRegistration("ZR5KA", Registration::Roaming), "ZR5KA\nローミング");
    EXPECT_LE(TrayTipWithRegistration(std::string(200, 'x'), Registration::Roaming).size(),
              kTrayTipBytes);
    for (Registration r : cardlink::kAllRegistrations) {
        EXPECT_EQ(AsksBeforeDialling(r, true), r == Registration::Roaming);
        EXPECT_FALSE(AsksBeforeDialling(r, false));
    }
}

TEST(RoamingRules, TheQuestionIsOnUntilTurnedOff) {
    TempDir dir;
    const std::string ini = dir.path() + "/ZR5KAUTL.ini";
    EXPECT_TRUE(LoadAskWhileRoaming(ini));
    ASSERT_TRUE(SaveAskWhileRoaming(ini, false));
    EXPECT_FALSE(LoadAskWhileRoaming(ini));
    ASSERT_TRUE(SaveAskWhileRoaming(ini, true));
    EXPECT_TRUE(LoadAskWhileRoaming(ini));
}

}  // namespace
