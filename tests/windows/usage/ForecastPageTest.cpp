// The forecast page of the totals sheet over a real history file, and the early warning's
// setting on the charge plan page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

#include "usage/CUsageAccount.h"
#include "usage/ForecastPageRules.h"
#include "usage/HistoryFile.h"
#include "usage/HistoryTestUtil.h"
#include "windows/usage/CCfgDialupCountPage.h"
#include "windows/usage/CCfgHistoryTotalSheet.h"
#include "windows/usage/CForecastPage.h"
#include "windows/usage/CSignalTimelinePage.h"

namespace {

class ForecastPageTest : public HistoryFileTest {
protected:
    void SetUp() override {
        ASSERT_EQ(OpenHistoryFile(usage.HistoryDb, Path()), HistoryResult::Ok);
        ChargeSettings& s = usage;
        s.ChargeType = 3;
        s.PacketCharge2 = 0.05;
        s.FreePackets = 20000;
        s.FreeCall1 = 1000;
        s.MaxCharge2 = 5000;
        s.NoticeCharge = 4000;
        s.NoticeRatio = 80;
        s.ChargeDay = 31;
        usage.RecomputePlan();
    }
    QString Label(const QWidget& page, const char* name) {
        auto* label = page.findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        return label ? label->text() : QString();
    }

    CUsageAccount usage;
};

TEST_F(ForecastPageTest, AfterTheChartItShowsTheHandComputedFigures) {
    // The closing-day-31 February of the forecast's table: 2,800,000 bytes by 2027/02/15.
    ASSERT_EQ(AddRow(usage.HistoryDb, "2027/02/03 12:00:00", 1000000, 0), HistoryResult::Ok);
    ASSERT_EQ(AddRow(usage.HistoryDb, "2027/02/10 12:00:00", 600000, 400000), HistoryResult::Ok);
    ASSERT_EQ(AddRow(usage.HistoryDb, "2027/02/14 20:00:00", 0, 800000), HistoryResult::Ok);
    CCfgHistoryTotalSheet sheet(usage);
    QTabWidget* tabs = sheet.Tabs();
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("グラフ"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("予測"));
    ASSERT_EQ(tabs->widget(3), sheet.ForecastPage());

    CForecastPage& page = *sheet.ForecastPage();
    page.Show(ReadPeriodForecast(usage, *platform::ParseLocalTime("2027/02/15 00:00:00"), false));
    EXPECT_EQ(Label(page, "period"), QStringLiteral("2027/02/01 - 2027/02/28"));
    EXPECT_EQ(Label(page, "daysLeft"), QStringLiteral("14 日"));
    EXPECT_EQ(Label(page, "used"), QStringLiteral("2,800,000 Bytes"));
    EXPECT_EQ(Label(page, "forecast"), QStringLiteral("5,600,000 Bytes"));
    EXPECT_EQ(Label(page, "band"), QStringLiteral("5,600,000 Bytes 〜 7,000,000 Bytes"));
    EXPECT_EQ(Label(page, "charge"), QStringLiteral("¥ 2,187"));
    EXPECT_EQ(Label(page, "chargeBand"), QStringLiteral("¥ 2,187 〜 ¥ 2,734"));
    EXPECT_EQ(Label(page, "noticeBudget"), QStringLiteral("385,142 Bytes / 日"));
    EXPECT_EQ(Label(page, "capBudget"), QStringLiteral("714,285 Bytes / 日"));
    EXPECT_EQ(Label(page, "noticeAt"), QStringLiteral("---"));
    sheet.grab();  // drawn
}

TEST_F(ForecastPageTest, ARunningConnectionCountsOnThePage) {
    ConnectionSnapshot c;
    c.state = ConnectionState::Up;
    c.sent = 1234;
    c.received = 4321;
    usage.FollowConnection(c);
    const CForecastPage page(usage);
    EXPECT_EQ(page.Reading().input.usedBytes, 5555);
    EXPECT_EQ(Label(page, "used"), QStringLiteral("5,555 Bytes"));
}

// The signal page shows the file's readings and the history's connections on one axis.
TEST_F(ForecastPageTest, TheSignalPageShowsTheKeptReadingsAndTheConnections) {
    const platform::LocalTime now = platform::LocalNow();
    ASSERT_EQ(usage.HistoryDb.WriteSignalReading({now - std::chrono::hours(3), 3, 1}),
              HistoryResult::Ok);
    ASSERT_EQ(usage.HistoryDb.WriteSignalReading({now - std::chrono::hours(2), 1, 5}),
              HistoryResult::Ok);
    const std::string end = platform::FormatLocalTime(now - std::chrono::hours(1), "%Y/%m/%d %H:%M:%S");
    ASSERT_EQ(AddRow(usage.HistoryDb, end.c_str()), HistoryResult::Ok);
    CCfgHistoryTotalSheet sheet(usage);
    ASSERT_EQ(sheet.Tabs()->tabText(4), QStringLiteral("電波"));
    const TimelineChart& c = sheet.SignalPage()->Chart();
    ASSERT_EQ(c.points.size(), 2u);
    EXPECT_EQ(c.points[1].registration, 5);
    EXPECT_EQ(c.connections.size(), 1u);
    sheet.Tabs()->setCurrentIndex(4);
    sheet.grab();  // drawn
}

TEST(EarlyWarningSetting, OffByDefaultAndStoredOnOk) {
    ChargeSettings settings;
    CCfgDialupCountPage page(settings);
    auto* check = page.findChild<QCheckBox*>(QStringLiteral("earlyWarningCheck"));
    auto* days = page.findChild<QSpinBox*>(QStringLiteral("earlyWarningDays"));
    ASSERT_TRUE(check && days);
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(days->isEnabled());
    page.SetEarlyWarningDays(5);
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(days->value(), 5);
    EXPECT_TRUE(days->isEnabled());
    page.show();  // the page stores only once shown
    days->setValue(12);
    page.OnOK();
    EXPECT_EQ(page.EarlyWarningDays(), 12);
    check->setChecked(false);
    EXPECT_FALSE(days->isEnabled());
    page.OnOK();
    EXPECT_EQ(page.EarlyWarningDays(), 0);
    // A hand-edited value out of range shows as off.
    page.SetEarlyWarningDays(99);
    EXPECT_FALSE(check->isChecked());
}

}  // namespace
