#include "cardlink/KnownModems.h"

#include "cardlink/CardProduct.h"

namespace cardlink {

namespace {

// The names the modems' own drivers register.
constexpr platform::KnownModem kKnownModems[] = {
    {kCardUsbVendorId, kCardUsbProductId, kCardModemName},
    {kQualcommUsbVendorId, kQualcomm3197ProductId, kQualcomm3197ModemName},
    {kQualcommUsbVendorId, kQualcomm3100ProductId, kQualcomm3100ModemName},
};

}  // namespace

void RegisterKnownModems() { platform::SetKnownModems(kKnownModems); }

}  // namespace cardlink
