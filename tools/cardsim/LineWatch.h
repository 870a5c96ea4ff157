#pragma once
// Whether the program on the other side has the card's port open, as a card sees its host take
// and drop the line. A pseudo-terminal's master reports a hang-up while no process holds the
// slave; an opening and closing between two looks shows only by what it left behind.
namespace cardsim {

// One look at the line.
struct LineLook {
    bool hungUp = false;        // nobody holds the port now
    bool openSeen = false;      // the port was opened since the last look
    bool bytesWaiting = false;  // the other side sent bytes not read yet
};

// What the card logs of a look, around reading the bytes waiting.
struct LineSteps {
    bool opened = false;  // before the bytes are read
    bool closed = false;  // after they are read
    bool operator==(const LineSteps&) const = default;
};

// wasOpen: the line as the card saw it at the look before; afterwards it is open unless hungUp.
LineSteps ReadLineLook(bool wasOpen, const LineLook& look);

}  // namespace cardsim
