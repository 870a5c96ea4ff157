#pragma once
// The card modem's RAS device name: the name new entries get and the name by which the card's
// sub-entries and connections are recognised.
inline constexpr char kCardModemName[] = "VOLANTE ZR5KA Modem";
