#pragma once
// The card's product constants: the numbers it shows the system and the identifiers and names
// built from them. The card is a CardBus card: a PCI USB host controller with the USB modem
// behind it. Everything that recognises the card takes its numbers from here.
#include <cstdint>
#include <string_view>

// The USB modem. Its modem port is interface 0 of a composite device.
inline constexpr std::uint16_t kCardUsbVendorId = 0x1209;
inline constexpr std::uint16_t kCardUsbProductId = 0x0007;
inline constexpr int kCardModemInterface = 0;

// The host controller on the card: the controller chip's PCI numbers and the card's own
// subsystem number, written as the system writes it (subsystem device, then subsystem vendor).
inline constexpr std::uint16_t kCardPciVendorId = 0x1033;
inline constexpr std::uint16_t kCardPciDeviceId = 0x0035;
inline constexpr std::uint16_t kCardPciSubsystemVendorId = 0x1209;
inline constexpr std::uint16_t kCardPciSubsystemDeviceId = 0x0007;

// Hardware IDs in the system's form (a test checks them against the numbers above).
inline constexpr std::string_view kCardModemInterfaceHardwareId = "USB\\Vid_1209&Pid_0007&MI_00";
inline constexpr std::string_view kCardDeviceHardwareId = "USB\\Vid_1209&Pid_0007";
inline constexpr std::string_view kCardHostControllerHardwareId =
    "PCI\\VEN_1033&DEV_0035&SUBSYS_00071209";
inline constexpr std::string_view kCardHostControllerSubsysZeroId =
    "PCI\\VEN_1033&DEV_0035&SUBSYS_00000000";
inline constexpr std::string_view kCardHostControllerSubsysOnesId =
    "PCI\\VEN_1033&DEV_0035&SUBSYS_FFFFFFFF";

// Modules accepted only with AcceptOtherModems (the settings key PelicanMode).
inline constexpr std::string_view kQualcomm3197ModemInterfaceHardwareId =
    "USB\\Vid_05c6&Pid_3197&MI_00";
inline constexpr std::string_view kQualcomm3100HardwareId = "USB\\Vid_05c6&Pid_3100";
inline constexpr std::uint16_t kQualcommUsbVendorId = 0x05c6;
inline constexpr std::uint16_t kQualcomm3197ProductId = 0x3197;
inline constexpr std::uint16_t kQualcomm3100ProductId = 0x3100;

// RAS device names of the modems above.
inline constexpr std::string_view kCardModemName = "VOLANTE ZR5KA Modem";
inline constexpr std::string_view kQualcomm3197ModemName = "Qualcomm USB Modem 3197";
inline constexpr std::string_view kQualcomm3100ModemName = "Qualcomm USB CDC Modem 3100";
