#pragma once
// The utility as its users run it: the zr5ka-utility program on an X server with a window
// manager, its windows found and answered through xdotool as a user's keys would, its history
// file read from outside while it runs or after it ended.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "usage/HistoryFile.h"

class UtilityProgram {
public:
    explicit UtilityProgram(std::string binary) : binary_(std::move(binary)) {}

    bool Start() {
        process_ = std::make_unique<ChildProcess>(std::vector<std::string>{binary_},
                                                  std::vector<std::string>{});
        return process_->Started();
    }
    // Its exit status once it ended (-1: by a signal, or not within the time).
    int Wait(int timeoutMs = 60000) { return process_ ? process_->Wait(timeoutMs) : -1; }
    void Signal(int sig) {
        if (process_) process_->Signal(sig);
    }
    // Killed as a crash or a power loss would end it: nothing of it runs afterwards.
    void Kill() {
        Signal(SIGKILL);
        Wait();
        process_.reset();
    }

    // A visible window of the utility titled exactly so, waited for.
    static std::optional<std::string> FindWindow(std::string_view title, int timeoutMs = 30000) {
        const auto found = FindAnyWindow({std::string(title)}, timeoutMs);
        return found ? std::optional(found->second) : std::nullopt;
    }
    // The first visible window with one of these titles: the title's index and the window.
    static std::optional<std::pair<std::size_t, std::string>> FindAnyWindow(
        const std::vector<std::string>& titles, int timeoutMs) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        do {
            // Titles compared here: xdotool's own matching of names depends on the locale.
            const std::string ids = RunToEnd(
                {"/usr/bin/xdotool", "search", "--onlyvisible", "--class", "zr5ka-utility"}, {});
            std::size_t pos = 0;
            for (std::size_t nl; (nl = ids.find('\n', pos)) != std::string::npos; pos = nl + 1) {
                const std::string id = ids.substr(pos, nl - pos);
                const std::string name = RunToEnd({"/usr/bin/xdotool", "getwindowname", id}, {});
                for (std::size_t i = 0; i < titles.size(); ++i)
                    if (name == titles[i] + "\n") return std::pair(i, id);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }
    static std::string Title(int id) { return std::string(LoadResString(id)); }
    // Keys typed into a window, made active first as a click on it would.
    static bool Keys(const std::string& window, const std::string& keys) {
        int status = -1;
        RunToEnd({"/usr/bin/xdotool", "windowactivate", "--sync", window, "key", "--clearmodifiers",
                  keys},
                 {}, &status);
        return status == 0;
    }

    // The connect button (Alt+C) and Yes to its question.
    ::testing::AssertionResult Connect() {
        const auto main = FindWindow(Title(IDS_PRODUCT_NAME));
        if (!main) return ::testing::AssertionFailure() << "no main window";
        if (!Keys(*main, "alt+c")) return ::testing::AssertionFailure() << "xdotool failed";
        const auto box = FindWindow(Title(IDS_CONNECT_CONFIRM_CAPTION), 10000);
        if (!box) return ::testing::AssertionFailure() << "no question before the dial";
        if (!Keys(*box, "Return")) return ::testing::AssertionFailure() << "xdotool failed";
        return ::testing::AssertionSuccess();
    }

private:
    std::string binary_;
    std::unique_ptr<ChildProcess> process_;
};

// The history file as it is on disk now.
struct HistoryFileNow {
    HistoryResult result = HistoryResult::NotOpen;
    std::vector<RunningConnection> running;
};
inline HistoryFileNow ReadHistoryFile(const std::string& mdb) {
    HistoryFileNow now;
    CHistoryDb db;
    now.result = OpenHistoryFileForReading(db, mdb);
    if (now.result == HistoryResult::Ok) now.result = db.ReadRunning(now.running);
    return now;
}
