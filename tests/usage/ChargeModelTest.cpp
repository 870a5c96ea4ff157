#include "usage/ChargeModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

// The rows pass -1 for a figure that the plan does without; both notice figures default to it,
// which gives a NoticeBytes of 0.
ChargeSettings Plan(int type, int packetSize, double price, int freePackets, int freeCall,
                    int maxCharge, int noticeCharge = -1, int noticeRatio = -1) {
    ChargeSettings s;
    s.ChargeType = type;
    s.PacketSize = packetSize;
    s.PacketCharge2 = price;
    s.FreePackets = freePackets;
    s.FreeCall1 = freeCall;
    s.MaxCharge2 = maxCharge;
    s.NoticeCharge = noticeCharge;
    s.NoticeRatio = noticeRatio;
    return s;
}

// A charge of -1 means that no charge can be given, as for settings not entered.
struct BytesCharge {
    std::int64_t bytes;
    std::int32_t charge;
};

struct PlanCase {
    const char* name;
    ChargeSettings settings;
    // NoticeBytes comes from the notice amount times the ratio, rounded down. With 199 yen at 50
    // percent that is 99 yen, and at 1 yen per 100 bytes 9900 bytes. It stays 0 if the notice
    // amount is above the cap, or if the product does not exceed the free call fee, as with 1000
    // at 50 percent against 500.
    PlanFigures figures;
    std::vector<BytesCharge> charges;
};

// Serves both as the largest byte count and as the value at which CapBytes is held when a tiny
// price would push it out of range.
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

const PlanCase kPlans[] = {
    {"worked example, two-stage flat rate",
     Plan(3, 128, 0.05, 20000, 1000, 5000, 4000, 80),
     {3, 1000, 5000, 2560000, 12800000, 8192000},
     {{0, 1000},
      {1000000, 1000},
      {2560000, 1000},
      {5000000, 1953},
      {12799999, 4999},
      {12800000, 5000},
      {20000000, 5000}}},
    {"metered, at least one yen",
     Plan(0, 128, 0.2, -1, -1, -1),
     {0, 0, 0, 0, 0, 0},
     {{0, 1}, {1000, 1}, {100000, 156}}},
    {"metered with a free call fee, exactly the free bytes",
     Plan(1, 128, 0.05, 100, 500, -1),
     {1, 500, 0, 12800, 0, 0},
     {{12799, 500}, {12800, 500}, {12800 + 128 * 20, 501}}},
    {"metered with a cap",
     Plan(2, 128, 0.2, -1, -1, 100),
     {2, 0, 100, 0, 64000, 0},
     {{0, 1}, {63999, 99}, {64000, 100}, {1000000000, 100}}},
    {"a cap between whole bytes is lifted to the next byte",
     Plan(2, 128, 0.3, -1, -1, 100),
     {2, 0, 100, 0, 42667, 0},
     {{42666, 99}, {42667, 100}}},
    {"flat rate: no thresholds, one price",
     Plan(4, 128, -1.0, -1, -1, 3000, 5000, 100),
     {4, 0, 3000, 0, 0, 0},
     {{0, 3000}, {1, 3000}, {kMax64, 3000}}},
    {"notice amount equal to the cap still gives a notice",
     Plan(2, 128, 0.2, -1, -1, 100, 100, 100),
     {2, 0, 100, 0, 64000, 64000},
     {}},
    {"notice amount above the cap gives none",
     Plan(2, 128, 0.2, -1, -1, 100, 101, 100),
     {2, 0, 100, 0, 64000, 0},
     {}},
    {"notice amount at the free call fee gives none",
     Plan(1, 128, 0.05, 100, 500, -1, 1000, 50),
     {1, 500, 0, 12800, 0, 0},
     {}},
    {"notice ratio rounds the amount down",
     Plan(0, 100, 1.0, -1, -1, -1, 199, 50),
     {0, 0, 0, 0, 0, 9900},
     {{9899, 98}, {9900, 99}}},
    {"largest free allowance without overflow",
     Plan(1, 999999, 1.0, 99999999, 1, -1),
     {1, 1, 0, 99999899000001LL, 0, 0},
     {{99999899000001LL, 1}, {99999899000001LL + 999999 * 3, 4}}},
    {"settings not entered", ChargeSettings{}, {-1, 0, 0, 0, 0, 0}, {{0, -1}, {1000, -1}}},
    {"two-stage plan without its cap",
     Plan(3, 128, 0.05, 20000, 1000, -1),
     {-1, 0, 0, 0, 0, 0},
     {{1000, -1}}},
    {"metered without a price", Plan(0, 128, 0.0, -1, -1, -1), {-1, 0, 0, 0, 0, 0}, {{5, -1}}},
    {"packet size 0 makes the plan invalid",
     Plan(0, 0, 0.2, -1, -1, -1),
     {-1, 0, 0, 0, 0, 0},
     {{1000, -1}}},
    {"negative packet size too",
     Plan(2, -128, 0.2, -1, -1, 100),
     {-1, 0, 0, 0, 0, 0},
     {{1000, -1}}},
    {"a type above 4 stays and charges nothing",
     Plan(7, 128, 0.2, -1, -1, 100),
     {7, 0, 0, 0, 0, 0},
     {{1000, -1}}},
    {"a charge beyond 32 bits is held at the largest",
     Plan(0, 1, 999999.0, -1, -1, -1),
     {0, 0, 0, 0, 0, 0},
     {{1000000000000LL, std::numeric_limits<std::int32_t>::max()}}},
    {"a price near zero keeps the cap threshold in range",
     Plan(2, 128, 1e-300, -1, -1, 100),
     {2, 0, 100, 0, kMax64, 0},
     {{1000, 1}}},
};

TEST(ChargeModel, PlansThresholdsAndCharges) {
    for (const auto& c : kPlans) {
        SCOPED_TRACE(c.name);
        const PlanFigures p = ComputePlanFigures(c.settings);
        EXPECT_EQ(p.ActivePlan, c.figures.ActivePlan);
        EXPECT_EQ(p.BaseFee, c.figures.BaseFee);
        EXPECT_EQ(p.CapFee, c.figures.CapFee);
        EXPECT_EQ(p.FreeBytes, c.figures.FreeBytes);
        EXPECT_EQ(p.CapBytes, c.figures.CapBytes);
        EXPECT_EQ(p.NoticeBytes, c.figures.NoticeBytes);
        // The list may be empty; such rows check the thresholds alone.
        for (const auto& bc : c.charges) {
            SCOPED_TRACE(testing::Message() << bc.bytes << " bytes");
            // Bytes left until a threshold, held at 0 once it is passed: for 12800, a count of
            // 12799 leaves 1 and anything from 12800 on leaves 0. A threshold of 0 also gives 0.
            auto left = [](std::int64_t threshold, std::int64_t bytes) {
                return threshold - bytes < 0 ? 0 : threshold - bytes;
            };
            EXPECT_EQ(ComputeChargeFor(c.settings, p, bc.bytes, left(p.FreeBytes, bc.bytes),
                                       left(p.CapBytes, bc.bytes)),
                      bc.charge);
        }
    }
}

}  // namespace
