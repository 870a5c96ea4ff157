// The history list's texts, its order and the CSV export, from rows as the file can hold them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "usage/HistoryCells.h"
#include "usage/HistoryCsv.h"
#include "usage/HistorySort.h"

using platform::COleDateTime;

namespace {

// A text that cannot be parsed is reported here with its wording, not later as a puzzling cell or
// order.
COleDateTime Date(const char* text) {
    COleDateTime d;
    EXPECT_TRUE(d.ParseDateTime(text)) << text;
    return d;
}

COleDateTime Span(double days) {
    COleDateTime d(days);  // a span beyond the dates' range is kept, its status invalid
    return d;
}

// One text fills four figure columns and one date fills both times, so a test needs to name just
// what it compares. The duration is one minute, written as a fraction of a day. A nullopt stands
// for a column with no value.
HistoryRecord Row(std::optional<std::string> entry, COleDateTime end,
                  std::optional<std::string> sent = "0", std::optional<std::string> charge = "0") {
    HistoryRecord r;
    r.ENTRY = std::move(entry);
    r.TIME_START = end;
    r.TIME_END = end;
    r.TIME_DURATION = Span(60.0 / 86400);
    r.DATA_SEND = sent;
    r.DATA_RECV = sent;
    r.LEFT_FREE = sent;
    r.LEFT_LIMIT = sent;
    r.CHARGE = std::move(charge);
    return r;
}

// Seconds are rounded before they are split: 59.6 becomes 60 and so one minute, not 0 minutes 60
// seconds, and -0.4 becomes a zero without a sign. Hours are not carried into days, so 90,061
// seconds read as 25 hours, 1 minute and 1 second.
TEST(HistoryCells, DurationTexts) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0秒"},
        {59, "59秒"},
        {59.6, "1分00秒"},
        {60, "1分00秒"},
        {3599, "59分59秒"},
        {3600, "1時間00分00秒"},
        {90061, "25時間01分01秒"},
        {-90, "-1分30秒"},
        {-0.4, "0秒"},
        {1e12, "277777777時間46分40秒"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HistoryDurationText(c.seconds / 86400.0), c.text) << c.seconds;
    // NaN has no nearest second, so it gives an empty text and not a number.
    EXPECT_EQ(HistoryDurationText(std::numeric_limits<double>::quiet_NaN()), "");
    // Absurd spans are held at the largest count of seconds rather than wrapping.
    EXPECT_EQ(HistoryDurationText(1e300), "2562047788015215時間30分07秒");
    // The negative limit of a 64-bit count is one second larger than the positive one, hence 08
    // here and 07 above.
    EXPECT_EQ(HistoryDurationText(-1e300), "-2562047788015215時間30分08秒");
}

// Byte counts change to kBytes above 1,073,741,824, and the division by 1024 drops the remainder.
// A negative byte count is written with its sign, while a negative charge shows as no value.
TEST(HistoryCells, FiguresAndDates) {
    const struct {
        std::int64_t n;
        const char* bytes;
        const char* charge;
    } cases[] = {
        {0, "0 Bytes", "¥ 0"},
        {999, "999 Bytes", "¥ 999"},
        {1000, "1,000 Bytes", "¥ 1,000"},
        {1073741824, "1,073,741,824 Bytes", "¥ 1,073,741,824"},
        {1073741825, "1,048,576 kBytes", "¥ 1,073,741,825"},
        {-1234, "-1,234 Bytes", "---"},
        {INT64_MAX, "9,007,199,254,740,991 kBytes", "¥ 9,223,372,036,854,775,807"},
        {INT64_MIN, "-9,007,199,254,740,992 kBytes", "---"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HistoryBytesText(c.n), c.bytes) << c.n;
        EXPECT_EQ(HistoryChargeText(c.n), c.charge) << c.n;
    }
    EXPECT_EQ(HistoryDateText(Date("2008/05/20 12:34:56")), "2008/05/20 12:34:56");
    EXPECT_EQ(HistoryDateText(Date("0100/01/01 00:00:00")), "0100/01/01 00:00:00");
    EXPECT_EQ(HistoryDateText(Date("9999/12/31 23:59:59")), "9999/12/31 23:59:59");
    // A null date and one out of range both give an empty text.
    EXPECT_EQ(HistoryDateText(COleDateTime()), "");
    EXPECT_EQ(HistoryDateText(COleDateTime(1e9)), "");  // beyond the year 9999
}

