/*
 * Holds the list's columns and works out its sort state and control places from plain values,
 * without touching a window.
 */
#include "usage/HistoryListRules.h"

// The position in this array is the column number that the sort state uses.
const std::array<HistoryListColumn, 9> kHistoryListColumns = {{
    {"接続先", 100},
    {"開始日時", 126},
    {"終了日時", 126},
    {"通信時間", 98},
    {"送信データ量", 80},
    {"受信データ量", 80},
    {"ﾊﾟｹｯﾄ無料通信料 残量", 130},
    {"ﾊﾟｹｯﾄ定額料 残量", 105},
    {"概算金額", 70},
}};

HistorySortState ClickHistoryColumn(HistorySortState state, int clicked) {
    // From no sort, clicking column 2 gives {2, 1}, again {2, 0}, then {2, 1}.
    if (clicked == state.column) return {clicked, state.mode == 1 ? 0 : 1};
    return {clicked, 1};
}

HistorySortState SavedHistorySort(const HistoryListConfig& config) {
    HistorySortState s;
    const int c = config.HistoryListSortColumn;
    s.column = c >= 0 && c < static_cast<int>(kHistoryListColumns.size()) ? c : -1;
    s.mode = config.HistoryListSortMode == 1 ? 1 : 0;
    return s;
}

HistoryListGeometry HistoryListTemplate() {
    return {
        {7, 7, 679, 326},    // list: right edge 686 = 700 - 14, bottom 333 = 420 - 87
        {7, 343, 560, 32},   // note
        {7, 382, 100, 25},   // 履歴消去
        {114, 382, 100, 25}, // CSV export
        {576, 382, 110, 25}, // OK
    };
}

HistoryListGeometry HistoryListLayout(int w, int h) {
    HistoryListGeometry g = HistoryListTemplate();
    // At 800 x 500 the list becomes 779 x 406. Nothing is clamped here, so a very small client
    // would give negative sizes.
    g.list.w = w - 14 - g.list.x;
    g.list.h = h - 87 - g.list.y;
    g.note.y = h - 77;
    g.clear.y = h - 38;
    g.exportButton.y = h - 38;
    g.ok.x = w - 124;
    g.ok.y = h - 38;
    return g;
}
