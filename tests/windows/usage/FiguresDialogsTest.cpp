// The status and result dialogs over a real accounting following a connection's snapshots: their
// six figures for each state of the charge plan, the result dialog's flag against a connection
// recorded in a real history file, and the status dialog's refresh, close and reuse as the main
// window drives them.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <array>

#include "usage/HistoryTestUtil.h"
#include "usage/CUsageAccount.h"
#include "windows/ModalScript.h"
#include "windows/kit/ControlIds.h"
#include "windows/usage/CCfgDialupStatusDlg.h"
#include "windows/usage/CDialupResultDlg.h"

namespace {
constexpr int kWaitMs = 20000;

using Six = std::array<QString, 6>;  // time, sent, received, charge, free left, cap left
constexpr int kStatusValues[6] = {1139, 1140, 1141, 1142, 1143, 1144};
constexpr int kResultValues[6] = {1140, 1141, 1142, 1143, 1144, 1145};

Six Values(const QWidget& d, const int (&ids)[6]) {
    Six out;
    for (int i = 0; i < 6; ++i) {
        auto* label = Control<QLabel>(&d, ids[i]);
        EXPECT_NE(label, nullptr) << "value " << ids[i];
        if (label) out[static_cast<std::size_t>(i)] = label->text();
    }
    return out;
}

std::string Show(const Six& s) {
    std::string out;
    for (const QString& t : s) out += "[" + t.toStdString() + "]";
    return out;
}

ChargeSettings Plan(int type, double price, int freePackets, int freeCall, int maxCharge) {
    ChargeSettings s;
    s.ChargeType = type;
    s.PacketSize = 128;
    s.PacketCharge2 = price;
    s.FreePackets = freePackets;
    s.FreeCall1 = freeCall;
    s.MaxCharge2 = maxCharge;
    return s;
}

struct PlanState {
    const char* name;
    ChargeSettings plan;
    std::int64_t periodBytes;
    Six shown;
};

// Each with a running connection of 01:02:05, 40,000 bytes sent and 60,000 received.
const PlanState kPlanStates[] = {
    {"no plan",
     ChargeSettings{},
     5000,
     {"01:02:05", "40,000 Bytes", "60,000 Bytes", "---", "0 Bytes", "0 Bytes"}},
    {"metered",
     Plan(0, 0.2, -1, -1, -1),
     0,
     {"01:02:05", "40,000 Bytes", "60,000 Bytes", "\u00a5 156", "0 Bytes", "0 Bytes"}},
    {"two-stage, within the free allowance",
     Plan(3, 0.05, 20000, 1000, 5000),
     900000,
     {"01:02:05", "40,000 Bytes", "60,000 Bytes", "\u00a5 1,000", "1,560,000 Bytes",
      "11,800,000 Bytes"}},
    {"metered with a cap, cap reached",
     Plan(2, 0.2, -1, -1, 100),
     1000000000,
     {"01:02:05", "40,000 Bytes", "60,000 Bytes", "\u00a5 100", "0 Bytes", "0 Bytes"}},
};

class FiguresDialogsTest : public HistoryFileTest {
protected:
    void SetState(const ChargeSettings& plan, std::int64_t periodBytes) {
        static_cast<ChargeSettings&>(usage) = plan;
        usage.RecomputePlan();
        usage.PeriodBytes = periodBytes;
        Follow(3725400, 40000, 60000);
    }
    // The connection's figures as its next snapshot gives them.
    void Follow(std::uint64_t ms, std::int64_t sent, std::int64_t received) {
        ConnectionSnapshot c;
        c.state = ConnectionState::Up;
        c.entry = "mobile.quillon.ne.jp";
        c.milliseconds = ms;
        c.sent = sent;
        c.received = received;
        usage.FollowConnection(c);
    }

    CUsageAccount usage;
};
}  // namespace

