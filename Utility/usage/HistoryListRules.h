#pragma once
// The history list's rules, apart from its window: the columns, the sort state a header click
// leaves, the settings as they are read back, and where the controls go on a size change.
#include <array>
#include <cstdint>

#include "common/UtilityConfig.h"

struct HistoryListColumn {
    const char* header;
    int width;  // pixels
};
extern const std::array<HistoryListColumn, 9> kHistoryListColumns;

// Column -1 = not sorted; mode 1 ascending, 0 descending.
struct HistorySortState {
    int column = -1;
    int mode = 0;
};
// The same column flips the mode; another becomes the sort column, ascending.
HistorySortState ClickHistoryColumn(HistorySortState state, int clicked);
// The saved sort as the list uses it: a column outside 0-8 is none, a mode other than 1 is 0.
HistorySortState SavedHistorySort(const HistoryListConfig& config);

struct ListRect {
    int x, y, w, h;
    bool operator==(const ListRect&) const = default;
};
struct HistoryListGeometry {
    ListRect list;
    ListRect note;
    ListRect clear;
    ListRect exportButton;
    ListRect ok;
    bool operator==(const HistoryListGeometry&) const = default;
};
// The template's places (client 700 x 420) and those for a client of w x h: the list keeps its
// left and top and ends at w - 14, h - 87; the note goes to top h - 77, the clear and export
// buttons to top h - 38, OK to left w - 124, top h - 38; the moved controls keep their size.
HistoryListGeometry HistoryListTemplate();
HistoryListGeometry HistoryListLayout(int w, int h);
inline constexpr int kHistoryListMinWidth = 400;
inline constexpr int kHistoryListMinHeight = 300;
