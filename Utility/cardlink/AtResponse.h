#pragma once
// Pure helpers over the card's verbose answers: the final result, lines, "+CME ERROR: " numbers.
#include <string>
#include <string_view>
#include <vector>

namespace cardlink {

inline constexpr std::string_view kFinalOk = "\r\nOK\r\n";
inline constexpr std::string_view kCmeErrorPrefix = "+CME ERROR: ";

enum class FinalResult { Ok, NotOk };

// Reduces an answer to its first information line ("OK" when there is none). Ok when the final
// result was OK; otherwise NotOk, and the response holds its first line (for instance
// "+CME ERROR: 16"). A response shorter than six characters is left as it is and gives NotOk.
[[nodiscard]] FinalResult ParseFinalResult(std::string& response);

// The non-empty pieces of text between CR and LF characters, in order.
std::vector<std::string> SplitLines(std::string_view text);

// Splits at every run of the characters in delimiters; empty tokens are dropped.
std::vector<std::string> Tokenize(std::string_view text, std::string_view delimiters);

bool StartsWith(std::string_view text, std::string_view prefix);

// The decimal value of the leading digits (after an optional sign), as sscanf("%d") reads it;
// false when there is no digit. Values beyond the int range are clamped.
bool ReadLeadingInt(std::string_view text, int& value);

inline constexpr int kMaxCmeError = 0xBFFF;  // 0x4000 + n stays within 16 bits

// For a line beginning with "+CME ERROR: ", the number after it (digits, at most kMaxCmeError);
// false when the line has another form or no such number follows.
bool ReadCmeError(std::string_view line, int& number);

}  // namespace cardlink