TEST_F(FiguresDialogsTest, StatusDialogShowsTheSixFiguresOfEachPlanState) {
    CCfgDialupStatusDlg dlg(usage);
    for (const PlanState& s : kPlanStates) {
        SCOPED_TRACE(s.name);
        SetState(s.plan, s.periodBytes);
        ModalScript script;
        script.Dialog([&](QDialog& d) {
            EXPECT_EQ(Show(Values(d, kStatusValues)), Show(s.shown));
            Control<QPushButton>(&d, 1)->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
}

TEST_F(FiguresDialogsTest, ResultDialogShowsTheSameFiguresWithTheRunningConnection) {
    for (const PlanState& s : kPlanStates) {
        SCOPED_TRACE(s.name);
        SetState(s.plan, s.periodBytes);
        ModalScript script;
        script.Dialog([&](QDialog& d) {
            EXPECT_EQ(Show(Values(d, kResultValues)), Show(s.shown));
            Control<QPushButton>(&d, 1)->click();
        });
        CDialupResultDlg dlg(usage, true);
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
}

TEST_F(FiguresDialogsTest, TitlesGroupsAndLabelsOfBothTemplates) {
    CCfgDialupStatusDlg status(usage);
    CDialupResultDlg result(usage, true);
    EXPECT_EQ(status.windowTitle(), "ダイヤルアップ通信状態");
    EXPECT_EQ(result.windowTitle(), "今回の利用状況");
    struct Labels {
        QDialog* d;
        int group1, group2, note;
        int labels[6];
        const char* group1Text;
    };
    const Labels both[] = {
        {&status, 1123, 1124, 1130, {1125, 1126, 1127, 1128, 1129, 1131}, "通信状態"},
        {&result, 1131, 1132, 1138, {1133, 1134, 1135, 1136, 1137, 1139}, "通信結果"},
    };
    const char* texts[6] = {"通信時間 :",
                            "送信データ量 :",
                            "受信データ量 :",
                            "概算料金 :",
                            "パケット無料通信料 残量 :",
                            "パケット定額料 残量 :"};
    for (const Labels& l : both) {
        SCOPED_TRACE(l.d->windowTitle().toStdString());
        ASSERT_NE(Control<QGroupBox>(l.d, l.group1), nullptr);
        EXPECT_EQ(Control<QGroupBox>(l.d, l.group1)->title(), l.group1Text);
        ASSERT_NE(Control<QGroupBox>(l.d, l.group2), nullptr);
        EXPECT_EQ(Control<QGroupBox>(l.d, l.group2)->title(), "料金");
        ASSERT_NE(Control<QLabel>(l.d, l.note), nullptr);
        EXPECT_TRUE(Control<QLabel>(l.d, l.note)->text().contains("概算"));
        for (int i = 0; i < 6; ++i) {
            ASSERT_NE(Control<QLabel>(l.d, l.labels[i]), nullptr) << l.labels[i];
            EXPECT_EQ(Control<QLabel>(l.d, l.labels[i])->text(), texts[i]);
        }
        EXPECT_EQ(Control<QPushButton>(l.d, 1)->text(), "OK");
    }
}

TEST_F(FiguresDialogsTest, ResultAfterADroppedLineShowsTheChargeOfTheRowJustStored) {
    // The line dropped: the connection is recorded first, then the result dialog (flag 0)
    // must show the period as stored, not the connection counted twice.
    ASSERT_EQ(usage.HistoryDb.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    SetState(Plan(2, 0.2, -1, -1, 100), 0);
    Follow(3725400, 30000, 24000);  // 54,000 of the 64,000 to the cap
    ASSERT_EQ(usage.RecordConnection(true), HistoryResult::Ok);
    usage.HistoryDb.OpenTable();
    ASSERT_NE(usage.HistoryDb.Table(), nullptr);
    ASSERT_FALSE(usage.HistoryDb.Table()->IsEOF());
    const std::optional<std::string> stored = usage.HistoryDb.Table()->Current().CHARGE;
    usage.HistoryDb.CloseTable();
    ASSERT_TRUE(stored.has_value());

    for (const bool include : {false, true}) {
        SCOPED_TRACE(include);
        Six shown;
        ModalScript script;
        script.Dialog([&](QDialog& d) {
            shown = Values(d, kResultValues);
            Control<QPushButton>(&d, 1)->click();
        });
        CDialupResultDlg dlg(usage, include);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        if (!include) {
            EXPECT_EQ(shown[3].toStdString(), "\u00a5 " + *stored);
            EXPECT_EQ(shown[5], "10,000 Bytes");
        } else {
            // Counted twice it passes the cap.
            EXPECT_EQ(shown[3], "\u00a5 100");
            EXPECT_EQ(shown[5], "0 Bytes");
        }
        EXPECT_EQ(shown[1], "30,000 Bytes");
        EXPECT_EQ(shown[2], "24,000 Bytes");
    }
}

TEST_F(FiguresDialogsTest, ResultAfterAUserDisconnectIncludesTheConnectionAboutToBeStored) {
    SetState(Plan(2, 0.2, -1, -1, 100), 54000);
    Follow(3725400, 5000, 4999);  // 63,999 with the period: one byte before the cap
    Six shown;
    ModalScript script;
    script.Dialog([&](QDialog& d) {
        shown = Values(d, kResultValues);
        Control<QPushButton>(&d, 1)->click();
    });
    CDialupResultDlg dlg(usage, true);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown[3], "\u00a5 99");
    EXPECT_EQ(shown[5], "1 Bytes");
    // The flag is the dialog's own: the same state without the connection leaves 10,000.
    ModalScript script2;
    script2.Dialog([&](QDialog& d) {
        shown = Values(d, kResultValues);
        Control<QPushButton>(&d, 1)->click();
    });
    CDialupResultDlg without(usage, false);
    EXPECT_EQ(without.DoModal(), IDOK);
    EXPECT_EQ(shown[5], "10,000 Bytes");
}

TEST_F(FiguresDialogsTest, StatusDialogFollowsEachRefreshAndClosesWhenTheConnectionEnds) {
    SetState(Plan(0, 0.2, -1, -1, -1), 0);
    CCfgDialupStatusDlg dlg(usage);
    ModalScript script;
    script.Dialog([&](QDialog& d) {
        EXPECT_EQ(Values(d, kStatusValues)[0], "01:02:05");
        // The one-second update: new counters, then the queued refresh.
        Follow(3726000, 1073741825, 60000);
        dlg.PostRefresh();
        EXPECT_EQ(Values(d, kStatusValues)[0], "01:02:05") << "the refresh is queued";
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return Values(d, kStatusValues)[0] == "01:02:06"; }, kWaitMs));
        EXPECT_EQ(Values(d, kStatusValues)[1], "1,048,576 kBytes");
        EXPECT_EQ(dlg.m_figures.sent, "1,048,576 kBytes");
        // The status command while it is open opens no second one.
        EXPECT_EQ(dlg.DoModal(), kDialogAlreadyRunning);
        EXPECT_TRUE(d.isVisible());
        // The connection went down.
        dlg.PostClose();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, kWaitMs));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(FiguresDialogsTest, StatusDialogRunsAgainWithFreshFiguresAndIgnoresLateMessages) {
    SetState(ChargeSettings{}, 0);
    CCfgDialupStatusDlg dlg(usage);
    ModalScript script;
    script.Dialog([&](QDialog&) { dlg.PostRefresh(); });  // left open: RunModal closes it
    EXPECT_EQ(dlg.DoModal(), kDialogLeftOpen);

    // Messages that arrive while it is closed change nothing and close no later run.
    Follow(7200000, 40000, 60000);
    dlg.OnStatusRefresh();
    EXPECT_EQ(dlg.m_figures.time, "01:02:05");
    dlg.PostClose();
    ModalScript script2;
    script2.Dialog([&](QDialog& d) {
        QTest::qWait(50);
        EXPECT_TRUE(d.isVisible()) << "a close from before the run ended it";
        EXPECT_EQ(Values(d, kStatusValues)[0], "02:00:00");
        EXPECT_EQ(Values(d, kStatusValues)[3], "---");
        Control<QPushButton>(&d, 1)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}
