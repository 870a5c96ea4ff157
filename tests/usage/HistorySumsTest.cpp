// The period and entry sums the file keeps per day and per entry must always equal the sums over
// the rows themselves: rows of every odd kind, ranges of every length, after deletions too.
#include <cstdlib>
#include <random>

#include "HistoryTestUtil.h"

using platform::COleDateTime;

namespace {

// A figure as the rows read it: the rows give only the figures that count, so their number.
std::int64_t LeadingInteger(const std::optional<std::string>& text) {
    // An absent figure adds nothing, the same as 0.
    if (!text) return 0;
    // strtoll skips leading blanks and stops at the first character that is not a digit: " 45"
    // gives 45, "123yen" gives 123 and "abc" gives 0.
    return std::strtoll(text->c_str(), nullptr, 10);
}

struct Sums {
    std::int64_t rows = 0, sent = 0, received = 0, freeLeft = 0, capLeft = 0, charge = 0;
    double seconds = 0;
};

// The rows whose TIME_END rounds to a second from start 00:00:00 to end 23:59:59.
Sums ByWalk(CHistoryDb& db, const char* start, const char* end, const char* entry = nullptr) {
    Sums s;
    // Both bounds are counted in seconds from day zero. The end bound is the last second of the
    // end day, so a range with the same start and end covers 86400 whole seconds.
    const double lo = At(start).LinearDays() * 86400.0;
    std::string last = std::string(end) + " 23:59:59";
    const double hi = At(last.c_str()).LinearDays() * 86400.0;
    db.OpenTable();
    for (auto* t = db.Table(); !t->IsEOF(); t->MoveNext()) {
        const HistoryRecord& r = t->Current();
        // With an entry given, the dates are ignored: a row counts whatever its TIME_END is, even
        // when that is not a valid time.
        if (entry) {
            if (r.ENTRY != entry) continue;
        } else {
            if (!r.TIME_END.IsValid()) continue;
            // Rounding decides the day near midnight. An end 0.4 s before midnight rounds to
            // midnight and belongs to the next day, while one 0.6 s before rounds to 23:59:59 and
            // stays.
            const double sec = std::round(r.TIME_END.LinearDays() * 86400.0);
            if (sec < lo || sec > hi) continue;
        }
        ++s.rows;
        // A row without a usable duration adds no seconds, but its other figures still count.
        // Durations are fractions of a day, so 0.001 adds 86.4 s.
        if (r.TIME_DURATION.GetStatus() != COleDateTime::null &&
            r.TIME_DURATION.GetStatus() != COleDateTime::invalid)
            s.seconds += r.TIME_DURATION.m_dt * 86400.0;
        s.sent += LeadingInteger(r.DATA_SEND);
        s.received += LeadingInteger(r.DATA_RECV);
        s.freeLeft += LeadingInteger(r.LEFT_FREE);
        s.capLeft += LeadingInteger(r.LEFT_LIMIT);
        s.charge += LeadingInteger(r.CHARGE);
    }
    db.CloseTable();
    return s;
}

std::string NumberText(std::mt19937& rng) {
    const int v = static_cast<int>(rng() % 100000);
    // Four odd forms get one chance in six each: negative, with a leading blank, with a trailing
    // unit, and no number at all. The default takes the remaining two.
    switch (rng() % 6) {
        case 0:
            return "-" + std::to_string(v);
        case 1:
            return " " + std::to_string(v);
        case 2:
            return std::to_string(v) + "yen";
        case 3:
            return "abc";
        default:
            return std::to_string(v);
    }
}

std::string TimeValue(std::mt19937& rng) {
    // The result is pasted into SQL as it stands, so NULL comes without quotes and the text value
    // brings its own. Six values in ten fall through to an ordinary date.
    switch (rng() % 10) {
        case 0:
            return "NULL";
        case 1:
            return "'garbage'";
        case 2:
            return "1e300";
        case 3:
            // Before day zero an OLE date still counts its fraction forward: -1.25 is 1899/12/29
            // 06:00, not 1899/12/28 18:00.
            return "-" + std::to_string(rng() % 3) + ".25";  // before 1899-12-31
        default: {
            // Days around May 2008, some within half a second of midnight.
            const double day = 39560 + static_cast<double>(rng() % 60);
            const double offsets[] = {0.0,          0.4 / 86400,
                                      -0.4 / 86400, 0.6 / 86400,
                                      -0.6 / 86400, static_cast<double>(rng() % 86400) / 86400};
            char buf[64];
            // 17 significant digits bring a double back unchanged; fewer could lose the offsets of
            // less than a second around midnight.
            std::snprintf(buf, sizeof buf, "%.17g", day + offsets[rng() % 6]);
            return buf;
        }
    }
}

void ExpectSame(CHistoryDb& db, const char* start, const char* end) {
    SCOPED_TRACE(std::string(start) + " - " + end);
    const Sums walk = ByWalk(db, start, end);
    PeriodTotals t;
    ASSERT_EQ(db.GetPeriodTotals(start, end, t), HistoryResult::Ok);
    EXPECT_EQ(t.sent, walk.sent);
    EXPECT_EQ(t.received, walk.received);
    EXPECT_EQ(t.freeLeft, walk.freeLeft);
    EXPECT_EQ(t.capLeft, walk.capLeft);
    EXPECT_EQ(t.charge, walk.charge);
    EXPECT_NEAR(std::chrono::duration<double>(t.duration).count(), walk.seconds, 1e-3);
}

TEST_F(HistoryFileTest, KeptSumsEqualTheSumsOverTheRows) {
    {
        CHistoryDb db;
        ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    }
    std::mt19937 rng(20080520);
    std::string sql = "BEGIN;";
    for (int i = 0; i < 2000; ++i) {
        const char* entries[] = {"'a'", "'b'", "NULL", "'c'"};
        sql += "INSERT INTO RAS_HISTORY VALUES(" + std::string(entries[rng() % 4]) + ", NULL, " +
               TimeValue(rng) + ", " + (rng() % 8 ? "0.001" : "'x'") + ", '" + NumberText(rng) +
               "', '" + NumberText(rng) + "', '" + NumberText(rng) + "', '" + NumberText(rng) +
               "', " + (rng() % 5 ? "'" + NumberText(rng) + "'" : std::string("NULL")) + ");";
    }
    sql += "COMMIT;";
    RawExec(Path(), sql);

    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    const char* ranges[][2] = {{"2008/04/24", "2008/04/24"}, {"2008/04/20", "2008/05/20"},
                               {"2008/05/01", "2008/05/31"}, {"2008/01/01", "2008/12/31"},
                               {"1899/12/29", "1899/12/31"}, {"1899/12/30", "2008/05/15"}};
    for (const auto& r : ranges) ExpectSame(db, r[0], r[1]);

    ASSERT_EQ(db.DeletePeriod("2008/05/01", "2008/05/10"), HistoryResult::Ok);
    ASSERT_EQ(db.DeletePeriod("1899/12/29", "1899/12/29"), HistoryResult::Ok);
    for (const auto& r : ranges) ExpectSame(db, r[0], r[1]);
    for (const char* entry : {"a", "b", "c"}) {
        SCOPED_TRACE(entry);
        const Sums walk = ByWalk(db, "2008/01/01", "2008/01/01", entry);
        EntryTotals e;
        ASSERT_EQ(db.GetEntryTotals(entry, e), HistoryResult::Ok);
        EXPECT_EQ(e.sent, walk.sent);
        EXPECT_EQ(e.received, walk.received);
        EXPECT_NEAR(std::chrono::duration<double>(e.duration).count(), walk.seconds, 1e-3);
    }
}

}  // namespace
