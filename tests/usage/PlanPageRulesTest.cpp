// The charge plan page's rules without its window: the field checks while typing and on
// leaving, the visibility per plan, and the questions of the check on leaving.
#include "usage/PlanPageRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using F = PlanField;
using V = FieldVerdict;
// The two moments differ in what they tolerate: while typing, a text that is still incomplete
// passes, and on leaving the full rule applies. "0" as a packet count passes at the first and is
// out of range at the second.
constexpr CheckMoment kTyping = CheckMoment::Typing, kLeaving = CheckMoment::Leaving;

// The text is a std::string so that a row can build its input, such as the one of 400 digits.
struct FieldCase {
    PlanField field;
    std::string text;
    CheckMoment moment;
    FieldVerdict verdict;
};

// Upper limits apply already while typing, since further digits only make a number larger: 101 is
// refused as a ratio at once, while 1 may still become 100. A unit price of "0.000" passes while
// typing as a plain zero, but "0.0005" does not, as no added digit can lift it to the minimum of
// 0.001. The 400 nines exceed what a double can hold and must still be reported as out of range,
// not as no number.
TEST(PlanFieldCheck, Table) {
    const FieldCase cases[] = {
        {F::FreePackets, "", kTyping, V::Ok},
        {F::FreePackets, "", kLeaving, V::Ok},
        {F::FreePackets, "12a", kTyping, V::NotDigits},
        {F::FreePackets, "-5", kTyping, V::NotDigits},
        {F::FreePackets, " 5", kLeaving, V::NotDigits},
        {F::FreePackets, "\xEF\xBC\x95", kTyping, V::NotDigits},  // a full-width 5
        {F::FreePackets, "0", kTyping, V::Ok},                    // on the way to a number
        {F::FreePackets, "0", kLeaving, V::IntOutOfRange},
        {F::FreePackets, "99999999", kLeaving, V::Ok},
        {F::FreePackets, "100000000", kTyping, V::IntOutOfRange},
        {F::FreePackets, "00000001", kLeaving, V::Ok},
        {F::FreePackets, "99999999999999999999999999", kTyping, V::IntOutOfRange},
        {F::FreeCall1, "999999", kLeaving, V::Ok},
        {F::FreeCall1, "1000000", kTyping, V::IntOutOfRange},
        {F::MaxCharge2, "1", kLeaving, V::Ok},
        {F::PacketSize, "", kTyping, V::Ok},
        {F::PacketSize, "", kLeaving, V::IntOutOfRange},  // required once the page is left
        {F::PacketSize, "128", kLeaving, V::Ok},
        {F::NoticeCharge, "1000000", kTyping, V::IntOutOfRange},
        {F::NoticeRatio, "1", kTyping, V::Ok},  // the minimum waits for the page's end
        {F::NoticeRatio, "1", kLeaving, V::IntOutOfRange},
        {F::NoticeRatio, "49", kLeaving, V::IntOutOfRange},
        {F::NoticeRatio, "50", kLeaving, V::Ok},
        {F::NoticeRatio, "100", kLeaving, V::Ok},
        {F::NoticeRatio, "101", kTyping, V::IntOutOfRange},
        {F::PacketCharge2, "", kLeaving, V::Ok},
        {F::PacketCharge2, "0.05", kLeaving, V::Ok},
        {F::PacketCharge2, "0.001", kLeaving, V::Ok},
        {F::PacketCharge2, "999999", kLeaving, V::Ok},
        {F::PacketCharge2, "999999.0001", kTyping, V::RealOutOfRange},
        {F::PacketCharge2, "0.", kTyping, V::Ok},
        {F::PacketCharge2, ".", kTyping, V::Ok},
        {F::PacketCharge2, ".", kLeaving, V::RealOutOfRange},
        {F::PacketCharge2, "0.000", kTyping, V::Ok},
        {F::PacketCharge2, "0.0005", kTyping, V::RealOutOfRange},
        {F::PacketCharge2, "0.0005", kLeaving, V::RealOutOfRange},
        {F::PacketCharge2, "1.2.3", kTyping, V::NotNumber},
        {F::PacketCharge2, "-0.2", kTyping, V::NotNumber},
        {F::PacketCharge2, "1e3", kTyping, V::NotNumber},
        {F::PacketCharge2, "0,05", kTyping, V::NotNumber},
        {F::PacketCharge2, std::string(400, '9'), kTyping, V::RealOutOfRange},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPlanField(c.field, c.text, c.moment), c.verdict)
            << static_cast<int>(c.field) << " '" << c.text << "' "
            << (c.moment == kTyping ? "typing" : "leaving");
}

