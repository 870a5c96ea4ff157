#pragma once
// The card's hardware-ID rules: which IDs of a device's list make it the card's modem or the
// card's host controller. Comparisons ignore case, as the system's do.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The card's modem: for each string in order, the modem-interface form (the card's, or with
// acceptOtherModems the Qualcomm 3197's) is tried before the whole-device form (the card's, or
// with acceptOtherModems the Qualcomm 3100's); the first match ends the walk. The index of the
// matching string; nothing when none matches.
[[nodiscard]] std::optional<std::size_t> MatchCardModemIds(
    const std::vector<std::string>& hardwareIds, bool acceptOtherModems);

// One string of a host controller's list: the card's controller ID, or with acceptOtherModems the
// same controller with subsystem 00000000 or FFFFFFFF.
bool IsCardHostControllerId(std::string_view hardwareId, bool acceptOtherModems);
