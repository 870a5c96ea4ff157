#include "dialup/EntryNameMessage.h"

namespace {

struct Row {
    DialupResult validation;
    StringId text;
};

constexpr Row kRows[] = {
    {DialupCode::EntryNameEmpty, IDS_ENTRY_NAME_EMPTY},
    {rasresult::AlreadyExists, IDS_ENTRY_NAME_DUPLICATE},
    {rasresult::InvalidName, IDS_ENTRY_NAME_INVALID},
    {DialupCode::EntryNameTooLong, IDS_ENTRY_NAME_TOO_LONG},
};

}  // namespace

std::optional<StringId> EntryNameMessage(const DialupResult& validation) {
    for (const Row& row : kRows)
        if (row.validation == validation) return row.text;
    return std::nullopt;
}
