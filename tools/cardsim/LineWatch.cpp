#include "LineWatch.h"

namespace cardsim {

LineSteps ReadLineLook(bool wasOpen, const LineLook& look) {
    LineSteps steps;
    // Bytes or an opening seen on a line that is hung up again: it was used in between.
    steps.opened = !wasOpen && (!look.hungUp || look.openSeen || look.bytesWaiting);
    steps.closed = look.hungUp && (wasOpen || steps.opened);
    return steps;
}

}  // namespace cardsim
