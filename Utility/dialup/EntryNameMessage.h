#pragma once
// The message text for a refused entry name (caption IDS_ENTRY_CHECK_CAPTION).
#include <optional>

#include "dialup/DialupResults.h"
#include "res/StringIds.h"

// ValidateEntryName's result to the text's id: EntryNameEmpty, the remote access layer's
// AlreadyExists (already used) and InvalidName (bad characters), EntryNameTooLong. None for
// every other result, which is accepted without a message. The id is a value, not a result:
// it names a text of the string table.
[[nodiscard]] std::optional<StringId> EntryNameMessage(const DialupResult& validation);
