// zr5ka-cli history [--csv [FILE]] | history-add | history-clear | totals | periods | plan | charge
// The history database of the data folder and the charge model under the settings file's plan.
// Plan figures given as options override the settings file for that call only.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliHistory.h"
#include "ResultNumbers.h"
#include "common/DataPaths.h"
#include "common/SettingsFile.h"
#include "usage/CUsageAccount.h"
#include "usage/ForecastReading.h"
#include "usage/HistoryCells.h"
#include "usage/HistoryCsv.h"
#include "usage/HistoryFile.h"
#include "usage/HistoryRowSet.h"
#include "usage/PeriodList.h"
#include "usage/PlanFieldRules.h"
#include "usage/UsageSettings.h"

using platform::LocalTime;

namespace {

// Lists, adds to and clears the connection history, and works out periods and charges under a
// plan. Commands that need a plan call LoadPlan first, which lays the options over the settings
// file's values; those that need rows then call OpenHistory. CHistoryDb or CUsageAccount does the
// work, and Finish prints the result code and turns it into the exit status. An account is built
// on a ConnectionFields owned by the caller, which must be filled before RecordConnection.
// RecordFinishedConnection offers the same recording path outside this file.
constexpr const char* kDateTimeFormat = "%Y/%m/%d %H:%M:%S";

// The whole text must be the number: from_chars takes no leading space or plus sign, reports
// overflow, and refuses a minus sign for an unsigned T. With "12x" it stores 12 but stops before
// the end, so out may have changed even when the answer is false.
template <typename T>
bool ParseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && !text.empty();
}

bool ParseReal(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    // from_chars also reads "inf" and "nan" as doubles; isfinite keeps them out of the range
    // checks that follow, where a NaN would pass both comparisons. Exponents are accepted, so
    // "1e3" is 1000.
    return r.ec == std::errc() && r.ptr == end && !text.empty() && std::isfinite(out);
}

// Day is for the bounds of totals, DayAndTime for the end of a recorded connection, Either for the
// range given to periods.
enum class DateForm { Day, DayAndTime, Either };

// "YYYY/MM/DD" (Day), "YYYY/MM/DD HH:MM:SS" (DayAndTime), or either.
bool ParseDate(const std::string& text, DateForm form, LocalTime& out) {
    const std::optional<LocalTime> t = platform::ParseLocalTime(text);
    if (!t) return false;
    out = *t;
    const bool hasTime = text.find(':') != std::string::npos;
    return form == DateForm::Either || hasTime == (form == DateForm::DayAndTime);
}

// The plan options take what the charge plan page takes, and nothing else.
struct IntOption {
    const char* name;
    // A pointer to member lets one loop in TakePlanOptions fill whichever field the row names.
    // Both bounds are inclusive.
    std::int32_t ChargeSettings::*field;
    std::int32_t min, max;
};

// Brings a bound to the type of the whole-number plan fields. The packet charge may be a fraction,
// so TakePlanOptions compares it with RangeOf directly instead.
std::int32_t MinOf(PlanField f) {
    return static_cast<std::int32_t>(RangeOf(f).min);
}
std::int32_t MaxOf(PlanField f) {
    return static_cast<std::int32_t>(RangeOf(f).max);
}

// A new whole-number option needs a row here and a mention in PLAN_OPTIONS. Charge type and charge
// day are bounded by a count, so their highest value is one less than it. --packet-charge is
// missing because its field is a double, which the member pointer can't name.
const IntOption kPlanOptions[] = {
    {"--charge-type", &ChargeSettings::ChargeType, 0, kPlanTypes - 1},
    {"--free-packets", &ChargeSettings::FreePackets, MinOf(PlanField::FreePackets),
     MaxOf(PlanField::FreePackets)},
    {"--free-call", &ChargeSettings::FreeCall1, MinOf(PlanField::FreeCall1),
     MaxOf(PlanField::FreeCall1)},
    {"--max-charge", &ChargeSettings::MaxCharge2, MinOf(PlanField::MaxCharge2),
     MaxOf(PlanField::MaxCharge2)},
    {"--packet-size", &ChargeSettings::PacketSize, MinOf(PlanField::PacketSize),
     MaxOf(PlanField::PacketSize)},
    {"--notice-charge", &ChargeSettings::NoticeCharge, MinOf(PlanField::NoticeCharge),
     MaxOf(PlanField::NoticeCharge)},
    {"--notice-ratio", &ChargeSettings::NoticeRatio, MinOf(PlanField::NoticeRatio),
     MaxOf(PlanField::NoticeRatio)},
    {"--charge-day", &ChargeSettings::ChargeDay, 0, kChargeDayItems - 1},
};

