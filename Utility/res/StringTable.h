#pragma once
// The string table: every user-visible text of the utility that has a string id, in UTF-8.
#include <span>
#include <string_view>

#include "res/StringIds.h"

struct StringTableRow {
    int id;
    const char* text;
};

// The whole table in id order.
std::span<const StringTableRow> StringTableRows();

// The text of a string id; an id missing from the table gives "" (the box or label is shown
// all the same, as the system does for a missing string).
std::string_view LoadResString(int id);
bool HasResString(int id);