TEST(PlanPageVisibility, GroupsPerPlan) {
    using G = PlanGroup;
    // plans -1 (none), 0 .. 4
    const std::vector<std::pair<G, std::vector<bool>>> rows = {
        {G::FreePackets, {true, false, true, false, true, false}},
        {G::FreeCall, {true, false, true, false, true, false}},
        {G::UnitPrice, {true, true, true, true, true, false}},
        {G::FlatFee, {true, false, false, true, true, true}},
        {G::PacketSize, {true, true, true, true, true, false}},
        {G::NoticeBox, {true, true, true, true, true, false}},
        {G::Notice, {true, true, true, true, true, false}},
        {G::NoticeRatio, {true, true, true, true, true, false}},
    };
    // Each row holds six flags and plan -1 reads the first, hence plan + 1. A further plan needs a
    // seventh flag in every row as well as a new loop limit.
    for (const auto& [group, shown] : rows)
        for (int plan = -1; plan <= 4; ++plan)
            EXPECT_EQ(IsGroupShown(group, plan), shown[plan + 1])
                << "group " << static_cast<int>(group) << " plan " << plan;
}

TEST(PlanPageValues, TextsOfTheStoredFiguresAndBack) {
    ChargeSettings stored;  // a first start: nothing entered
    PlanPageValues v = PageValuesOf(stored);
    EXPECT_EQ(v.plan, -1);
    EXPECT_EQ(v.chargeDay, 32);
    EXPECT_EQ(v.Text(F::PacketSize), "128");
    // A figure that was not entered shows as an empty text, not as -1 or 0. The packet size is the
    // exception, with a starting value of 128.
    for (PlanField f : {F::FreePackets, F::FreeCall1, F::PacketCharge2, F::MaxCharge2,
                        F::NoticeCharge, F::NoticeRatio})
        EXPECT_EQ(v.Text(f), "") << static_cast<int>(f);

    stored.ChargeType = 3;
    stored.PacketCharge2 = 0.05;
    stored.FreePackets = 20000;
    // The entry index has no text on the page. It is set to 4 so that the way back can show it is
    // carried over from the stored settings.
    stored.EntryIndex = 4;
    v = PageValuesOf(stored);
    EXPECT_EQ(v.Text(F::PacketCharge2), "0.05");
    EXPECT_EQ(v.Text(F::FreePackets), "20000");
    // Three edits test the way back: an emptied field must be stored as -1, "080" must be read as
    // decimal 80 in spite of its leading zero, and day 0 must pass through unchanged.
    v.Text(F::FreePackets).clear();
    v.Text(F::NoticeRatio) = "080";
    v.chargeDay = 0;
    // The stored settings go in as the base, and the page's values replace the ones it edits.
    const ChargeSettings back = SettingsOf(v, stored);
    EXPECT_EQ(back.ChargeType, 3);
    EXPECT_EQ(back.FreePackets, -1);
    EXPECT_EQ(back.NoticeRatio, 80);
    EXPECT_DOUBLE_EQ(back.PacketCharge2, 0.05);
    EXPECT_EQ(back.ChargeDay, 0);
    EXPECT_EQ(back.EntryIndex, 4) << "the plan page leaves the current entry alone";
}

// Builds page values for a plan from the given texts. The packet size is filled in first, because
// an empty one is out of range on leaving and would stop the check before the questions under
// test. A packet size among the texts would replace it.
PlanPageValues Values(int plan, std::vector<std::pair<PlanField, const char*>> texts) {
    PlanPageValues v;
    v.plan = plan;
    v.Text(F::PacketSize) = "128";
    for (const auto& [f, t] : texts) v.Text(f) = t;
    return v;
}