// Says on standard error which option was refused; false.
bool RefuseOption(const std::string& name, const std::string& value, const std::string& range) {
    std::fprintf(stderr, "zr5ka-cli: %s %s: takes %s\n", name.c_str(), value.c_str(),
                 range.c_str());
    return false;
}

// The arguments that are not plan options, in order; false on a bad or incomplete option.
bool TakePlanOptions(const std::vector<std::string>& args, ChargeSettings& plan,
                     std::vector<std::string>& rest) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool matched = false;
        if (a == "--packet-charge") {
            const PlanFieldRange& r = RangeOf(PlanField::PacketCharge2);
            if (i + 1 == args.size() || !ParseReal(args[i + 1], plan.PacketCharge2)) return false;
            if (plan.PacketCharge2 < r.min || plan.PacketCharge2 > r.max)
                return RefuseOption(a, args[i + 1], "a number from 0.001 to 999999");
            matched = true;
        }
        for (const auto& o : kPlanOptions) {
            if (a != o.name) continue;
            if (i + 1 == args.size() || !ParseWhole(args[i + 1], plan.*o.field)) return false;
            if (plan.*o.field < o.min || plan.*o.field > o.max)
                return RefuseOption(a, args[i + 1],
                                    "a whole number from " + std::to_string(o.min) + " to " +
                                        std::to_string(o.max));
            matched = true;
        }
        if (matched) {
            ++i;
        } else if (a.rfind("--", 0) == 0 && a != "--period" && a != "--entry" && a != "--from" &&
                   a != "--to" && a != "--at") {
            return false;
        } else {
            rest.push_back(a);
        }
    }
    return true;
}

// The settings file's plan with the options applied, and the arguments left over.
bool LoadPlan(CliContext& ctx, CUsageAccount& account, const DataPaths& paths,
              std::vector<std::string>& rest) {
    // The account serves as the ChargeSettings here, so file values and options land in the same
    // fields, the options last.
    LoadChargePlan(paths.ini, account);
    if (!TakePlanOptions(ctx.args, account, rest)) return false;
    // Must follow the options; otherwise the figures derived from the plan would still belong to
    // the settings file's values.
    account.RecomputePlan();
    return true;
}

// Read suits commands that only list or add up; Write is for those that add or delete rows.
enum class Access { Write, Read };

// Opens the data folder's history; on failure says why on standard error. Reading works also
// while the utility has the file open; where there is no file yet, an empty one is made.
bool OpenHistory(CHistoryDb& db, const DataPaths& paths, Access access = Access::Write) {
    PrepareDataFolder(paths);
    // Scripts that start many writers at once may let each wait longer for its turn.
    if (const char* wait = std::getenv("ZR5KA_HISTORY_WAIT_MS")) {
        int ms = 0;
        const auto [end, ec] = std::from_chars(wait, wait + std::strlen(wait), ms);
        if (ec == std::errc() && *end == '\0' && ms >= 0) db.BusyTimeoutMs = ms;
    }
    HistoryResult rc = HistoryResult::NoFile;
    if (access == Access::Read) rc = OpenHistoryFileForReading(db, paths.mdb);
    if (rc == HistoryResult::NoFile) rc = OpenHistoryFile(db, paths.mdb);
    if (rc == HistoryResult::Ok) return true;
    std::fprintf(stderr, "zr5ka-cli: %s: %s; it was left as it is\n", paths.mdb.c_str(),
                 HistoryResultText(rc));
    std::printf("result=%d\n", ResultNumber(rc));
    return false;
}

int Finish(HistoryResult result) {
    std::printf("result=%d\n", ResultNumber(result));
    // As the entry commands do: the reason in words after the number, and on standard error.
    if (result != HistoryResult::Ok && result != HistoryResult::NoRow) {
        std::printf("reason=%s\n", HistoryResultText(result));
        std::fprintf(stderr, "zr5ka-cli: %s\n", HistoryResultText(result));
    }
    return result == HistoryResult::Ok ? 0 : 1;
}

