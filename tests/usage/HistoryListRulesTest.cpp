// The history list's rules without its window.
#include <gtest/gtest.h>

#include "usage/HistoryListRules.h"
#include "usage/HistoryOpenMessage.h"
#include "usage/HistoryResult.h"
#include "res/StringIds.h"

namespace {

// Each case runs one click through ClickHistoryColumn. Column -1 stands for unsorted, mode 1 for
// ascending and 0 for descending. Clicking the sorted column turns 1 into 0, and a mode other than
// 1 becomes 1, so the stray 7 in {8, 7} ends as ascending.
TEST(HistoryListRules, HeaderClicks) {
    const struct {
        HistorySortState before;
        int clicked;
        HistorySortState after;
    } cases[] = {
        {{-1, 0}, 3, {3, 1}},  // unsorted: ascending by the clicked column
        {{3, 1}, 3, {3, 0}},   // the same column flips
        {{3, 0}, 3, {3, 1}},
        {{3, 0}, 5, {5, 1}},   // another column starts ascending
        {{8, 7}, 8, {8, 1}},   // a mode read from a hand-edited file
    };
    for (const auto& c : cases) {
        const HistorySortState s = ClickHistoryColumn(c.before, c.clicked);
        EXPECT_EQ(s.column, c.after.column) << c.before.column << " " << c.clicked;
        EXPECT_EQ(s.mode, c.after.mode) << c.before.column << " " << c.clicked;
    }
}

// Column and mode are corrected independently. Columns 0 to 8 are kept, while 9 and -7 become -1,
// and {9, 1} still keeps its mode 1. A mode other than 0 or 1 becomes 0, as {2, 5} and {2, -1}
// show.
TEST(HistoryListRules, SavedSortAsTheListUsesIt) {
    const struct {
        int column, mode;
        int wantColumn, wantMode;
    } cases[] = {{-1, 0, -1, 0}, {0, 1, 0, 1}, {8, 0, 8, 0}, {9, 1, -1, 1},
                 {-7, 1, -1, 1}, {2, 5, 2, 0},  {2, -1, 2, 0}};
    for (const auto& c : cases) {
        HistoryListConfig config;
        config.HistoryListSortColumn = c.column;
        config.HistoryListSortMode = c.mode;
        const HistorySortState s = SavedHistorySort(config);
        EXPECT_EQ(s.column, c.wantColumn) << c.column;
        EXPECT_EQ(s.mode, c.wantMode) << c.mode;
    }
}

TEST(HistoryListRules, ControlsFollowTheSize) {
    // 700 by 420 is the size the template is drawn for, so laying it out again must move nothing.
    EXPECT_EQ(HistoryListLayout(700, 420), HistoryListTemplate());
    // The rectangles hold left, top, width and height. The OK button ends at 876 + 110 = 986,
    // flush with the list's right edge, and the buttons start 38 above the bottom: 600 - 38 = 562.
    const HistoryListGeometry g = HistoryListLayout(1000, 600);
    EXPECT_EQ(g.list, (ListRect{7, 7, 979, 506}));  // right 986 = w - 14, bottom 513 = h - 87
    EXPECT_EQ(g.note, (ListRect{7, 523, 560, 32}));
    EXPECT_EQ(g.clear, (ListRect{7, 562, 100, 25}));
    EXPECT_EQ(g.exportButton, (ListRect{114, 562, 100, 25}));
    EXPECT_EQ(g.ok, (ListRect{876, 562, 110, 25}));
    // The column widths together stay within the list's width of 979 at this size, with 64 to
    // spare.
    int total = 0;
    for (const auto& c : kHistoryListColumns) total += c.width;
    EXPECT_EQ(total, 915);
}

TEST(HistoryListRules, EachOpenFailureHasItsMessage) {
    const struct {
        HistoryResult result;
        int text;
    } cases[] = {
        {HistoryResult::Damaged, IDS_HISTORY_DAMAGED_TEXT},
        {HistoryResult::WrongPassword, IDS_HISTORY_WRONG_PASSWORD_TEXT},
        {HistoryResult::NotHistory, IDS_HISTORY_FOREIGN_TEXT},
        {HistoryResult::NewerVersion, IDS_HISTORY_NEWER_TEXT},
        {HistoryResult::InUse, IDS_HISTORY_IN_USE_TEXT},
        {HistoryResult::ReadOnly, IDS_HISTORY_READ_ONLY_TEXT},
        {HistoryResult::CreateFailed, IDS_HISTORY_UNUSABLE_TEXT},
        {HistoryResult::EngineError, IDS_HISTORY_UNUSABLE_TEXT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HistoryOpenMessageId(c.result), c.text) << HistoryResultText(c.result);
}

// The utility's own words for a history that cannot record: at start, and after a record.
TEST(HistoryListRules, AnUnusableHistoryIsSaidAtStartAndWhenARecordFails) {
    EXPECT_EQ(HistoryUnusableText("/d/h.mdb", HistoryResult::Ok), "");
    EXPECT_EQ(HistoryUnusableText("/d/h.mdb", HistoryResult::NewerVersion),
              "the history file /d/h.mdb cannot be used (the history database is from a newer "
              "version); it is left as it is and connections are not recorded");
    const struct {
        HistoryResult record, open;
        const char* text;
        int id;
    } cases[] = {
        {HistoryResult::Ok, HistoryResult::Ok, "", 0},
        {HistoryResult::NoRow, HistoryResult::Ok, "", 0},  // nothing to record
        {HistoryResult::NotOpen, HistoryResult::Damaged,
         "the connection was not recorded in the history file /d/h.mdb (the history database is "
         "damaged)",
         IDS_HISTORY_DAMAGED_TEXT},
        {HistoryResult::EngineError, HistoryResult::Ok,
         "the connection was not recorded in the history file /d/h.mdb (the database engine "
         "reported an error)",
         IDS_HISTORY_UNUSABLE_TEXT},
        {HistoryResult::ReadOnly, HistoryResult::Ok,
         "the connection was not recorded in the history file /d/h.mdb (the history database "
         "cannot be written)",
         IDS_HISTORY_READ_ONLY_TEXT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HistoryRecordFailureText("/d/h.mdb", c.record, c.open), c.text);
        if (c.id) {
            EXPECT_EQ(HistoryRecordMessageId(c.record, c.open), c.id);
        }
    }
}

}  // namespace
