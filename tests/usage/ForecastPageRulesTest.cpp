#include "usage/ForecastPageRules.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "usage/EarlyWarning.h"
#include "usage/ForecastSettings.h"

using platform::LocalTime;

namespace {

LocalTime At(const char* text) {
    return platform::ParseLocalTime(text).value_or(LocalTime{});
}

ForecastReading Reading(int type, double price, const char* now, std::int64_t used) {
    ChargeSettings s;
    s.ChargeType = type;
    s.PacketCharge2 = price;
    s.FreePackets = 20000;
    s.FreeCall1 = 1000;
    s.MaxCharge2 = 5000;
    s.NoticeCharge = 4000;
    s.NoticeRatio = 80;
    ForecastReading r;
    r.period = CurrentPeriod(32, At(now));
    r.input.period = *r.period;
    r.input.now = At(now);
    r.input.usedBytes = used;
    r.input.recentBytes = used;
    r.input.recentStart = RecentStart(*r.period, r.input.now);
    r.forecast = ForecastPeriod(s, ComputePlanFigures(s), r.input);
    return r;
}

TEST(ForecastPageRules, TextsOfAPeriodWithAPlan) {
    // 6,000,000 bytes in 12 days (500,000 a day); the recent 6 days at 1,000,000 a day.
    const ForecastPageTexts t =
        ForecastPageTextsOf(Reading(3, 0.05, "2027/01/13 00:00:00", 6000000));
    EXPECT_EQ(t.period, "2027/01/01 - 2027/01/31");
    EXPECT_EQ(t.daysLeft, "19 日");
    EXPECT_EQ(t.used, "6,000,000 Bytes");
    EXPECT_EQ(t.forecast, "15,500,000 Bytes");
    EXPECT_EQ(t.band, "15,500,000 Bytes 〜 25,000,000 Bytes");
    EXPECT_EQ(t.charge, "¥ 5,000");
    EXPECT_EQ(t.chargeBand, "¥ 5,000 〜 ¥ 5,000");
    EXPECT_EQ(t.noticeBudget, "115,368 Bytes / 日");
    EXPECT_EQ(t.capBudget, "357,894 Bytes / 日");
    EXPECT_EQ(t.noticeAt, "2027/01/17 09:12 頃");
    EXPECT_EQ(t.note, "※ 予測は今のペースが続いた場合の概算です。");
}

TEST(ForecastPageRules, WithoutAPlanTheVolumeStays) {
    const ForecastPageTexts t =
        ForecastPageTextsOf(Reading(3, -1, "2027/01/13 00:00:00", 6000000));
    EXPECT_EQ(t.forecast, "15,500,000 Bytes");
    EXPECT_EQ(t.charge, "---");
    EXPECT_EQ(t.chargeBand, "---");
    EXPECT_EQ(t.noticeBudget, "---");
    EXPECT_EQ(t.capBudget, "---");
    EXPECT_EQ(t.note, "※ 料金プランが未設定のため、料金は予測しません。");
}

TEST(ForecastPageRules, ReachedLimitsAndNoPeriod) {
    ForecastPageTexts t = ForecastPageTextsOf(Reading(3, 0.05, "2027/01/16 00:00:00", 13000000));
    EXPECT_EQ(t.noticeBudget, "通知金額に到達済み");
    EXPECT_EQ(t.capBudget, "上限に到達済み");
    t = ForecastPageTextsOf(ForecastReading{});
    EXPECT_EQ(t.forecast, "---");
    EXPECT_EQ(t.note, "締日が「リセットしない」のため、期間の予測はありません。");
    EXPECT_EQ(ForecastTipLine(ForecastReading{}), "");
}

TEST(ForecastPageRules, TipLineAndShortBytes) {
    EXPECT_EQ(ForecastTipLine(Reading(3, 0.05, "2027/01/13 00:00:00", 6000000)),
              "予測 14.8 MB / 1日 113 KB");
    // The flat plan has no budget: the forecast alone.
    EXPECT_EQ(ForecastTipLine(Reading(4, -1, "2027/01/13 00:00:00", 6000000)), "予測 14.8 MB");
    EXPECT_EQ(ForecastTipLines(Reading(3, 0.05, "2027/01/13 00:00:00", 6000000)),
              (std::vector<std::string>{"予測 14.8 MB / 1日 113 KB", "予測 14.8 MB", "予測14.8MB"}));
    EXPECT_TRUE(ForecastTipLines(ForecastReading{}).empty());
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {{-5, "0 Bytes"},      {0, "0 Bytes"},         {999, "999 Bytes"},
                 {1000, "1.0 KB"},     {232000, "227 KB"},     {1048576, "1.0 MB"},
                 {INT64_MAX, "8.0 EB"}};
    for (const auto& c : cases) EXPECT_EQ(ShortBytesText(c.bytes), c.text) << c.bytes;
}

TEST(ForecastSettingsFile, OffByDefaultAndKeptAcrossLoads) {
    TempDir dir;
    const std::string ini = dir.path() + "/ZR5KAUTL.ini";
    EXPECT_EQ(LoadForecastSettings(ini).earlyWarningDays, 0);
    ASSERT_TRUE(SaveEarlyWarningDays(ini, 5));
    ASSERT_TRUE(SaveWarnedPeriod(ini, "2027/01/01"));
    ForecastSettings s = LoadForecastSettings(ini);
    EXPECT_EQ(s.earlyWarningDays, 5);
    EXPECT_EQ(s.warnedPeriod, "2027/01/01");
    // A hand-edited value outside the range reads as off.
    for (int bad : {-1, 31, 2000000000}) {
        ASSERT_TRUE(SaveEarlyWarningDays(ini, bad));
        EXPECT_EQ(LoadForecastSettings(ini).earlyWarningDays, 0) << bad;
    }
}

}  // namespace

