// The virtual card's view of its line: what one look at the pseudo-terminal says about the
// program on the other side opening and closing the port.
#include <gtest/gtest.h>

#include "LineWatch.h"

using namespace cardsim;

namespace {

TEST(LineWatch, EachLookReadsAsTheHostTakingOrDroppingTheLine) {
    struct Case {
        const char* name;
        bool wasOpen;
        LineLook look;  // hungUp, openSeen, bytesWaiting
        LineSteps steps;  // opened, closed
    } cases[] = {
        {"nobody there, nothing seen", false, {true, false, false}, {false, false}},
        {"opened", false, {false, true, false}, {true, false}},
        {"opened, the opening not watched", false, {false, false, false}, {true, false}},
        {"opened with a command waiting", false, {false, true, true}, {true, false}},
        {"opened and closed between two looks", false, {true, true, false}, {true, true}},
        {"a command left by a user already gone", false, {true, false, true}, {true, true}},
        {"still held", true, {false, false, false}, {false, false}},
        {"held, a second user opened it too", true, {false, true, false}, {false, false}},
        {"held, a command", true, {false, false, true}, {false, false}},
        {"closed", true, {true, false, false}, {false, true}},
        {"closed after its last command", true, {true, false, true}, {false, true}},
        {"closed, opened and closed again", true, {true, true, false}, {false, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadLineLook(c.wasOpen, c.look), c.steps) << c.name;
}

}  // namespace
