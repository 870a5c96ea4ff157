/*
 * Steps a counter held by the caller and returns the matching dots.
 */
#include "dialup/DisconnectingDots.h"

std::string NextDisconnectingDots(int& counter) {
    ++counter;
    if (counter >= 1 && counter <= 3)
        return " " + std::string(static_cast<std::size_t>(counter), '.');
    // Also brings a stray counter, say 7, back into the cycle.
    counter = 0;
    return " ";
}
