#include "dialup/EntryNameRule.h"

namespace {
// Plain ASCII ranges do not depend on the locale, and the bytes of a UTF-8 letter such as 'é' fail
// them.
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}
bool IsEdgeMark(char c) {
    return c == '.' || c == '-';
}
}  // namespace

DialupResult CheckEntryNameText(std::string_view name, bool checkCharacters) {
    if (name.size() > kMaxEntryNameBytes) return DialupCode::EntryNameTooLong;
    if (!checkCharacters || name.empty()) return DialupCode::Success;
    for (char c : name)
        if (!IsNameCharacter(c)) return platform::RasResult::InvalidName;
    if (IsEdgeMark(name.front()) || IsEdgeMark(name.back())) return platform::RasResult::InvalidName;
    return DialupCode::Success;
}
