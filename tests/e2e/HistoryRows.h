/*
 * Runs the command's history report and splits its tab-separated lines into HistoryRow values, in
 * the order printed.
 */
#pragma once
// The history rows as zr5ka-cli prints them (it reads the file also while the utility runs).
#include <cstdlib>
#include <string>
#include <vector>

#include "ChildProcess.h"

struct HistoryRow {
    std::string entry, start, end;
    long long seconds = -1, sent = -1, received = -1;
    std::string charge;
};

inline std::vector<HistoryRow> HistoryRows(const std::string& cli) {
    const std::string out = RunToEnd({cli, "history"}, {});
    std::vector<HistoryRow> rows;
    std::size_t pos = 0;
    for (std::size_t nl; (nl = out.find('\n', pos)) != std::string::npos; pos = nl + 1) {
        const std::string line = out.substr(pos, nl - pos);
        // The result line is the command's status, not a row.
        if (line.rfind("result=", 0) == 0) continue;
        std::vector<std::string> f;
        std::size_t a = 0;
        for (std::size_t t; (t = line.find('\t', a)) != std::string::npos; a = t + 1)
            f.push_back(line.substr(a, t - a));
        f.push_back(line.substr(a));
        // A row has nine fields, that is eight tabs; others are skipped. Fields 0 to 5 and 8 are
        // kept, and atoll turns a field without digits into 0.
        if (f.size() != 9) continue;
        rows.push_back({f[0], f[1], f[2], std::atoll(f[3].c_str()), std::atoll(f[4].c_str()),
                        std::atoll(f[5].c_str()), f[8]});
    }
    return rows;
}
