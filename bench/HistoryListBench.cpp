// Opening the history list on an empty history and on one of 450,000 rows (30,000 a month over
// 15 months), as a ratio, and sorting it by a number, a date and the entry name. Run with
// QT_QPA_PLATFORM=offscreen; prints median milliseconds of a few rounds.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/DataPaths.h"
#include "windows/usage/CCfgHistoryListDlg.h"
#include "usage/CUsageAccount.h"
#include "usage/HistoryFile.h"
#include "usage/HistoryRowSet.h"
#include "usage/HistorySort.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Sorts its own copy. The list must not be empty; of five values index 2 is taken.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A figure over rows that were not stored would mean nothing: the run stops instead.
void Insert(CHistoryDb& db, const std::vector<HistoryRecord>& rows) {
    if (db.InsertRecords(rows) == HistoryResult::Ok) return;
    std::fprintf(stderr, "the rows could not be stored\n");
    std::exit(1);
}

// Stores the rows in batches of 50,000 to limit the memory held at once. 450,000 rows make nine
// full batches, and the last Insert then gets an empty one, as it does for 0 rows. InsertRecords
// must accept that, or the run stops.
void Fill(CHistoryDb& db, int rows) {
    std::vector<HistoryRecord> batch;
    const char* names[] = {"mopera.net", "office.example.jp", "会社の接続先", "a,b\"c"};
    for (int i = 0; i < rows; ++i) {
        HistoryRecord r;
        r.ENTRY = names[i % 4];
        // The rows come in rising order of their end. With 450,000 of them the step is 0.001 day,
        // or 86.4 s. For 0 rows the loop body never runs, so there is no division by zero.
        const double end = 39448.0 + i * (450.0 / rows);  // from 2008/01/01 over 15 months
        r.TIME_END = platform::COleDateTime(end);
        r.TIME_START = platform::COleDateTime(end - 0.01);
        r.TIME_DURATION = platform::COleDateTime(0.01);
        // The L suffix is needed: 449,999 * 7919 is about 3.56 billion, too much for a 32-bit int.
        // The remainders scatter the values, so sorting by this column has real work to do.
        r.DATA_SEND = std::to_string((i * 7919L) % 5000000);
        r.DATA_RECV = std::to_string((i * 104729L) % 90000000);
        r.LEFT_FREE = std::to_string(i % 3 ? 0 : 2558001);
        // Charges repeat after 5000 rows, so in the large history 90 rows share each value and the
        // sort meets many ties.
        r.CHARGE = std::to_string(i % 5000);
        batch.push_back(r);
        if (batch.size() == 50000) {
            Insert(db, batch);
            batch.clear();
        }
    }
    Insert(db, batch);
}

// Opening: construction (reading and sorting the rows) and the first paint of the window.
double OpenList(CUsageAccount& account, const std::string& ini) {
    const auto t0 = Clock::now();
    CCfgHistoryListDlg dlg(account, ini);
    dlg.show();
    // Lets Qt deliver the events of showing the window; the repaint after it paints at once, so
    // the painting falls inside the measured time.
    QApplication::processEvents();
    dlg.repaint();
    const auto t1 = Clock::now();
    // Hiding and destroying the dialog come after the second time stamp and are not counted.
    dlg.hide();
    return Ms(t0, t1);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    char tmpl[] = "/tmp/zr5ka-history-bench-XXXXXX";
    const std::string dir = ::mkdtemp(tmpl);
    const int rounds = 5;
    std::printf("rows      open_ms   (median of %d)\n", rounds);
    double empty = 0;
    for (int rows : {0, 450000}) {
        const std::string mdb = dir + "/h" + std::to_string(rows) + ".mdb";
        const std::string ini = dir + "/h" + std::to_string(rows) + ".ini";
        CUsageAccount account;
        (void)OpenHistoryFile(account.HistoryDb, mdb);  // a fresh file in a fresh folder
        Fill(account.HistoryDb, rows);
        std::vector<double> t;
        for (int i = 0; i < rounds; ++i) t.push_back(OpenList(account, ini));
        const double m = Median(t);
        if (rows == 0) empty = m;
        std::printf("%-9d %8.1f\n", rows, m);
        if (rows > 0) {
            std::printf("ratio 450000 / 0: %.1f\n", m / empty);
            HistoryRowSet set;
            auto t0 = Clock::now();
            (void)LoadHistoryRows(account.HistoryDb, set);  // only its time is measured
            std::printf("read rows:        %8.1f ms\n", Ms(t0, Clock::now()));
            const struct {
                int column;
                const char* what;
            } sorts[] = {{kHistoryColSent, "sent (number)"},
                         {kHistoryColEnd, "end (date)"},
                         {kHistoryColEntry, "entry (name)"},
                         {kHistoryColCharge, "charge"}};
            for (const auto& s : sorts) {
                std::vector<double> st;
                for (int i = 0; i < rounds; ++i) {
                    t0 = Clock::now();
                    const auto order = SortHistoryRows(set, s.column, i % 2 == 0);
                    st.push_back(Ms(t0, Clock::now()));
                    if (order.size() != set.Size()) return 1;
                }
                std::printf("sort %-13s %8.1f ms\n", s.what, Median(st));
            }
        }
    }
    std::string rm = "rm -rf '" + dir + "'";
    return std::system(rm.c_str()) == 0 ? 0 : 1;
}
