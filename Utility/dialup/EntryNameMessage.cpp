#include "dialup/EntryNameMessage.h"

namespace {

struct Row {
    DialupResult validation;
    StringId text;
};

constexpr Row kRows[] = {
    {DialupCode::EntryNameEmpty, IDS_ENTRY_NAME_EMPTY},
    {platform::RasResult::AlreadyExists, IDS_ENTRY_NAME_DUPLICATE},
    {platform::RasResult::InvalidName, IDS_ENTRY_NAME_INVALID},
    {DialupCode::EntryNameTooLong, IDS_ENTRY_NAME_TOO_LONG},
};

}  // namespace

std::optional<StringId> EntryNameMessage(const DialupResult& validation) {
    for (const Row& row : kRows)
        if (row.validation == validation) return row.text;
    return std::nullopt;
}
