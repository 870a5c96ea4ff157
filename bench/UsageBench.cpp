// The history at a hundred times what fifteen busy months hold (450,000 rows, 30,000 a month),
// and the operations that run on it while the utility is in use: recording a connection (with
// the pruning check), reloading the period's running figures, and the totals queries.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "usage/CUsageAccount.h"
#include "usage/PeriodList.h"

using platform::COleDateTime;
using platform::COleDateTimeSpan;

namespace {

constexpr int kMonths = 15;
constexpr int kRowsPerMonth = 30000;
constexpr const char* kPassword = "BENCHPW";

struct History {
    History() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zr5ka-bench.XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        folder = tmpl;
        path = folder + "/ZR5KAUTL.mdb";
        if (account.HistoryDb.Open(path, std::string(kPassword)) != HistoryResult::Ok) std::abort();
        account.ChargeType = 3;
        account.PacketSize = 128;
        account.PacketCharge2 = 0.05;
        account.FreePackets = 20000;
        account.FreeCall1 = 1000;
        account.MaxCharge2 = 5000;
        account.NoticeCharge = 4000;
        account.NoticeRatio = 80;
        account.RecomputePlan();

        // Months from fourteen before this one up to this one, rows spread over each month.
        const COleDateTime now = COleDateTime::GetCurrentTime();
        for (int m = kMonths - 1; m >= 0; --m) FillMonth(now, m);
        std::vector<std::string> list;
        BuildPeriodList(list, 32, now.ToLocalTime(), now.ToLocalTime());
        currentStart = PeriodStartText(list[0]);
        currentEnd = PeriodEndText(list[0]);
    }
    // kRowsPerMonth rows spread over the month monthsBack months before now's.
    void FillMonth(const COleDateTime& now, int monthsBack) {
        const platform::DateTimeFields f = now.Fields().value_or(platform::DateTimeFields{});
        int year = f.year, month = f.month - monthsBack;
        while (month < 1) {
            month += 12;
            --year;
        }
        std::vector<HistoryRecord> rows(kRowsPerMonth);
        const COleDateTime first(year, month, 1, 0, 0, 0);
        const int days = platform::DaysInMonth(year, month);
        for (int i = 0; i < kRowsPerMonth; ++i) {
            auto& r = rows[static_cast<std::size_t>(i)];
            r.ENTRY = i % 3 == 0 ? "mopera.net" : (i % 3 == 1 ? "plala.or.jp" : "biglobe");
            r.TIME_END = first + COleDateTimeSpan(days * (i + 0.5) / kRowsPerMonth);
            r.TIME_DURATION = COleDateTime(600.0 / 86400.0);
            r.TIME_START = r.TIME_END - COleDateTimeSpan(r.TIME_DURATION.m_dt);
            r.DATA_SEND = std::to_string(1000 + i);
            r.DATA_RECV = std::to_string(50000 + i);
            r.LEFT_FREE = std::to_string(0);  // (a literal trips a false -Wrestrict of g++ 12)
            r.LEFT_LIMIT = std::to_string(100000 + i);
            r.CHARGE = std::to_string(i % 5000);
        }
        if (account.HistoryDb.InsertRecords(rows) != HistoryResult::Ok) std::abort();
    }

    ~History() {
        (void)account.HistoryDb.Close();  // a close always succeeds; the folder goes anyway
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::string folder, path, currentStart, currentEnd;
    // A connection of `ms` that ended at `end`, as the monitor tells it.
    void Ended(std::int64_t sent, std::int64_t received, std::uint64_t ms,
               platform::LocalTime end) {
        ConnectionSnapshot c;
        c.state = ConnectionState::Ended;
        c.entry = "mopera.net";
        c.sent = sent;
        c.received = received;
        c.milliseconds = ms;
        c.end = end;
        account.FollowConnection(c);
        account.ConnectionEndSeen(end);
    }
    CUsageAccount account;
};

History& TheHistory() {
    // Built on the first call. The benchmarks call this ahead of their timing loops, so the long
    // setup is not measured, whichever of them runs first.
    static History h;
    return h;
}

void BM_RecordConnection(benchmark::State& state) {
    History& h = TheHistory();
    h.account.ReloadPeriodTotals();
    for (auto _ : state) {
        h.Ended(123456, 654321, 600000, platform::LocalNow());
        if (h.account.RecordConnection(false) != HistoryResult::Ok)
            state.SkipWithError("insert failed");
    }
}

void BM_ReloadPeriodTotals(benchmark::State& state) {
    History& h = TheHistory();
    for (auto _ : state) h.account.ReloadPeriodTotals();
    benchmark::DoNotOptimize(h.account.PeriodBytes);
}

void BM_GetPeriodTotals(benchmark::State& state) {
    History& h = TheHistory();
    PeriodTotals t;
    for (auto _ : state)
        if (h.account.HistoryDb.GetPeriodTotals(h.currentStart, h.currentEnd, t) !=
            HistoryResult::Ok)
            state.SkipWithError("query failed");
    benchmark::DoNotOptimize(t.sent);
}

void BM_GetEntryTotals(benchmark::State& state) {
    History& h = TheHistory();
    EntryTotals t;
    for (auto _ : state)
        if (h.account.HistoryDb.GetEntryTotals("plala.or.jp", t) != HistoryResult::Ok)
            state.SkipWithError("query failed");
    benchmark::DoNotOptimize(t.sent);
}

void BM_GetEntryNames(benchmark::State& state) {
    History& h = TheHistory();
    std::vector<std::string> names;
    for (auto _ : state) benchmark::DoNotOptimize(h.account.HistoryDb.GetEntryNames(names));
    benchmark::DoNotOptimize(names.size());
}

void BM_GetHistoryPeriods(benchmark::State& state) {
    History& h = TheHistory();
    std::vector<std::string> list;
    for (auto _ : state) (void)h.account.GetHistoryPeriods(list, 32);  // only its time is measured
    benchmark::DoNotOptimize(list.size());
}

// A connection that starts a sixteenth period: the oldest month's 30,000 rows go.
void BM_RecordConnectionPruning(benchmark::State& state) {
    History& h = TheHistory();
    const COleDateTime now = COleDateTime::GetCurrentTime();
    for (auto _ : state) {
        state.PauseTiming();
        h.FillMonth(now, kMonths);
        state.ResumeTiming();
        h.Ended(1, 0, 1000, *now.ToLocalTime());
        if (h.account.RecordConnection(false) != HistoryResult::Ok)
            state.SkipWithError("insert failed");
    }
}

// Clearing the history (every row, then compaction), on a history of its own.
void BM_ClearHistory(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<History>();
        state.ResumeTiming();
        if (h->account.HistoryDb.DeleteAll() != HistoryResult::Ok ||
            h->account.HistoryDb.Compact() != HistoryResult::Ok)
            state.SkipWithError("clear failed");
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_RecordConnection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadPeriodTotals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetPeriodTotals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetEntryTotals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetEntryNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetHistoryPeriods)->Unit(benchmark::kMillisecond);
// The pass count is fixed because every pass also pays for an untimed insert of 30,000 rows, and a
// count chosen from the measured time alone could make the run very long.
BENCHMARK(BM_RecordConnectionPruning)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ClearHistory)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