// One field of a history line: tabs and line breaks would split the line.
std::string Field(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

// Whole seconds of a span in days, held inside 64 bits.
long long WholeSeconds(double days) {
    return HistoryWholeSeconds(days);
}

int PrintHistory(const HistoryRowSet& rows) {
    for (std::size_t r = 0; r < rows.Size(); ++r) {
        std::string line;
        for (int c = 0; c < kHistoryColumnCount; ++c) {
            if (c) line += '\t';
            // The entry name escaped: a control character in a hand-made row stays visible.
            const std::string* entry = c == kHistoryColEntry ? rows.Entry(r) : nullptr;
            line += entry ? HistoryShownEntry(*entry) : Field(HistoryExportText(rows, r, c));
        }
        line += '\n';
        std::fputs(line.c_str(), stdout);
    }
    return Finish(HistoryResult::Ok);
}

// history --csv [FILE]: to standard output (nothing else is printed there), or to FILE whole
// or not at all.
int ExportHistory(const HistoryRowSet& rows, const std::string& file) {
    if (file.empty() || file == "-") {
        const std::string text = HistoryCsvText(rows);
        const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                        std::fflush(stdout) == 0;
        if (!ok) std::fprintf(stderr, "zr5ka-cli: the CSV could not be written\n");
        return ok ? 0 : 1;
    }
    const HistoryCsvWrite written = WriteHistoryCsv(rows, file);
    if (written.result != HistoryCsvResult::Ok) {
        std::fprintf(stderr, "zr5ka-cli: %s: %s; nothing was written\n", file.c_str(),
                     std::strerror(written.osError));
        return 1;
    }
    std::printf("file=%s\nrows=%zu\n", file.c_str(), rows.Size());
    return Finish(HistoryResult::Ok);
}

int History(CliContext& ctx) {
    const auto& a = ctx.args;
    const bool csv = !a.empty() && a[0] == "--csv";
    if (csv ? a.size() > 2 : !a.empty()) return CliUsageError("history");
    CHistoryDb db;
    if (!OpenHistory(db, CurrentDataPaths(), Access::Read)) return 1;
    // Read whole first: the file is not held while the output is written (to a pipe that may
    // be slow to drain).
    HistoryRowSet rows;
    const HistoryResult rc = LoadHistoryRows(db, rows);
    (void)db.Close();  // a reader's close writes nothing: what was read is what counts
    if (rc != HistoryResult::Ok) return Finish(rc);
    return csv ? ExportHistory(rows, a.size() == 2 ? a[1] : std::string()) : PrintHistory(rows);
}

// A connection that ended at `end`, recorded as the utility records a line that dropped.
HistoryResult RecordEnded(CUsageAccount& account, const std::string& entry, LocalTime end,
                          std::uint64_t milliseconds, std::int64_t sent, std::int64_t received) {
    ConnectionSnapshot connection;
    connection.state = ConnectionState::Ended;
    connection.entry = entry;
    connection.milliseconds = milliseconds;
    connection.sent = sent;
    connection.received = received;
    connection.end = end;
    account.FollowConnection(connection);
    account.ConnectionEndSeen(end);
    return account.RecordConnection(false);
}

int HistoryAdd(CliContext& ctx) {
    CUsageAccount account;
    const DataPaths paths = CurrentDataPaths();
    std::vector<std::string> a;
    if (!LoadPlan(ctx, account, paths, a) || a.size() != 5) return CliUsageError("history-add");
    LocalTime end;
    std::uint64_t ms = 0;
    std::int64_t sent = 0, received = 0;
    if (a[0].empty() || !ParseDate(a[1], DateForm::DayAndTime, end) || !ParseWhole(a[2], ms) ||
        !ParseWhole(a[3], sent) || !ParseWhole(a[4], received) || sent < 0 || received < 0)
        return CliUsageError("history-add");
    if (!OpenHistory(account.HistoryDb, paths)) return 1;
    // The running figures of the period that holds the end, as they are when a line drops.
    account.ReloadPeriodTotals(end);
    return Finish(RecordEnded(account, a[0], end, ms, sent, received));
}

}  // namespace

HistoryResult RecordFinishedConnection(const std::string& entry, std::uint64_t milliseconds,
                                       std::int64_t sent, std::int64_t received) {
    CUsageAccount account;
    const DataPaths paths = CurrentDataPaths();
    CliContext none;
    std::vector<std::string> rest;
    LoadPlan(none, account, paths, rest);
    if (!OpenHistory(account.HistoryDb, paths)) return HistoryResult::NotOpen;
    const LocalTime end = platform::LocalNow();
    account.ReloadPeriodTotals(end);
    const HistoryResult rc = RecordEnded(account, entry, end, milliseconds, sent, received);
    std::printf("recorded=%d\n", ResultNumber(rc));
    if (rc != HistoryResult::Ok) std::fprintf(stderr, "zr5ka-cli: %s\n", HistoryResultText(rc));
    return rc;
}

