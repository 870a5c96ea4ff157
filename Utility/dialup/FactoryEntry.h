#pragma once
// The operator's default entry in slot 0: created on first use, when the private phonebook does
// not exist yet.
#include "dialup/DialupResults.h"

class EntryStore;

[[nodiscard]] DialupResult CreateFactoryEntry(EntryStore& store);
// Creates the factory entry when the private phonebook file does not exist; its result, or
// Success.
[[nodiscard]] DialupResult EnsureFactoryEntry(EntryStore& store);
// Every entry deleted and the factory entry alone in slot 0, ordered so that a process killed
// at any point leaves the entries as they were or as the reset leaves them: the store is written
// once with the end result, then the factory entry is put into the phonebook before the others
// are deleted (the listing removes those left over). Success, StoreFileError, or the phonebook's
// result. Both take the entries' turn (EntriesInUse when another process kept it).
[[nodiscard]] DialupResult ResetToFactoryEntry(EntryStore& store);
