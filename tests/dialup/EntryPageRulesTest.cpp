// The entry page's rules: the combo box position, the entry OK makes current, the row buttons.
#include "dialup/EntryPageRules.h"

#include <gtest/gtest.h>

namespace {

// Builds a slot list from (slot, name) pairs. Slots that are not mentioned stay empty, which is
// how the rules recognise a free slot.
CardApnList Names(std::initializer_list<std::pair<int, const char*>> slots) {
    CardApnList list{};
    for (const auto& [k, name] : slots) list[k] = name;
    return list;
}

TEST(EntryPageRules, ComboPositionCountsTheNamedSlotsBefore) {
    // Slots 0, 1 and 3 named; slot 2 emptied in the middle.
    const CardApnList names = Names({{0, "a"}, {1, "b"}, {3, "d"}});
    struct Case {
        int entryIndex, position, entryIndexAfter;
    };
    // Slot 3 has two named slots before it, 0 and 1, so its position is 2 although its index is 3.
    // The empty slots 2 and 9 and the out-of-range -1 and 10 give position 0.
    const Case cases[] = {{0, 0, 0}, {1, 1, 1},  {3, 2, 3}, {2, 0, 0},
                          {9, 0, 0}, {-1, 0, 0}, {10, 0, 0}};
    for (const Case& c : cases) {
        // A copy, because the call also corrects the index it is given: an entry that cannot be
        // shown becomes entry 0.
        int index = c.entryIndex;
        EXPECT_EQ(ComboPositionOfEntry(names, index), c.position) << c.entryIndex;
        EXPECT_EQ(index, c.entryIndexAfter) << c.entryIndex;
    }
}

TEST(EntryPageRules, OkTakesTheFirstSlotOfTheName) {
    // "e" stands in slots 4 and 6, and the lower one is found. A text that matches no slot falls
    // back to 0.
    const CardApnList names = Names({{0, "a"}, {4, "e"}, {6, "e"}});
    EXPECT_EQ(EntryIndexOfText(names, "e"), 4);
    EXPECT_EQ(EntryIndexOfText(names, "a"), 0);
    EXPECT_EQ(EntryIndexOfText(names, "none"), 0);
    EXPECT_EQ(EntryIndexOfText(names, ""), 0) << "an empty combo box names no free slot";
}

// A named row can be deleted, an empty one offers to add an entry. Rows outside the ten slots,
// such as -1 for no selection, must not enable deletion.
TEST(EntryPageRules, RowButtons) {
    const CardApnList names = Names({{0, "a"}, {2, "c"}});
    EXPECT_TRUE(ButtonsForRow(names, 0).deleteEnabled);
    EXPECT_FALSE(ButtonsForRow(names, 0).addsEntry);
    EXPECT_FALSE(ButtonsForRow(names, 1).deleteEnabled);
    EXPECT_TRUE(ButtonsForRow(names, 1).addsEntry);
    EXPECT_FALSE(ButtonsForRow(names, -1).deleteEnabled);
    EXPECT_FALSE(ButtonsForRow(names, 10).deleteEnabled);
}

TEST(EntryPageRules, CredentialsThatCanBeDialledAsTyped) {
    struct Case {
        std::string text;
        bool ok;
    };
    // The length is counted in bytes: 256 pass, 257 and 86 * 3 = 258 do not. Control characters
    // are refused, among them tab, NUL and 0x7F, while quotes, "=", ";", blanks and UTF-8 text are
    // kept.
    const Case cases[] = {
        {"", true},
        {"a\"b'c", true},
        {"x=y;z", true},
        {" blanks ", true},
        {"\xE3\x83\xA6\xE3\x83\xBC\xE3\x82\xB6", true},
        {std::string(255, 'u'), true},
        {std::string(256, 'u'), true},
        {std::string(257, 'u'), false},
        {std::string(86 * 3, 'x'), false},
        {"a\nb", false},
        {"a\rb", false},
        {"a\tb", false},
        {std::string("a\0b", 3), false},
        {"a\x7F", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsDialableCredential(c.text), c.ok) << c.text;
}

}  // namespace