namespace {

// 6,000,000 bytes by 2027/01/13: the notice (8,192,000) comes 4.384 days ahead.
TEST(EarlyWarningOnce, OncePerPeriodAcrossRestarts) {
    TempDir dir;
    const std::string ini = dir.path() + "/ZR5KAUTL.ini";
    const ForecastReading january = Reading(3, 0.05, "2027/01/13 00:00:00", 6000000);
    {
        EarlyWarning off(ini);  // off by default
        EXPECT_FALSE(off.Check(january, At("2027/01/13 00:00:00")));
    }
    ASSERT_TRUE(SaveEarlyWarningDays(ini, 5));
    {
        EarlyWarning w(ini);
        EXPECT_TRUE(w.Check(january, At("2027/01/13 00:00:00")));
        EXPECT_FALSE(w.Check(january, At("2027/01/13 00:00:01")));
    }
    EXPECT_EQ(LoadForecastSettings(ini).warnedPeriod, "2027/01/01");
    // After a restart, the same period: not again.
    EarlyWarning again(ini);
    EXPECT_FALSE(again.Check(january, At("2027/01/13 00:00:00")));
    // The next period: once more.
    const ForecastReading february = Reading(3, 0.05, "2027/02/13 00:00:00", 6000000);
    EXPECT_TRUE(again.Check(february, At("2027/02/13 00:00:00")));
}

TEST(EarlyWarningOnce, TheDaysChangedOnThePlanPageHoldWithinTheReload) {
    TempDir dir;
    const std::string ini = dir.path() + "/ZR5KAUTL.ini";
    const ForecastReading january = Reading(3, 0.05, "2027/01/13 00:00:00", 6000000);
    EarlyWarning w(ini);
    EXPECT_FALSE(w.Check(january, At("2027/01/13 00:00:00")));
    ASSERT_TRUE(SaveEarlyWarningDays(ini, 5));
    EXPECT_FALSE(w.Check(january, At("2027/01/13 00:00:09")));  // read 9 s ago
    EXPECT_TRUE(w.Check(january, At("2027/01/13 00:00:10")));
}

}  // namespace
