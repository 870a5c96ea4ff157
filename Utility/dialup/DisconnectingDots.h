#pragma once
// The disconnecting dialog's text moves every half second so the user sees the utility is
// still working: the counter goes up by one and picks " .", " ..", " ..." and then " " (the
// counter back at 0), four states in a cycle.
#include <string>

std::string NextDisconnectingDots(int& counter);