// The list and the export differ for columns without a value: the list shows --- in the five
// figure columns, the export leaves each field empty. Texts such as 12abc and 007 are not
// rewritten as numbers, so they appear as stored and without a unit.
TEST(HistoryCells, ARowOfNoValuesAndOddTextsShowsWhatItCan) {
    HistoryRowSet rows;
    HistoryRecord empty;  // every column NULL
    rows.Append(empty);
    HistoryRecord odd = Row(std::string(255, 'x'), Date("2008/05/20 12:00:00"), "12abc", "007");
    odd.TIME_DURATION = COleDateTime();
    odd.TIME_DURATION.m_dt = std::numeric_limits<double>::quiet_NaN();  // a text there
    odd.TIME_DURATION.SetStatus(COleDateTime::invalid);
    rows.Append(odd);
    const char* expectEmpty[] = {"", "", "", "", "---", "---", "---", "---", "---"};
    // The nullptr skips the entry name in the loop; its 255 characters are checked in full after
    // it.
    const char* expectOdd[] = {nullptr, "2008/05/20 12:00:00", "2008/05/20 12:00:00", "",
                               "12abc", "12abc", "12abc", "12abc", "007"};
    for (int c = 0; c < kHistoryColumnCount; ++c) {
        EXPECT_EQ(HistoryCellText(rows, 0, c), expectEmpty[c]) << c;
        EXPECT_EQ(HistoryExportText(rows, 0, c), "") << c;
        if (expectOdd[c]) {
            EXPECT_EQ(HistoryCellText(rows, 1, c), expectOdd[c]) << c;
            EXPECT_EQ(HistoryExportText(rows, 1, c), expectOdd[c]) << c;
        }
    }
    EXPECT_EQ(HistoryCellText(rows, 1, 0), std::string(255, 'x'));
}

// The list's cells of hand-made rows: a span the date type cannot hold is no value, control
// characters in a name are shown escaped and exported without them.
TEST(HistoryCells, HostileSpansAndNamesShowNoNumberAndNoRawControl) {
    const struct {
        double days;
        const char* shown;
    } spans[] = {{1e20, ""}, {1e308, ""}, {-1e300, ""}, {5000.0, ""}, {0.5, "12時間00分00秒"}};
    for (const auto& c : spans) {
        HistoryRowSet rows;
        HistoryRecord r = Row("x", Date("2008/05/20 12:00:00"));
        r.TIME_DURATION = COleDateTime(c.days);  // invalid beyond the date range
        rows.Append(r);
        EXPECT_EQ(HistoryCellText(rows, 0, kHistoryColDuration), c.shown) << c.days;
        EXPECT_EQ(HistoryExportText(rows, 0, kHistoryColDuration), *c.shown ? "43200" : "")
            << c.days;
    }
    const struct {
        std::string stored, shown, exported;
    } names[] = {
        {std::string("a\0b", 3), "a\\x00b", "ab"},
        {"tab\there", "tab\\x09here", "tabhere"},
        {"\r\n\x1b\x7f", "\\x0d\\x0a\\x1b\\x7f", ""},
        {"ドコモ", "ドコモ", "ドコモ"},
    };
    for (const auto& c : names) {
        EXPECT_EQ(HistoryShownEntry(c.stored), c.shown);
        EXPECT_EQ(HistoryExportedEntry(c.stored), c.exported);
    }
}

// The order of one column, as the entry names of the rows.
std::vector<std::string> Order(const HistoryRowSet& rows, int column, bool ascending) {
    std::vector<std::string> out;
    // The entry is dereferenced, so each row given to this helper needs a name.
    for (auto i : SortHistoryRows(rows, column, ascending)) out.push_back(*rows.Entry(i));
    return out;
}

TEST(HistorySort, NumbersAsNumbersDatesAsDatesNoValueFirst) {
    HistoryRowSet rows;
    rows.Append(Row("a", Date("2008/05/20 12:00:00"), "1000", "1000"));
    rows.Append(Row("b", Date("2008/05/03 09:00:00"), "999", std::nullopt));
    rows.Append(Row("c", Date("1899/12/29 06:00:00"), "2000000000", "5"));
    rows.Append(Row("d", COleDateTime(), std::nullopt, "-3"));
    rows.Append(Row("e", Date("2008/05/20 12:00:00"), "-1", "12"));
    using V = std::vector<std::string>;
    // Compared as texts, 1000 would come before 999. The row without a value comes first and is
    // kept apart from the stored -1.
    EXPECT_EQ(Order(rows, kHistoryColSent, true), (V{"d", "e", "b", "a", "c"}));
    EXPECT_EQ(Order(rows, kHistoryColSent, false), (V{"c", "a", "b", "e", "d"}));
    // Before 1899-12-30 the raw values are not ordered as numbers; equal ends keep their order.
    EXPECT_EQ(Order(rows, kHistoryColEnd, true), (V{"d", "c", "b", "a", "e"}));
    // Rows a and e end at the same moment and keep their order here too, so descending is not
    // simply the ascending list turned round.
    EXPECT_EQ(Order(rows, kHistoryColEnd, false), (V{"a", "e", "b", "c", "d"}));
    // "---" first, then the amounts (a stored negative is an amount of its own).
    EXPECT_EQ(Order(rows, kHistoryColCharge, true), (V{"b", "d", "c", "e", "a"}));
    // A column of -1 leaves the rows as they were appended.
    EXPECT_EQ(Order(rows, -1, true), (V{"a", "b", "c", "d", "e"}));
}

