#pragma once
// --state FILE: what a real card keeps across power cycles (PIN, PUK, lock, attempt counters,
// PDP contexts), as "key=value" lines. The file holds the card's codes, so it is private (0600).
#include <string>

#include "CardModel.h"

namespace cardsim {

// False when the file exists but cannot be read or is damaged; state is left as it was then.
bool LoadState(const std::string& path, PersistentState& state, std::string& error);
bool SaveState(const std::string& path, const PersistentState& state);

std::string FormatState(const PersistentState& state);
bool ParseState(const std::string& text, PersistentState& state);

}  // namespace cardsim