// One attempt to leave the page, with the answers to give and the outcome to expect. capBelowFree
// comes last with a default, so rows that do not concern it can leave it out.
struct LeaveCase {
    const char* what;
    PlanPageValues values;
    std::vector<bool> answers;                // to the questions, in order
    std::vector<PlanQuestion> expectedAsked;  // the questions asked
    bool leave;
    bool capBelowFree = false;
};

TEST(PlanPageLeave, QuestionsInOrder) {
    using Q = PlanQuestion;
    const auto two = [](const char* notice, const char* ratio) {
        return Values(3, {{F::PacketCharge2, "0.05"},
                          {F::FreePackets, "20000"},
                          {F::FreeCall1, "1000"},
                          {F::MaxCharge2, "5000"},
                          {F::NoticeCharge, notice},
                          {F::NoticeRatio, ratio}});
    };
    const LeaveCase cases[] = {
        {"no plan: incomplete, No stays", Values(-1, {}), {false}, {Q::Incomplete}, false},
        {"no plan: incomplete, Yes leaves without the confirmation",
         Values(-1, {}),
         {true},
         {Q::Incomplete},
         true},
        {"plan 0 without a unit price", Values(0, {}), {true}, {Q::Incomplete}, true},
        {"plan 0 without a notice asks about the notice",
         Values(0, {{F::PacketCharge2, "0.2"}}),
         {true},
         {Q::NoticeIncomplete},
         true},
        {"plan 0 complete: the confirmation",
         Values(0, {{F::PacketCharge2, "0.2"}, {F::NoticeCharge, "100"}, {F::NoticeRatio, "80"}}),
         {false},
         {Q::Confirm},
         false},
        {"plan 4 never asks about the notice",
         Values(4, {{F::MaxCharge2, "3000"}}),
         {true},
         {Q::Confirm},
         true},
        {"plan 3 with a cap below the free call fee stops",
         Values(3, {{F::PacketCharge2, "0.05"},
                    {F::FreePackets, "1"},
                    {F::FreeCall1, "1000"},
                    {F::MaxCharge2, "999"}}),
         {},
         {},
         false,
         true},
        {"plan 3 with the cap equal to the free call fee goes on",
         Values(3, {{F::PacketCharge2, "0.05"},
                    {F::FreePackets, "1"},
                    {F::FreeCall1, "1000"},
                    {F::MaxCharge2, "1000"}}),
         {true},
         {Q::NoticeIncomplete},
         true},
        {"plan 3 with the notice at the free call fee",
         two("1250", "80"),
         {true},
         {Q::NoticeBelowFree},
         true},
        {"plan 3 with the notice above the cap",
         two("9000", "80"),
         {false},
         {Q::NoticeAboveCap},
         false},
        {"plan 3 consistent: the confirmation", two("4000", "80"), {true}, {Q::Confirm}, true},
        {"plan 2 notice above the cap",
         Values(2, {{F::PacketCharge2, "0.2"},
                    {F::MaxCharge2, "100"},
                    {F::NoticeCharge, "200"},
                    {F::NoticeRatio, "100"}}),
         {true},
         {Q::NoticeAboveCap},
         true},
        {"plan 2 notice equal to the cap: the charge model gives it, so only the confirmation",
         Values(2, {{F::PacketCharge2, "0.2"},
                    {F::MaxCharge2, "100"},
                    {F::NoticeCharge, "100"},
                    {F::NoticeRatio, "100"}}),
         {true},
         {Q::Confirm},
         true},
        {"plan 1 notice at or below the free call fee",
         Values(1, {{F::PacketCharge2, "0.2"},
                    {F::FreePackets, "10"},
                    {F::FreeCall1, "100"},
                    {F::NoticeCharge, "100"},
                    {F::NoticeRatio, "100"}}),
         {true},
         {Q::NoticeBelowFree},
         true},
        {"a field out of range stops before any question",
         Values(0, {{F::PacketCharge2, "0.2"}, {F::NoticeRatio, "10"}}),
         {},
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChargeSettings confirmed;
        std::vector<PlanQuestion> asked;
        std::size_t next = 0;
        const LeaveResult r = CheckPlanPageOnLeave(c.values, confirmed, [&](PlanQuestion q) {
            asked.push_back(q);
            return next < c.answers.size() ? static_cast<bool>(c.answers[next++]) : false;
        });
        EXPECT_EQ(asked, c.expectedAsked);
        EXPECT_EQ(r.leave, c.leave);
        EXPECT_EQ(r.capBelowFree, c.capBelowFree);
    }
}

TEST(PlanPageLeave, TheFirstFailingFieldInOrderAndItsVerdict) {
    // Three fields are wrong at once: the unit price is no number, the ratio is below 50 and the
    // packet size is empty. The check reports a single field, so the result shows which one comes
    // first.
    PlanPageValues v = Values(0, {{F::PacketCharge2, "x"}, {F::NoticeRatio, "10"}});
    v.Text(F::PacketSize).clear();
    ChargeSettings confirmed;
    LeaveResult r = CheckPlanPageOnLeave(v, confirmed, [](PlanQuestion) { return true; });
    EXPECT_TRUE(r.fieldFailed);
    EXPECT_EQ(r.field, F::PacketCharge2);
    EXPECT_EQ(r.verdict, V::NotNumber);
    // With the unit price corrected, the packet size is reported next, ahead of the ratio, which
    // is still wrong.
    v.Text(F::PacketCharge2) = "0.2";
    r = CheckPlanPageOnLeave(v, confirmed, [](PlanQuestion) { return true; });
    EXPECT_EQ(r.field, F::PacketSize);
    EXPECT_EQ(r.verdict, V::IntOutOfRange);
}

// Once confirmed the question is not repeated while nothing changes; the stored plan, left
// unchanged, asks nothing.
TEST(PlanPageLeave, TheConfirmationIsAskedOnlyForAChange) {
    // Plan 4 needs no more than a cap to be complete, so the confirmation is the one question that
    // can come up here.
    ChargeSettings stored;
    stored.ChargeType = 4;
    stored.MaxCharge2 = 3000;
    // Starting from a copy of the stored plan makes the unchanged page count as confirmed already.
    ChargeSettings confirmed = stored;
    int asked = 0;
    // Answers Yes and counts the calls; a question of another kind fails the test.
    const auto ask = [&](PlanQuestion q) {
        EXPECT_EQ(q, PlanQuestion::Confirm);
        ++asked;
        return true;
    };
    PlanPageValues v = PageValuesOf(stored);
    EXPECT_TRUE(CheckPlanPageOnLeave(v, confirmed, ask).leave);
    EXPECT_EQ(asked, 0);
    // The first leave after this edit asks, and the Yes copies the new cap of 2000 into confirmed.
    // The second leave finds no difference, so the count stays at 1 after two calls.
    v.Text(F::MaxCharge2) = "2000";
    EXPECT_TRUE(CheckPlanPageOnLeave(v, confirmed, ask).leave);
    EXPECT_TRUE(CheckPlanPageOnLeave(v, confirmed, ask).leave);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(confirmed.MaxCharge2, 2000);
    // A change of the day alone, with the texts untouched, must bring the question back and raise
    // the count to 2.
    v.chargeDay = 10;
    EXPECT_TRUE(CheckPlanPageOnLeave(v, confirmed, ask).leave);
    EXPECT_EQ(asked, 2) << "the closing day is part of the plan";
}

}  // namespace

TEST(PlanPageRules, EarlyWarningControls) {
    const struct {
        int stored;
        bool checked;
        int shown;
    } cases[] = {{0, false, 3}, {1, true, 1}, {30, true, 30}, {31, false, 3}, {-2, false, 3}};
    for (const auto& c : cases) {
        const EarlyWarningControls e = EarlyWarningControlsOf(c.stored);
        EXPECT_EQ(e.checked, c.checked) << c.stored;
        EXPECT_EQ(e.days, c.shown) << c.stored;
    }
    EXPECT_EQ(EarlyWarningDaysOf({false, 7}), 0);
    EXPECT_EQ(EarlyWarningDaysOf({true, 7}), 7);
    EXPECT_EQ(EarlyWarningDaysOf({true, 0}), 1);
    EXPECT_EQ(EarlyWarningDaysOf({true, 45}), 30);
}
