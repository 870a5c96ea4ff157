#pragma once
// The rules of the forecast page of the totals sheet without its window: the text of each of
// its figures, and the one short line of the tip while connected.
#include <string>
#include <vector>

#include "usage/ForecastReading.h"

struct ForecastPageTexts {
    std::string period;        // "YYYY/MM/DD - YYYY/MM/DD"
    std::string daysLeft;      // "21 日"
    std::string used;          // bytes so far
    std::string forecast;      // bytes at the end, at the whole period's pace
    std::string band;          // "low 〜 high" bytes
    std::string charge;        // "¥ n", "---" without a plan
    std::string chargeBand;    // "¥ low 〜 ¥ high", "---" without a plan
    std::string noticeBudget;  // bytes a day, "通知済み" once reached, "---" without a notice
    std::string capBudget;     // bytes a day, "上限到達" once reached, "---" without a cap
    std::string noticeAt;      // "YYYY/MM/DD HH:MM 頃", "---" when not within the period
    std::string note;          // why there is nothing to show, else the forecast's caveat
};

ForecastPageTexts ForecastPageTextsOf(const ForecastReading& reading);

// "31.9 MB", "232 KB": three figures at most, in units of 1024.
std::string ShortBytesText(std::int64_t bytes);

// The tip's line: "予測 31.9 MB / 1日 232 KB"; the budget under the notice amount, else under
// the cap, else none. Empty without a period.
std::string ForecastTipLine(const ForecastReading& reading);
// The line and its shorter forms, longest first, for a tip that may have no room for the whole:
// "予測 31.9 MB / 1日 232 KB", "予測 31.9 MB", "予測31.9MB". None without a period.
std::vector<std::string> ForecastTipLines(const ForecastReading& reading);
