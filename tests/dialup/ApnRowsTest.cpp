#include <gtest/gtest.h>

#include "dialup/DialupResultPrint.h"
#include "dialup/ApnRows.h"
#include "dialup/EntryNameMessage.h"
#include "res/StringIds.h"

namespace {
const OperatorDefaults kDefaults{"mobile.example.jp", "u0", "p0"};

// Slots not listed stay empty. The keys are row indexes from 0, so {2, ...} fills the third row.
CardApnList Card(std::initializer_list<std::pair<int, const char*>> slots) {
    CardApnList card{};
    for (const auto& [k, apn] : slots) card[k] = apn;
    return card;
}
}  // namespace

TEST(ApnRows, EmptyCardContextsAreSettledFromTheStart) {
    const ApnRows rows =
        BuildApnRows({"a.example", "b.example"}, Card({{0, "a.example"}, {2, "c.example"}}));
    EXPECT_EQ(rows[0].settled, 0);  // the card has it, the user must confirm it
    // A name on the utility's side alone does not ask for confirmation; only what the card holds
    // counts.
    EXPECT_EQ(rows[1].settled, 1);  // the card's context 2 is empty
    EXPECT_EQ(rows[2].settled, 0);
    for (int k = 3; k < kApnSlots; ++k) EXPECT_EQ(rows[k].settled, 1) << k;
    EXPECT_EQ(rows[1].utilityName, "b.example");
    EXPECT_EQ(rows[1].apn, "");
    EXPECT_EQ(rows[2].utilityName, "");
    EXPECT_EQ(rows[2].apn, "c.example");
    EXPECT_FALSE(AllRowsSettled(rows));
    EXPECT_FALSE(AnyRowChanged(rows));
    // A short list from the utility leaves the remaining names empty.
    EXPECT_EQ(BuildApnRows({}, Card({}))[9].utilityName, "");
    EXPECT_TRUE(AllRowsSettled(BuildApnRows({}, Card({}))));
}

TEST(ApnRows, TonesRedBlackGrey) {
    ApnRow row;
    row.apn = "x";
    EXPECT_EQ(ToneOf(row), RowTone::Unsettled);
    row.settled = 1;
    // Settled has to be judged before the name: the same APN is Unsettled first and Named once
    // confirmed.
    EXPECT_EQ(ToneOf(row), RowTone::Named);
    row.apn.clear();
    EXPECT_EQ(ToneOf(row), RowTone::Empty);
}

TEST(ApnRows, DeletingRowOneRestoresTheOperatorDefault) {
    ApnRows rows = BuildApnRows({"a"}, Card({{0, "other"}, {4, "e"}}));
    // Row 0 is refilled with the operator's values, whereas other rows are emptied. Either way the
    // row becomes settled and changed, so only row 4 still holds AllRowsSettled back here.
    DeleteApnRow(rows, 0, kDefaults);
    EXPECT_EQ(rows[0].apn, kDefaults.apn);
    EXPECT_EQ(rows[0].userName, "u0");
    EXPECT_EQ(rows[0].password, "p0");
    EXPECT_EQ(rows[0].settled, 1);
    EXPECT_EQ(rows[0].changed, 1);
    EXPECT_FALSE(AllRowsSettled(rows));
    DeleteApnRow(rows, 4, kDefaults);
    EXPECT_EQ(rows[4].apn, "");
    EXPECT_EQ(rows[4].changed, 1);
    EXPECT_TRUE(AllRowsSettled(rows));
    EXPECT_TRUE(AnyRowChanged(rows));
    DeleteApnRow(rows, 10, kDefaults);  // out of range: nothing
    DeleteApnRow(rows, -1, kDefaults);
}

// Slots count from 0 but the number dialled counts from 1, so slot 9 gives 10 with two digits.
TEST(ApnRows, DialStringOfEachSlot) {
    EXPECT_EQ(SlotDialString(0), "*99***1#");
    EXPECT_EQ(SlotDialString(2), "*99***3#");
    EXPECT_EQ(SlotDialString(9), "*99***10#");
}

TEST(EntryNameMessage, CodesToTexts) {
    EXPECT_EQ(EntryNameMessage(DialupCode::EntryNameEmpty), IDS_ENTRY_NAME_EMPTY);
    EXPECT_EQ(EntryNameMessage(platform::RasResult::AlreadyExists), IDS_ENTRY_NAME_DUPLICATE);
    EXPECT_EQ(EntryNameMessage(platform::RasResult::InvalidName), IDS_ENTRY_NAME_INVALID);
    EXPECT_EQ(EntryNameMessage(DialupCode::EntryNameTooLong), IDS_ENTRY_NAME_TOO_LONG);
    for (const DialupResult code :
         {DialupResult(DialupCode::Success), DialupResult(DialupCode::EntryRecreated),
          DialupResult(DialupCode::EntryDeviceChanged), DialupResult(DialupCode::OutOfMemory),
          DialupResult(DialupCode::StoreFileError), DialupResult(platform::RasResult::CannotFindEntry)})
        EXPECT_FALSE(EntryNameMessage(code).has_value()) << testing::PrintToString(code);
}
