#include "usage/ChargeModel.h"

#include <cmath>
#include <limits>

namespace {

// Truncation toward zero, held inside the target type: a hand-edited settings file can ask for
// thresholds and charges far beyond what the type holds.
std::int64_t TruncateTo64(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (x <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

std::int32_t TruncateTo32(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

}  // namespace

bool PlanHasItsFigures(int plan, bool price, bool free, bool cap) {
    switch (plan) {
        case 0:
            return price;
        case 1:
            return price && free;
        case 2:
            return price && cap;
        case 3:
            return price && free && cap;
        case 4:
            return cap;
        default:
            return false;
    }
}

namespace {

bool PlanIsComplete(const ChargeSettings& s) {
    const bool price = s.PacketCharge2 > 0;
    const bool free = s.FreePackets >= 1 && s.FreeCall1 >= 1;
    const bool cap = s.MaxCharge2 >= 1;
    // The packet count divides by PacketSize; only a hand-edited file can hold 0 or less.
    if (s.PacketSize <= 0) return false;
    return PlanHasItsFigures(s.ChargeType, price, free, cap);
}

// Bytes from FreeBytes to where the charge reaches yen above BaseFee; a fraction of a byte
// lifts the threshold to the next whole byte unless it is below 0.0001.
std::int64_t Threshold(const ChargeSettings& s, const PlanFigures& p, std::int64_t yenAboveBase) {
    double x = 0.0;
    if (s.PacketCharge2 > 0)
        x = static_cast<double>(s.PacketSize) / s.PacketCharge2 * static_cast<double>(yenAboveBase);
    x += 0.9999;
    if (x < 0) return 0;
    const std::int64_t bytes = TruncateTo64(x);
    if (bytes > std::numeric_limits<std::int64_t>::max() - p.FreeBytes)
        return std::numeric_limits<std::int64_t>::max();
    return bytes + p.FreeBytes;
}

// The metered rule: whole packets beyond the free allowance at the unit price, plus BaseFee.
std::int32_t Metered(const ChargeSettings& s, const PlanFigures& p, std::int64_t bytes,
                     std::int64_t freeBytes) {
    const std::int64_t packets = (bytes - freeBytes) / s.PacketSize;
    const double charge = static_cast<double>(packets) * s.PacketCharge2 + p.BaseFee;
    return charge < 1.0 ? 1 : TruncateTo32(charge);
}

}  // namespace

PlanFigures ComputePlanFigures(const ChargeSettings& s) {
    PlanFigures p;
    p.ActivePlan = s.ChargeType;
    if (s.ChargeType >= 0 && s.ChargeType <= 4) {
        if (!PlanIsComplete(s)) {
            p.ActivePlan = -1;
        } else {
            if (s.ChargeType == 1 || s.ChargeType == 3) p.BaseFee = s.FreeCall1;
            if (s.ChargeType >= 2) p.CapFee = s.MaxCharge2;
        }
    }
    if (p.BaseFee > 0)
        p.FreeBytes =
            static_cast<std::int64_t>(s.PacketSize) * static_cast<std::int64_t>(s.FreePackets);
    p.CapBytes =
        p.ActivePlan == 4 ? 0 : Threshold(s, p, static_cast<std::int64_t>(p.CapFee) - p.BaseFee);

    const std::int64_t notice =
        static_cast<std::int64_t>(s.NoticeCharge) * static_cast<std::int64_t>(s.NoticeRatio) / 100;
    const bool noNotice = p.ActivePlan == -1 || p.ActivePlan == 4 || notice <= p.BaseFee ||
                          (p.CapFee > 0 && notice > p.CapFee);
    p.NoticeBytes = noNotice ? 0 : Threshold(s, p, notice - p.BaseFee);
    return p;
}

std::int32_t ComputeChargeFor(const ChargeSettings& s, const PlanFigures& p,
                              std::int64_t periodBytes, std::int64_t freeLeft,
                              std::int64_t capLeft) {
    switch (p.ActivePlan) {
        case 0:
            return Metered(s, p, periodBytes, 0);
        case 1:
            return freeLeft > 0 ? p.BaseFee : Metered(s, p, periodBytes, p.FreeBytes);
        case 2:
            return capLeft <= 0 ? p.CapFee : Metered(s, p, periodBytes, 0);
        case 3:
            if (freeLeft > 0) return p.BaseFee;
            if (capLeft <= 0) return p.CapFee;
            return Metered(s, p, periodBytes, p.FreeBytes);
        case 4:
            return p.CapFee;
        default:
            return kNoCharge;
    }
}
