// The history list from the main window's menu on a real X server with a window manager: a
// history filled through zr5ka-cli, sorting by header clicks, resizing, the settings file, the
// clearing, and what a damaged file or odd rows give.
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <filesystem>

#include "XTestSupport.h"
#include "windows/main/MainWindowFixture.h"
#include "windows/kit/Menus.h"
#include "res/StringIds.h"
#include "windows/usage/CCfgHistoryListDlg.h"
#include "windows/usage/CCfgHistoryTotalSheet.h"
#include "windows/usage/CHistoryChartPage.h"
#include "windows/usage/CCfgHistoryTotalMonthPage.h"
#include "windows/usage/CCfgHistoryTotalEntryPage.h"
#include <QComboBox>
#include <QFileDialog>
#include <QTabWidget>
#include "windows/kit/ResText.h"
#include "usage/HistoryCells.h"
#include "windows/usage/HistoryHeaderView.h"
#include "usage/HistoryOpenMessage.h"
#include "windows/usage/HistoryTableModel.h"
#include "usage/HistoryTestUtil.h"
#include "platform/files/Ini.h"

using xtest::WaitFor;

namespace {

std::string Shell(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class HistoryX : public MainWindowTest {
protected:
    // zr5ka-cli on the test's data folder; its standard output.
    std::string Cli(const std::vector<std::string>& args, int* status = nullptr) {
        std::string cmd = Shell(std::string(ZR5KA_BINARY_DIR) + "/zr5ka-cli");
        for (const auto& a : args) cmd += " " + Shell(a);
        FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r");
        std::string out;
        char buf[4096];
        std::size_t n;
        while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        const int st = p ? ::pclose(p) : -1;
        if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return out;
    }
    void Add(const std::string& entry, const std::string& end, long long ms, long long sent,
             long long received) {
        int status = -1;
        Cli({"history-add", entry, end, std::to_string(ms), std::to_string(sent),
             std::to_string(received)},
            &status);
        ASSERT_EQ(status, 0) << entry;
    }
    static std::string NowMinus(int seconds) {
        return (platform::COleDateTime::GetCurrentTime() -
                platform::COleDateTimeSpan(0, 0, 0, seconds))
            .Format("%Y/%m/%d %H:%M:%S");
    }
    void OpenList() {
        QAction* item = FindMenuCommand(&Window(), ID_SET_HISTORY);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }
    int Gui(const char* key) {
        return platform::GetPrivateProfileInt("GUI_CONFIG", key, -99, paths_.ini);
    }
    std::string Mdb() const { return paths_.mdb; }
};

std::string Text(QWidget* page, int id) {
    auto* l = Control<QLabel>(page, id);
    EXPECT_NE(l, nullptr) << id;
    return l ? l->text().toStdString() : std::string();
}

CCfgHistoryListDlg& List(QDialog& d) {
    auto* list = qobject_cast<CCfgHistoryListDlg*>(&d);
    EXPECT_NE(list, nullptr);
    return *list;
}

// The column's cell texts from the top line down.
std::vector<std::string> Column(CCfgHistoryListDlg& d, int column) {
    std::vector<std::string> out;
    HistoryTableModel& m = d.Model();
    for (int line = 0; line < m.rowCount(); ++line)
        out.push_back(m.data(m.index(line, column), Qt::DisplayRole).toString().toStdString());
    return out;
}

// A real click on a column header.
void ClickHeader(CCfgHistoryListDlg& d, int column) {
    QHeaderView& h = d.Header();
    const QPoint at(h.sectionViewportPosition(column) + h.sectionSize(column) / 2, h.height() / 2);
    QTest::mouseClick(h.viewport(), Qt::LeftButton, {}, at);
}

TEST_F(HistoryX, SortResizeReopenAndClearFromTheMenu) {
    // Within the periods the history keeps, stored oldest first.
    const std::string ends[] = {NowMinus(40 * 86400), NowMinus(39 * 86400), NowMinus(10 * 86400),
                                NowMinus(120)};
    Add("mopera.net", ends[0], 90061000, 1000, 5);
    Add("abc.example", ends[1], 59000, 999, 7);
    Add("zz.example", ends[2], 3600000, 2000000000, 1);
    Add("abc.example", ends[3], 60000, 123456, 654321);
    StartAgreeingCard();
    ModalScript script;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitFor([&] { return Window().isVisible(); }));
    ASSERT_GT(app_->Dialup().Usage().PeriodBytes, 0);

    using V = std::vector<std::string>;
    script.Dialog([&](QDialog& d) {
        CCfgHistoryListDlg& list = List(d);
        ASSERT_TRUE(WaitFor([&] { return list.isVisible(); }));
        ASSERT_EQ(list.Model().rowCount(), 4);
        EXPECT_TRUE(list.isSizeGripEnabled());
        EXPECT_TRUE(list.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(Column(list, 0), (V{"mopera.net", "abc.example", "zz.example", "abc.example"}));
        EXPECT_EQ(Column(list, 3)[0], "25時間01分01秒");
        EXPECT_EQ(Column(list, 3)[1], "59秒");
        ClickHeader(list, 4);  // sent, ascending: 999 before 1,000, kBytes last
        EXPECT_EQ(Column(list, 4),
                  (V{"999 Bytes", "1,000 Bytes", "123,456 Bytes", "1,953,125 kBytes"}));
        EXPECT_EQ(list.Header().MarkColumn(), 4);
        ClickHeader(list, 4);  // descending
        EXPECT_EQ(Column(list, 4),
                  (V{"1,953,125 kBytes", "123,456 Bytes", "1,000 Bytes", "999 Bytes"}));
        EXPECT_FALSE(list.Header().MarkAscending());
        ClickHeader(list, 2);  // end, ascending as dates
        EXPECT_EQ(Column(list, 2), (V{ends[0], ends[1], ends[2], ends[3]}));
        ClickHeader(list, 2);
        EXPECT_EQ(Column(list, 2), (V{ends[3], ends[2], ends[1], ends[0]}));
        ClickHeader(list, 2);  // flipped twice: ascending again
        EXPECT_EQ(Column(list, 0), (V{"mopera.net", "abc.example", "zz.example", "abc.example"}));
        list.resize(860, 470);
        EXPECT_TRUE(WaitFor([&] { return list.width() == 860 && list.height() == 470; }));
        // The controls followed the size.
        EXPECT_EQ(Control<QWidget>(&list, 1)->geometry().topLeft(), QPoint(860 - 124, 470 - 38));
        EXPECT_EQ(Control<QWidget>(&list, 1087)->geometry().bottom() + 1, 470 - 87);
        Control<QPushButton>(&list, 1)->click();
    });
    OpenList();
    EXPECT_EQ(Gui("HistoryListCx"), 860);
    EXPECT_EQ(Gui("HistoryListCy"), 470);
    EXPECT_EQ(Gui("HistoryListMx"), 0);
    EXPECT_EQ(Gui("HistoryListSortColumn"), 2);
    EXPECT_EQ(Gui("HistoryListSortMode"), 1);

    struct stat before {};
    ASSERT_EQ(::stat(Mdb().c_str(), &before), 0);
    script.Box(IDS_HISTORY_CLEAR_CAPTION, IDS_HISTORY_CLEAR_TEXT, IDNO, MB_YESNO | MB_ICONWARNING);
    script.Box(IDS_HISTORY_CLEAR_CAPTION, IDS_HISTORY_CLEAR_TEXT, IDYES, MB_YESNO | MB_ICONWARNING);
    script.Dialog([&](QDialog& d) {
        CCfgHistoryListDlg& list = List(d);
        ASSERT_TRUE(WaitFor([&] { return list.isVisible(); }));
        // Restored from the settings file.
        EXPECT_EQ(list.size(), QSize(860, 470));
        EXPECT_EQ(list.m_sort.column, 2);
        EXPECT_EQ(list.m_sort.mode, 1);
        EXPECT_EQ(list.Header().MarkColumn(), 2);
        EXPECT_EQ(Column(list, 0), (V{"mopera.net", "abc.example", "zz.example", "abc.example"}));
        Control<QPushButton>(&list, 1086)->click();  // No: nothing happens
        EXPECT_EQ(list.Model().rowCount(), 4);
        EXPECT_FALSE(list.m_bHistoryCleared);
        Control<QPushButton>(&list, 1086)->click();
        EXPECT_EQ(list.Model().rowCount(), 0);
        EXPECT_TRUE(list.m_bHistoryCleared);
        EXPECT_EQ(list.Header().MarkColumn(), 2);  // the empty list still shows the sort
        Control<QPushButton>(&list, 1)->click();
    });
    OpenList();
    // The main window reloaded the period's figures; the file was compacted in place.
    EXPECT_EQ(app_->Dialup().Usage().PeriodBytes, 0);
    EXPECT_TRUE(app_->Dialup().Usage().HistoryDb.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(CompactionTempPath(Mdb())));
    struct stat after {};
    ASSERT_EQ(::stat(Mdb().c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // the compacted copy took the file's place
    // Read by the command line while the utility runs.
    int status = -1;
    EXPECT_EQ(Cli({"history"}, &status), "result=0\n");
    EXPECT_EQ(status, 0);
    // ... which still cannot write meanwhile.
    EXPECT_EQ(Cli({"history-add", "x", "2008/05/20 12:00:00", "1", "2", "3"}, &status),
              "result=9\n");
}

// At its default size the list shows every column whole: each header and each cell's text
// measured in the list's fonts fits its column, and the columns fit the list (no horizontal
// scrolling), with a plan whose remainders are long figures and a long entry name.
TEST_F(HistoryX, TheDefaultSizeShowsEveryColumnWhole) {
    const std::vector<std::string> plan = {"--charge-type", "3",          "--packet-size",
                                           "128",           "--packet-charge", "0.05",
                                           "--free-packets", "20000",     "--free-call",
                                           "1000",          "--max-charge", "5000"};
    int line = 0;
    for (const char* entry : {"mopera.net", "office,\"vpn\".example.jp", "会社の接続先"}) {
        for (long long sent : {999LL, 2940000LL, 1999999999LL}) {
            std::vector<std::string> args = {"history-add", entry, NowMinus(3600 * ++line),
                                             "3600000", std::to_string(sent), "1000"};
            args.insert(args.end(), plan.begin(), plan.end());
            int status = -1;
            Cli(args, &status);
            ASSERT_EQ(status, 0) << entry;
        }
    }
    StartAgreeingCard();
    ModalScript script;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitFor([&] { return Window().isVisible(); }));
    script.Dialog([&](QDialog& d) {
        CCfgHistoryListDlg& list = List(d);
        ASSERT_TRUE(WaitFor([&] { return list.isVisible(); }));
        ASSERT_EQ(list.Model().rowCount(), 9);
        auto* view = list.findChild<QTreeView*>();
        ASSERT_NE(view, nullptr);
        QHeaderView& h = list.Header();
        // The item view's own margins around a cell's text.
        const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        const QFontMetrics cells(view->font()), headers(h.font());
        HistoryTableModel& m = list.Model();
        for (int c = 0; c < m.columnCount(); ++c) {
            const QString title = m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            EXPECT_LE(headers.horizontalAdvance(title) + margin, h.sectionSize(c))
                << title.toStdString();
            for (int r = 0; r < m.rowCount(); ++r) {
                const QString text = m.data(m.index(r, c), Qt::DisplayRole).toString();
                EXPECT_LE(cells.horizontalAdvance(text) + margin, h.sectionSize(c))
                    << title.toStdString() << ": " << text.toStdString();
            }
        }
        EXPECT_LE(h.length(), view->viewport()->width()) << "the columns scroll sideways";
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
        list.accept();
    });
    OpenList();
}

TEST_F(HistoryX, ADamagedFileGivesTheOpenMessageAndAnEmptyList) {
    Add("mopera.net", "2008/05/20 12:00:00", 1000, 1, 2);
    {
        // The table pages overwritten with noise; the header still says SQLite.
        std::string bytes = ReadBytes(Mdb());
        ASSERT_GT(bytes.size(), 4096u);
        for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
        WriteBytes(Mdb(), bytes);
    }
    const std::string before = ReadBytes(Mdb());
    StartAgreeingCard();
    ModalScript script;
    // Said at the start, as connections go unrecorded from then on.
    script.Box(IDS_HISTORY_CAPTION, IDS_HISTORY_DAMAGED_TEXT, IDOK);
    ASSERT_TRUE(Start());
    ASSERT_FALSE(app_->Dialup().Usage().HistoryDb.IsOpen());
    EXPECT_EQ(app_->Dialup().Usage().HistoryDb.LastOpenResult(), HistoryResult::Damaged);
    script.Box(IDS_HISTORY_CAPTION, IDS_HISTORY_DAMAGED_TEXT, IDOK);
    script.Dialog([&](QDialog& d) {
        CCfgHistoryListDlg& list = List(d);
        EXPECT_TRUE(WaitFor([&] { return script.Shown().size() == 2; }));
        EXPECT_EQ(list.Model().rowCount(), 0);
        ClickHeader(list, 1);
        Control<QPushButton>(&list, 1)->click();
    });
    OpenList();
    // The totals sheet says the same and shows empty lists.
    script.Box(IDS_HISTORY_CAPTION, IDS_HISTORY_DAMAGED_TEXT, IDOK);
    script.Dialog([&](QDialog& d) {
        auto* sheet = qobject_cast<CCfgHistoryTotalSheet*>(&d);
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(WaitFor([&] { return script.Shown().size() == 3; }));
        EXPECT_EQ(Control<QComboBox>(sheet->MonthPage(), 1098)->count(), 0);
        EXPECT_EQ(Control<QComboBox>(sheet->EntryPage(), 1052)->count(), 0);
        EXPECT_TRUE(sheet->ChartPage()->Periods().empty());
        Control<QPushButton>(sheet, 1)->click();
    });
    FindMenuCommand(&Window(), ID_SET_TOTALS)->trigger();
    EXPECT_EQ(ReadBytes(Mdb()), before);
}

TEST_F(HistoryX, OddRowsShowWhatCanBeShown) {
    Add("mopera.net", "2008/05/20 12:00:00", 1000, 1, 2);
    const std::string longName(255, 'n');
    RawExec(Mdb(),
            "INSERT INTO RAS_HISTORY VALUES(NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL);"
            "INSERT INTO RAS_HISTORY VALUES('" + longName + "', -657434.0, 2958465.99998, -0.5,"
            "'-5', '99999999999999999999999', 'abc', '9223372036854775807', '-1');"
            "INSERT INTO RAS_HISTORY VALUES('far', 1e300, -1e300, 1e300, '', ' 7', NULL, '0', "
            "'x');"
            "INSERT INTO RAS_HISTORY VALUES(x'00ff', 'text', 'when', 'long', 1, 2.5, 3, 4, 5);");
    StartAgreeingCard();
    ModalScript script;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app_->Dialup().Usage().HistoryDb.IsOpen());
    using V = std::vector<std::string>;
    script.Dialog([&](QDialog& d) {
        CCfgHistoryListDlg& list = List(d);
        ASSERT_EQ(list.Model().rowCount(), 5);
        EXPECT_EQ(Column(list, 0)[1], "");
        EXPECT_EQ(Column(list, 0)[2], longName);
        EXPECT_EQ(Column(list, 1)[2], "0100/01/01 00:00:00");
        EXPECT_EQ(Column(list, 2)[2], "9999/12/31 23:59:58");
        // Negative and absurd figures and durations count as no value, in sums and here.
        EXPECT_EQ(Column(list, 3)[2], "");
        EXPECT_EQ(Column(list, 4)[2], "---");
        EXPECT_EQ(Column(list, 5)[2], "---");
        EXPECT_EQ(Column(list, 7)[2], "---");  // more than 15 digits
        EXPECT_EQ(Column(list, 8)[2], "---");
        EXPECT_EQ(Column(list, 1)[3], "");  // beyond the dates' range
        for (int c = 0; c < 9; ++c) EXPECT_EQ(Column(list, c)[1], c < 4 ? "" : "---") << c;
        // Sorting by each column, both ways, keeps every row.
        for (int c = 0; c < 9; ++c) {
            ClickHeader(list, c);
            ClickHeader(list, c);
            EXPECT_EQ(list.Model().rowCount(), 5);
        }
        Control<QPushButton>(&list, 1)->click();
    });
    OpenList();
    (void)V{};
    // The sheet over the same rows: a long name is chosen without widening the sheet.
    script.Dialog([&](QDialog& d) {
        auto* sheet = qobject_cast<CCfgHistoryTotalSheet*>(&d);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(WaitFor([&] { return sheet->isVisible(); }));
        const QSize size = sheet->size();
        auto* entries = Control<QComboBox>(sheet->EntryPage(), 1052);
        sheet->Tabs()->setCurrentIndex(1);
        const int at = entries->findText(QString::fromStdString(longName));
        ASSERT_GE(at, 0);
        entries->setCurrentIndex(at);
        EXPECT_EQ(Text(sheet->EntryPage(), 1117), "0 Bytes");
        EXPECT_LE(entries->geometry().right(), sheet->EntryPage()->width());
        EXPECT_EQ(sheet->size(), size);
        auto* periods = Control<QComboBox>(sheet->MonthPage(), 1098);
        // A month each from 2008 to the year 9999: the newest, the next and the oldest shown.
        EXPECT_GT(periods->count(), 95000);
        for (int i : {0, 1, periods->count() - 1}) periods->setCurrentIndex(i);
        EXPECT_FALSE(Text(sheet->MonthPage(), 1106).empty());
        sheet->Tabs()->setCurrentIndex(2);
        QApplication::processEvents();
        sheet->ChartPage()->grab();  // drawn over periods far apart
        Control<QPushButton>(sheet, 1)->click();
    });
    FindMenuCommand(&Window(), ID_SET_TOTALS)->trigger();
}

}  // namespace

namespace {


// "KEY=value" of zr5ka-cli's output.
long long Value(const std::string& out, const std::string& key) {
    const auto at = out.find(key + "=");
    return at == std::string::npos ? -1 : std::stoll(out.substr(at + key.size() + 1));
}

TEST_F(HistoryX, TotalsSheetFiguresEqualTheCommandLinesTotals) {
    // Two periods of calendar months (charge day 32) a month apart, one in between empty.
    Set("DUP_CONFIG", "ChargeDay", "32");
    Set("DUP_CONFIG", "ChargeType", "0");
    Set("DUP_CONFIG", "PacketCharge2", "0.2");
    Set("DUP_CONFIG", "PacketSize", "128");
    const std::string now = NowMinus(60);
    Add("mopera.net", now, 90061000, 2000000, 1000000);
    Add("ドコモ,テスト", NowMinus(62 * 86400), 3600000, 5000, 7000);
    Add("mopera.net", NowMinus(62 * 86400 + 60), 1000, 300, 400);
    StartAgreeingCard();
    ModalScript script;
    ASSERT_TRUE(Start());
    int status = -1;
    const std::string periods = Cli({"periods"}, &status);
    ASSERT_EQ(status, 0) << periods;
    std::vector<std::string> list;
    for (std::size_t at = 0; (at = periods.find("period=", at)) != std::string::npos; at += 7)
        list.push_back(periods.substr(at + 7, 23));
    ASSERT_GE(list.size(), 3u) << periods;

    script.Dialog([&](QDialog& d) {
        auto* sheet = qobject_cast<CCfgHistoryTotalSheet*>(&d);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(WaitFor([&] { return sheet->isVisible(); }));
        EXPECT_EQ(sheet->windowTitle(), ResText(IDS_TOTALS_SHEET_CAPTION));
        auto* ok = Control<QPushButton>(sheet, 1);
        auto* cancel = Control<QPushButton>(sheet, 2);
        EXPECT_FALSE(cancel->isVisible());
        EXPECT_EQ(ok->x(), cancel->x() - 6 - ok->width() - 60);
        ASSERT_EQ(sheet->Tabs()->count(), 5);
        EXPECT_EQ(sheet->Tabs()->tabText(0), "月別");
        EXPECT_EQ(sheet->Tabs()->tabText(1), "接続先別");
        EXPECT_EQ(sheet->Tabs()->tabText(3), "予測");  // after the chart
        EXPECT_EQ(sheet->Tabs()->tabText(4), "電波");

        QWidget* month = sheet->MonthPage();
        auto* periodsBox = Control<QComboBox>(month, 1098);
        ASSERT_EQ(periodsBox->count(), static_cast<int>(list.size()));
        for (int i = 0; i < periodsBox->count(); ++i) {
            SCOPED_TRACE(list[static_cast<std::size_t>(i)]);
            EXPECT_EQ(periodsBox->itemText(i).toStdString(), list[static_cast<std::size_t>(i)]);
            periodsBox->setCurrentIndex(i);
            const std::string& p = list[static_cast<std::size_t>(i)];
            const std::string totals = Cli({"totals", "--period", p.substr(0, 10), p.substr(13)});
            const long long sent = Value(totals, "DATA_SEND_SUM");
            const long long recv = Value(totals, "DATA_RECV_SUM");
            EXPECT_EQ(Text(month, 1106),
                      HistoryDurationText(Value(totals, "TIME_DURATION_SUM") / 86400.0));
            EXPECT_EQ(Text(month, 1107), HistoryBytesText(sent));
            EXPECT_EQ(Text(month, 1108), HistoryBytesText(recv));
            const std::string charge = Cli({"charge", std::to_string(sent + recv)});
            EXPECT_EQ(Text(month, 1109), HistoryChargeText(Value(charge, "charge")));
            EXPECT_EQ(Text(month, 1110), HistoryBytesText(Value(charge, "free_left")));
            EXPECT_EQ(Text(month, 1111), HistoryBytesText(Value(charge, "cap_left")));
        }
        // The empty month between shows zero figures.
        periodsBox->setCurrentIndex(1);
        EXPECT_EQ(Text(month, 1106), "0秒");
        EXPECT_EQ(Text(month, 1107), "0 Bytes");

        sheet->Tabs()->setCurrentIndex(1);
        QWidget* entry = sheet->EntryPage();
        auto* entries = Control<QComboBox>(entry, 1052);
        ASSERT_EQ(entries->count(), 2);
        for (int i = 0; i < entries->count(); ++i) {
            entries->setCurrentIndex(i);
            const std::string name = entries->itemText(i).toStdString();
            SCOPED_TRACE(name);
            const std::string totals = Cli({"totals", "--entry", name});
            EXPECT_EQ(Text(entry, 1116),
                      HistoryDurationText(Value(totals, "TIME_DURATION_SUM") / 86400.0));
            EXPECT_EQ(Text(entry, 1117), HistoryBytesText(Value(totals, "DATA_SEND_SUM")));
            EXPECT_EQ(Text(entry, 1118), HistoryBytesText(Value(totals, "DATA_RECV_SUM")));
        }
        EXPECT_EQ(Text(entry, 1116), entries->currentText() == "mopera.net" ? "25時間01分02秒"
                                                                           : "1時間00分00秒");

        sheet->Tabs()->setCurrentIndex(2);
        const auto& use = sheet->ChartPage()->Periods();
        ASSERT_EQ(use.size(), list.size());
        EXPECT_EQ(use.back().range, list.front());  // oldest left, newest right
        EXPECT_EQ(use.back().sent, 2000000);
        ok->click();
    });
    QAction* item = FindMenuCommand(&Window(), ID_SET_TOTALS);
    ASSERT_NE(item, nullptr);
    item->trigger();
}

}  // namespace

namespace {

TEST_F(HistoryX, ExportFromTheListEqualsTheCommandLinesCsv) {
    Add("a,b \"quoted\"", NowMinus(3 * 86400), 61000, 1000, 2000);
    Add("ドコモ,接続", NowMinus(2 * 86400), 3600000, 5, 6);
    Add("plain", NowMinus(86400), 1000, 0, 0);
    StartAgreeingCard();
    ModalScript script;
    ASSERT_TRUE(Start());
    const std::string good = root_.path() + "/export.csv";
    const std::string bad = "/proc/zr5ka-export.csv";
    auto choose = [](const std::string& path) {
        return [path](QDialog& d) {
            auto* fd = qobject_cast<QFileDialog*>(&d);
            ASSERT_NE(fd, nullptr);
            fd->selectFile(QString::fromStdString(path));
            static_cast<QDialog*>(fd)->accept();  // the file dialog's own check of the name
        };
    };
    script.Dialog([&](QDialog& d) {
        CCfgHistoryListDlg& list = List(d);
        ClickHeader(list, 0);  // the list's order is not the export's
        Control<QPushButton>(&list, 2100)->click();
        // A place no file can be made (also for root): the message, and nothing there.
        EXPECT_FALSE(list.ExportTo(QString::fromStdString(bad)));
        Control<QPushButton>(&list, 1)->click();
    });
    script.Dialog(choose(good));
    script.BoxCaption(IDS_HISTORY_EXPORT_ERROR_CAPTION);
    OpenList();
    int status = -1;
    const std::string csv = Cli({"history", "--csv"}, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(good), csv);
    EXPECT_NE(csv.find("\"a,b \"\"quoted\"\"\""), std::string::npos) << csv;
    ASSERT_FALSE(script.Shown().empty());
    EXPECT_TRUE(script.Shown().back().text.contains(QString::fromStdString(bad)));
    EXPECT_FALSE(std::filesystem::exists(bad));
}

TEST_F(HistoryX, ClosedMaximisedItKeepsTheSizeBeforeAndOpensMaximised) {
    Set("GUI_CONFIG", "HistoryListCx", "640");
    Set("GUI_CONFIG", "HistoryListCy", "400");
    StartAgreeingCard();
    ModalScript script;
    ASSERT_TRUE(Start());
    script.Dialog([&](QDialog& d) {
        CCfgHistoryListDlg& list = List(d);
        ASSERT_TRUE(WaitFor([&] { return list.isVisible(); }));
        EXPECT_EQ(list.size(), QSize(640, 400));
        list.showMaximized();
        EXPECT_TRUE(WaitFor([&] { return list.isMaximized() && list.width() > 640; }));
        // The controls follow the maximised size too.
        EXPECT_EQ(Control<QWidget>(&list, 1)->x(), list.width() - 124);
        Control<QPushButton>(&list, 1)->click();
    });
    OpenList();
    EXPECT_EQ(Gui("HistoryListMx"), 1);
    EXPECT_EQ(Gui("HistoryListCx"), 640);
    EXPECT_EQ(Gui("HistoryListCy"), 400);
    script.Dialog([&](QDialog& d) {
        CCfgHistoryListDlg& list = List(d);
        EXPECT_TRUE(WaitFor([&] { return list.isVisible() && list.isMaximized(); }));
        Control<QPushButton>(&list, 1)->click();
    });
    OpenList();
}

}  // namespace
