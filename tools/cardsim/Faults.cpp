#include "Faults.h"

#include <cstdlib>

namespace cardsim {

namespace {

bool ReadCount(const std::string& text, long max, long& value) {
    // Ten characters are enough for the largest limit used here, and the cap keeps overlong
    // numbers away from strtol. The test of *end below refuses trailing text such as "12x".
    if (text.empty() || text.size() > 10) return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' && value >= 0 && value <= max;
}

bool ReadPlace(const std::string& text, UnsolicitedAt& at) {
    struct Row {
        const char* name;
        UnsolicitedAt at;
    };
    static constexpr Row kPlaces[] = {{"front", UnsolicitedAt::Front},
                                      {"inside", UnsolicitedAt::Inside},
                                      {"alone", UnsolicitedAt::Alone},
                                      {"after", UnsolicitedAt::After}};
    for (const auto& row : kPlaces) {
        if (text != row.name) continue;
        at = row.at;
        return true;
    }
    return false;
}

// "MS,TEXT": the time first, since the text may hold any character. minMs: the least time.
bool ReadTimedText(const std::string& text, long minMs, LineFault& fault) {
    const std::size_t comma = text.find(',');
    long ms = 0;
    if (comma == std::string::npos || comma + 1 == text.size() ||
        !ReadCount(text.substr(0, comma), 600000, ms) || ms < minMs)
        return false;
    fault = {static_cast<int>(ms), text.substr(comma + 1)};
    return true;
}

bool ReadStall(const std::string& text, Faults& faults) {
    LineFault stall;
    if (!ReadTimedText(text, 1, stall)) return false;
    faults.stallMs = stall.ms;
    faults.stallText = stall.text;
    return true;
}

// The end of the answer's first information line with its line break, or 0 when the answer has
// none (a bare final result).
std::size_t AfterFirstLine(const std::string& answer) {
    // In "\r\nA\r\n\r\nOK\r\n" the text starts at 2 and its break at 3, giving 5. In "\r\nOK\r\n"
    // the break ends the answer, giving 0, so an inserted line lands in front.
    const std::size_t text = answer.find_first_not_of("\r\n");
    if (text == std::string::npos) return 0;
    const std::size_t end = answer.find("\r\n", text);
    if (end == std::string::npos || end + 2 >= answer.size()) return 0;
    return end + 2;
}

// The answer cut after each line's own CR LF: "\r\nA\r\n\r\nOK\r\n" gives "\r\nA\r\n" and
// "\r\nOK\r\n".
std::vector<std::string> LinePieces(const std::string& answer) {
    const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t i = 1; i + 1 < answer.size(); ++i) {
        // A CR LF that follows another break opens the next line, so it stays with that line. The
        // pieces joined together are the whole answer again, including a tail without a break.
        if (answer[i] != '\r' || answer[i + 1] != '\n' || isBreak(answer[i - 1])) continue;
        pieces.push_back(answer.substr(start, i + 2 - start));
        start = i + 2;
    }
    if (start < answer.size()) pieces.push_back(answer.substr(start));
    return pieces;
}

}  // namespace

bool ApplyFault(Faults& faults, const std::string& text, std::string& error) {
    if (text == "clear") {
        faults = Faults{};
        return true;
    }
    const std::size_t eq = text.find('=');
    const std::string key = text.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : text.substr(eq + 1);
    long n = 0;
    if (key == "silent" && !value.empty()) {
        faults.silent.push_back(value);
    } else if (key == "unsolicited" && !value.empty()) {
        faults.unsolicited = value;
    } else if (key == "unsolicited-at" && ReadPlace(value, faults.unsolicitedAt)) {
    } else if (key == "late" && ReadCount(value, 600000, n)) {
        faults.lateMs = static_cast<int>(n);
    } else if (key == "split" && ReadCount(value, 600000, n)) {
        faults.splitMs = static_cast<int>(n);
    } else if (key == "split-lines" && ReadCount(value, 600000, n)) {
        faults.splitLinesMs = static_cast<int>(n);
    } else if (key == "garbage" && ReadCount(value, 64L << 20, n)) {
        faults.garbageBytes = static_cast<std::size_t>(n);
    } else if (key == "close-after" && ReadCount(value, 1000000, n)) {
        faults.closeAfter = static_cast<int>(n);
    } else if (key == "stall" && ReadStall(value, faults)) {
    } else if (key == "overtaken" && ReadTimedText(value, 1, faults.overtaken)) {
    } else if (key == "slow" && ReadTimedText(value, 1, faults.slow)) {
    } else if (key == "owed" && ReadTimedText(value, 0, faults.owed)) {
    } else if (key == "refuse" && !value.empty()) {
        faults.refused.push_back(value);
    } else if (key == "vanish" && !value.empty()) {
        faults.vanish = value;
    } else {
        error = "bad fault '" + text + "' (" + kFaultUsage + ")";
        return false;
    }
    return true;
}

std::vector<Burst> ShapeAnswer(const Faults& faults, const std::string& answer,
                               const std::string& noise, int delayMs) {
    int delay = delayMs + faults.lateMs;
    std::string body = answer;
    std::vector<Burst> before, after;
    if (!faults.unsolicited.empty()) {
        const std::string line = "\r\n" + faults.unsolicited + "\r\n";
        switch (faults.unsolicitedAt) {
            case UnsolicitedAt::Front:
                body = line + body;
                break;
            case UnsolicitedAt::Inside:
                body.insert(AfterFirstLine(body), line);
                break;
            case UnsolicitedAt::Alone:
                // With delayMs 10 and lateMs 200 the line goes out at 210 and the answer at 240.
                before.push_back({delay, line});
                delay += kUnsolicitedGapMs;
                break;
            case UnsolicitedAt::After:
                // The 0 is filled in at the end, when the time of the answer's last burst is
                // known.
                after.push_back({0, line});
                break;
        }
    }
    // Added after the unsolicited line is placed, so that noise is not taken for the answer's
    // first line.
    body = noise + body;
    std::vector<Burst> out = before;
    // split-lines wins when split is set as well.
    if (faults.splitLinesMs > 0) {
        int at = delay;
        for (const std::string& piece : LinePieces(body)) {
            out.push_back({at, piece});
            at += faults.splitLinesMs;
        }
    } else if (faults.splitMs > 0 && body.size() > 1) {
        // An odd length puts the extra byte in the second burst: 7 bytes go out as 3 and 4.
        const std::size_t half = body.size() / 2;
        out.push_back({delay, body.substr(0, half)});
        out.push_back({delay + faults.splitMs, body.substr(half)});
    } else {
        out.push_back({delay, body});
    }
    for (Burst& b : after) {
        b.delayMs = out.back().delayMs + kUnsolicitedGapMs;
        out.push_back(b);
    }
    return out;
}

}  // namespace cardsim