TEST(HistorySort, EntriesByNameAndDurationsBeyondTheDates) {
    HistoryRowSet rows;
    // The first span, 5,000,000 days, is too large for a date but must still sort as the longest.
    // The others are one minute, minus one day and zero.
    const double durations[] = {5e6, 60.0 / 86400, -1.0, 0.0};
    const char* names[] = {"mopera.net", "abc", "zzz", "abc"};
    // The row number is added to the name, so the two abc rows differ and the expected order is
    // fixed. The row added after the loop has no values and becomes number 4, first in both
    // orders.
    for (int i = 0; i < 4; ++i) {
        HistoryRecord r = Row(std::string(names[i]) + std::to_string(i), COleDateTime());
        r.TIME_DURATION = Span(durations[i]);
        rows.Append(r);
    }
    HistoryRecord none;
    rows.Append(none);
    const auto byName = SortHistoryRows(rows, kHistoryColEntry, true);
    EXPECT_EQ(byName, (std::vector<std::uint32_t>{4, 1, 3, 0, 2}));
    const auto byTime = SortHistoryRows(rows, kHistoryColDuration, true);
    EXPECT_EQ(byTime, (std::vector<std::uint32_t>{4, 2, 3, 1, 0}));
}

// A comma, a quote, a line feed or a carriage return calls for quotes, and a quote inside is
// doubled. Blanks at the ends do not.
TEST(HistoryCsv, FieldsAreQuotedOnlyWhenTheyMustBe) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {"接続先,テスト", "\"接続先,テスト\""},
        {" blank ", " blank "},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvField(c.in), c.out) << c.in;
}

TEST(HistoryCsv, HeaderThenRowsInEndTimeOrder) {
    HistoryRowSet rows;
    HistoryRecord late = Row("b,\"q\"", Date("2008/06/01 00:00:00"), "1500", std::nullopt);
    HistoryRecord early = Row("ドコモ", Date("2008/05/01 10:00:00"), "7", "20");
    early.TIME_DURATION = Span(90061.0 / 86400);
    rows.Append(late);
    rows.Append(early);
    EXPECT_EQ(HistoryCsvText(rows),
              "ENTRY,TIME_START,TIME_END,TIME_DURATION,DATA_SEND,DATA_RECV,LEFT_FREE,LEFT_LIMIT,"
              "CHARGE,ROAMING\r\n"
              "ドコモ,2008/05/01 10:00:00,2008/05/01 10:00:00,90061,7,7,7,7,20,\r\n"
              "\"b,\"\"q\"\"\",2008/06/01 00:00:00,2008/06/01 00:00:00,60,1500,1500,1500,1500,,\r\n");
}

// A connection made while roaming: 1 in the CSV's last column, the mark before its entry in
// the list; a mark matches its row's end and entry both.
TEST(HistoryCsv, TheRoamingMarkInTheCsvAndTheList) {
    HistoryRowSet rows;
    rows.Append(Row("home.example", Date("2008/05/01 10:00:00"), "7", "20"));
    rows.Append(Row("abroad.example", Date("2008/05/02 10:00:00"), "8", "30"));
    rows.Append(Row("home.example", Date("2008/05/02 10:00:00"), "9", "40"));
    rows.ApplyRoamingMarks({{Date("2008/05/02 10:00:00").m_dt, "abroad.example"},
                            {Date("2008/05/09 10:00:00").m_dt, "home.example"}});
    EXPECT_FALSE(rows.Roaming(0));
    EXPECT_TRUE(rows.Roaming(1));
    EXPECT_FALSE(rows.Roaming(2));
    const std::string csv = HistoryCsvText(rows);
    EXPECT_NE(csv.find("abroad.example,2008/05/02 10:00:00,2008/05/02 10:00:00,60,8,8,8,8,30,1\r\n"),
              std::string::npos)
        << csv;
    EXPECT_EQ(HistoryListCellText(rows, 1, kHistoryColEntry), "[ローミング] abroad.example");
    EXPECT_EQ(HistoryListCellText(rows, 2, kHistoryColEntry), "home.example");
    EXPECT_EQ(HistoryListCellText(rows, 1, kHistoryColSent), HistoryCellText(rows, 1, kHistoryColSent));
}

}  // namespace
