/*
 * Finds texts by binary search in a constant table whose order is checked at compile time.
 */
#include "res/StringTable.h"

#include <algorithm>

namespace {
constexpr StringTableRow kRows[] = {
#include "res/StringTableData.inc"
};

constexpr bool IsSortedUnique() {
    // Comparing with >= also rules out duplicate ids.
    for (std::size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i - 1].id >= kRows[i].id) return false;
    return true;
}
static_assert(IsSortedUnique(), "string table rows must be in strictly increasing id order");

const StringTableRow* Find(int id) {
    auto it = std::lower_bound(std::begin(kRows), std::end(kRows), id,
                               [](const StringTableRow& r, int v) { return r.id < v; });
    // lower_bound stops at the first id not below the wanted one, which may be a larger id or the
    // end.
    return it != std::end(kRows) && it->id == id ? it : nullptr;
}
}  // namespace

std::span<const StringTableRow> StringTableRows() {
    return kRows;
}

std::string_view LoadResString(int id) {
    const StringTableRow* row = Find(id);
    return row ? row->text : "";
}

bool HasResString(int id) {
    return Find(id) != nullptr;
}
