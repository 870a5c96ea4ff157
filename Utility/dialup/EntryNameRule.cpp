#include "dialup/EntryNameRule.h"

#include "dialup/DialupResults.h"
#include "platform/ppp/RasResults.h"

namespace {
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}
bool IsEdgeMark(char c) {
    return c == '.' || c == '-';
}
}  // namespace

int CheckEntryNameText(std::string_view name, bool checkCharacters) {
    if (name.size() > kMaxEntryNameBytes) return DialupResult::EntryNameTooLong;
    if (!checkCharacters || name.empty()) return DialupResult::Success;
    for (char c : name)
        if (!IsNameCharacter(c)) return static_cast<int>(platform::RasResult::InvalidName);
    if (IsEdgeMark(name.front()) || IsEdgeMark(name.back()))
        return static_cast<int>(platform::RasResult::InvalidName);
    return DialupResult::Success;
}
