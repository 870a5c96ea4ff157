#include "cardlink/AtResponse.h"

#include <climits>

namespace cardlink {

namespace {
bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

std::string FirstLine(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsLineBreak(text[start])) ++start;
    std::size_t end = start;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    return std::string(text.substr(start, end - start));
}
}  // namespace

FinalResult ParseFinalResult(std::string& response) {
    if (response.size() < kFinalOk.size()) return FinalResult::NotOk;
    const std::size_t ok = response.find(kFinalOk);
    if (ok == 0) {
        response = "OK";
        return FinalResult::Ok;
    }
    if (ok != std::string::npos) {
        response = FirstLine(std::string_view(response).substr(0, ok));
        return FinalResult::Ok;
    }
    response = FirstLine(response);
    return FinalResult::NotOk;
}

std::vector<std::string> SplitLines(std::string_view text) {
    return Tokenize(text, "\r\n");
}

std::vector<std::string> Tokenize(std::string_view text, std::string_view delimiters) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(delimiters, pos);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find_first_of(delimiters, start);
        if (end == std::string_view::npos) end = text.size();
        out.emplace_back(text.substr(start, end - start));
        pos = end;
    }
    return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool ReadLeadingInt(std::string_view text, int& value) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Held at one past INT_MAX, v still fits when the next digit multiplies it by ten, and a
        // negated value ends at INT_MIN.
        if (v > INT_MAX) v = static_cast<long long>(INT_MAX) + 1;  // clamp, no overflow
    }
    if (negative) v = -v;
    value = static_cast<int>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v));
    return true;
}

bool ReadCmeError(std::string_view line, int& number) {
    if (!StartsWith(line, kCmeErrorPrefix)) return false;
    const std::string_view rest = line.substr(kCmeErrorPrefix.size());
    // Error numbers are unsigned and small; a sign or a huge value would land 0x4000 + n on
    // another result code (0x2002 "ready", 0x3001 "lock on"), so such a line is malformed.
    if (rest.empty() || rest[0] < '0' || rest[0] > '9') return false;
    int n = 0;
    // A number too long for int comes back clamped to INT_MAX and so fails this limit as well.
    if (!ReadLeadingInt(rest, n) || n > kMaxCmeError) return false;
    number = n;
    return true;
}

}  // namespace cardlink