namespace {

int HistoryClear(CliContext& ctx) {
    if (!ctx.args.empty()) return CliUsageError("history-clear");
    CHistoryDb db;
    if (!OpenHistory(db, CurrentDataPaths())) return 1;
    HistoryResult rc = db.DeleteAll();
    if (rc == HistoryResult::Ok) rc = db.Compact();
    return Finish(rc);
}

int Totals(CliContext& ctx) {
    const auto& a = ctx.args;
    const bool period = a.size() == 3 && a[0] == "--period";
    const bool entry = a.size() == 2 && a[0] == "--entry";
    LocalTime d;
    if (!period && !entry) return CliUsageError("totals");
    if (period && (!ParseDate(a[1], DateForm::Day, d) || !ParseDate(a[2], DateForm::Day, d)))
        return CliUsageError("totals");
    CHistoryDb db;
    if (!OpenHistory(db, CurrentDataPaths(), Access::Read)) return 1;
    if (period) {
        PeriodTotals t;
        const HistoryResult rc = db.GetPeriodTotals(a[1], a[2], t);
        std::printf(
            "TIME_DURATION_SUM=%lld\nDATA_SEND_SUM=%lld\nDATA_RECV_SUM=%lld\n"
            "LEFT_FREE_SUM=%lld\nLEFT_LIMIT_SUM=%lld\nCHARGE_SUM=%d\n",
            WholeSeconds(t.duration.count()), static_cast<long long>(t.sent),
            static_cast<long long>(t.received), static_cast<long long>(t.freeLeft),
            static_cast<long long>(t.capLeft), t.charge);
        return Finish(rc);
    }
    EntryTotals t;
    const HistoryResult rc = db.GetEntryTotals(a[1], t);
    std::printf("TIME_DURATION_SUM=%lld\nDATA_SEND_SUM=%lld\nDATA_RECV_SUM=%lld\n",
                WholeSeconds(t.duration.count()), static_cast<long long>(t.sent),
                static_cast<long long>(t.received));
    return Finish(rc);
}

int Periods(CliContext& ctx) {
    CUsageAccount account;
    const DataPaths paths = CurrentDataPaths();
    std::vector<std::string> a;
    if (!LoadPlan(ctx, account, paths, a)) return CliUsageError("periods");
    LocalTime from, to;
    bool haveFrom = false, haveTo = false;
    for (std::size_t i = 0; i < a.size(); i += 2) {
        if (i + 1 == a.size()) return CliUsageError("periods");
        if (a[i] == "--from" && !haveFrom && ParseDate(a[i + 1], DateForm::Either, from))
            haveFrom = true;
        else if (a[i] == "--to" && !haveTo && ParseDate(a[i + 1], DateForm::Either, to))
            haveTo = true;
        else
            return CliUsageError("periods");
    }
    if (haveFrom != haveTo) return CliUsageError("periods");
    std::vector<std::string> list;
    std::optional<LocalTime> periodEnd;
    HistoryResult rc = HistoryResult::Ok;
    if (haveFrom) {
        account.BuildPeriodList(list, account.ChargeDay, from, to, &periodEnd);
    } else {
        if (!OpenHistory(account.HistoryDb, paths, Access::Read)) return 1;
        rc = account.GetHistoryPeriods(list, account.ChargeDay);
    }
    for (const auto& p : list) std::printf("period=%s\n", p.c_str());
    const std::string endText =
        periodEnd ? platform::FormatLocalTime(*periodEnd, kDateTimeFormat) : std::string();
    std::printf("period_end=%s\n", endText.c_str());
    return Finish(rc);
}

// Prints the plan's own fields first, under the same keys as the settings command, then the
// figures that RecomputePlan leaves in the account. Call it after LoadPlan, so that both groups
// describe the same plan.
void PrintPlan(const CUsageAccount& p) {
    std::printf(
        "ChargeType=%d\nFreePackets=%d\nFreeCall1=%d\nPacketCharge2=%s\nMaxCharge2=%d\n"
        "PacketSize=%d\nNoticeCharge=%d\nNoticeRatio=%d\nChargeDay=%d\n",
        p.ChargeType, p.FreePackets, p.FreeCall1, FormatPacketCharge(p.PacketCharge2).c_str(),
        p.MaxCharge2, p.PacketSize, p.NoticeCharge, p.NoticeRatio, p.ChargeDay);
    std::printf(
        "ActivePlan=%d\nBaseFee=%d\nCapFee=%d\nFreeBytes=%lld\nCapBytes=%lld\n"
        "NoticeBytes=%lld\n",
        p.ActivePlan, p.BaseFee, p.CapFee, static_cast<long long>(p.FreeBytes),
        static_cast<long long>(p.CapBytes), static_cast<long long>(p.NoticeBytes));
}

int Plan(CliContext& ctx) {
    CUsageAccount account;
    std::vector<std::string> rest;
    if (!LoadPlan(ctx, account, CurrentDataPaths(), rest) || !rest.empty())
        return CliUsageError("plan");
    PrintPlan(account);
    return 0;
}

int Charge(CliContext& ctx) {
    CUsageAccount account;
    std::vector<std::string> rest;
    std::int64_t bytes = 0;
    if (!LoadPlan(ctx, account, CurrentDataPaths(), rest) || rest.size() != 1 ||
        !ParseWhole(rest[0], bytes) || bytes < 0)
        return CliUsageError("charge");
    std::int64_t freeLeft = 0, capLeft = 0;
    const std::int32_t charge = account.GetChargeForBytes(bytes, freeLeft, capLeft);
    if (charge < 0)
        std::puts("charge=---");
    else
        std::printf("charge=%d\n", charge);
    std::printf("free_left=%lld\ncap_left=%lld\n", static_cast<long long>(freeLeft),
                static_cast<long long>(capLeft));
    return 0;
}

// forecast [--at DATE]: the period's forecast as of DATE (now without it).
std::string OrNone(bool has, long long value) {
    return has ? std::to_string(value) : std::string("---");
}

int Forecast(CliContext& ctx) {
    CUsageAccount account;
    const DataPaths paths = CurrentDataPaths();
    std::vector<std::string> a;
    if (!LoadPlan(ctx, account, paths, a)) return CliUsageError("forecast");
    LocalTime now = platform::LocalNow();
    if (a.size() == 2 && a[0] == "--at") {
        if (!ParseDate(a[1], DateForm::Either, now)) return CliUsageError("forecast");
    } else if (!a.empty()) {
        return CliUsageError("forecast");
    }
    if (!OpenHistory(account.HistoryDb, paths, Access::Read)) return 1;
    const ForecastReading r = ReadPeriodForecast(account, now, false);
    (void)account.HistoryDb.Close();  // a reader's close writes nothing
    std::printf("at=%s\n", platform::FormatLocalTime(now, kDateTimeFormat).c_str());
    if (!r.period) {
        std::puts("period=---");
        return Finish(r.result);
    }
    const PeriodForecast& f = r.forecast;
    std::printf("period_start=%s\nperiod_end=%s\ndays_left=%d\nused_bytes=%lld\n"
                "recent_start=%s\nrecent_bytes=%lld\n",
                platform::FormatLocalTime(r.period->start, kDateTimeFormat).c_str(),
                platform::FormatLocalTime(r.period->end, kDateTimeFormat).c_str(), f.daysLeft,
                static_cast<long long>(f.usedBytes),
                platform::FormatLocalTime(r.input.recentStart, kDateTimeFormat).c_str(),
                static_cast<long long>(r.input.recentBytes));
    std::printf("forecast_bytes=%lld\nrecent_pace_bytes=%lld\nlow_bytes=%lld\nhigh_bytes=%lld\n",
                static_cast<long long>(f.bytes), static_cast<long long>(f.recentPaceBytes),
                static_cast<long long>(f.lowBytes), static_cast<long long>(f.highBytes));
    const bool charged = f.charge >= 0;
    std::printf("charge=%s\nlow_charge=%s\nhigh_charge=%s\n", OrNone(charged, f.charge).c_str(),
                OrNone(charged, f.lowCharge).c_str(), OrNone(charged, f.highCharge).c_str());
    std::printf("notice_budget=%s\ncap_budget=%s\nnotice_reached=%d\ncap_reached=%d\n",
                OrNone(f.noticeBudget.has_value(), f.noticeBudget.value_or(0)).c_str(),
                OrNone(f.capBudget.has_value(), f.capBudget.value_or(0)).c_str(),
                f.noticeReached ? 1 : 0, f.capReached ? 1 : 0);
    std::printf("notice_at=%s\n",
                f.noticeAt ? platform::FormatLocalTime(*f.noticeAt, kDateTimeFormat).c_str()
                           : "---");
    return Finish(r.result);
}

// signal-history [--since DATE] [--csv FILE]: the timeline's readings since DATE (all kept
// without it), tab-separated lines, or CSV to FILE (whole or not at all).
std::string SignalCsv(const std::vector<SignalReading>& rows) {
    std::string out = "TIME,LEVEL,REGISTRATION\r\n";
    for (const SignalReading& r : rows)
        out += platform::FormatLocalTime(r.time, kDateTimeFormat) + "," + std::to_string(r.level) +
               "," + std::to_string(r.registration) + "\r\n";
    return out;
}

bool WriteWhole(const std::string& file, const std::string& text, int& error) {
    const std::string temp = file + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wbx");
    if (!f) {
        error = errno;
        return false;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    error = errno;
    if (std::fclose(f) != 0 || !ok || std::rename(temp.c_str(), file.c_str()) != 0) {
        if (!error) error = errno;
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

int SignalHistory(CliContext& ctx) {
    const auto& a = ctx.args;
    std::optional<LocalTime> since;
    std::optional<std::string> csv;
    for (std::size_t i = 0; i < a.size(); i += 2) {
        if (i + 1 == a.size()) return CliUsageError("signal-history");
        LocalTime t;
        if (a[i] == "--since" && !since && ParseDate(a[i + 1], DateForm::Either, t))
            since = t;
        else if (a[i] == "--csv" && !csv && !a[i + 1].empty())
            csv = a[i + 1];
        else
            return CliUsageError("signal-history");
    }
    CHistoryDb db;
    if (!OpenHistory(db, CurrentDataPaths(), Access::Read)) return 1;
    std::vector<SignalReading> rows;
    const HistoryResult rc = db.ReadSignalReadings(since.value_or(platform::kFirstLocalTime), rows);
    (void)db.Close();  // a reader's close writes nothing
    if (rc != HistoryResult::Ok) return Finish(rc);
    if (csv) {
        int error = 0;
        if (!WriteWhole(*csv, SignalCsv(rows), error)) {
            std::fprintf(stderr, "zr5ka-cli: %s: %s; nothing was written\n", csv->c_str(),
                         std::strerror(error));
            return 1;
        }
        std::printf("file=%s\nrows=%zu\n", csv->c_str(), rows.size());
        return Finish(rc);
    }
    for (const SignalReading& r : rows)
        std::printf("%s\t%d\t%d\n", platform::FormatLocalTime(r.time, kDateTimeFormat).c_str(),
                    r.level, r.registration);
    return Finish(rc);
}

#define PLAN_OPTIONS                                                                          \
    "[--charge-type N] [--free-packets N] [--free-call YEN] [--packet-charge YEN]\n"          \
    "        [--max-charge YEN] [--packet-size BYTES] [--notice-charge YEN] [--notice-ratio " \
    "PERCENT] [--charge-day N]"

CliRegistration history({"history",
                         "[--csv [FILE]]\n        print every history row (tab-separated columns "
                         "in order), or the history as CSV\n        in TIME_END order (to FILE, "
                         "or standard output)",
                         History, 40, CliGroup::Usage});
CliRegistration historyAdd({"history-add",
                            "ENTRY \"YYYY/MM/DD HH:MM:SS\" MS SENT RECV " PLAN_OPTIONS
                            "\n        record a finished connection",
                            HistoryAdd, 41, CliGroup::Usage});
CliRegistration historyClear({"history-clear", "  delete every history row and compact the file",
                              HistoryClear, 42, CliGroup::Usage});
CliRegistration totals({"totals", "--period YYYY/MM/DD YYYY/MM/DD | --entry NAME", Totals, 43, CliGroup::Usage});
CliRegistration periods({"periods", "[--charge-day N] [--from DATE --to DATE]", Periods, 44, CliGroup::Usage});
CliRegistration plan({"plan", PLAN_OPTIONS, Plan, 45, CliGroup::Usage});
CliRegistration charge({"charge", "BYTES " PLAN_OPTIONS, Charge, 46, CliGroup::Usage});
CliRegistration forecast({"forecast",
                          "[--at DATE] " PLAN_OPTIONS
                          "\n        the billing period's forecast and daily budget as of DATE "
                          "(now without it)",
                          Forecast, 47, CliGroup::Usage});
CliRegistration signalHistory({"signal-history",
                               "[--since DATE] [--csv FILE]\n        the signal timeline's "
                               "readings (time, level 0-9, registration 0-5) since DATE",
                               SignalHistory, 48, CliGroup::Usage});

}  // namespace
