#include "dialup/ModemChoice.h"

#include <gtest/gtest.h>

#include "RasResultPrint.h"

namespace {

using platform::RasDevInfo;

struct ChoiceCase {
    const char* what;
    std::vector<RasDevInfo> devices;
    bool acceptOthers;
    const char* expected;  // nullptr: none
};

TEST(ChooseModem, Table) {
    const RasDevInfo card{"modem", "VOLANTE ZR5KA Modem", "/dev/ttyUSB0"};
    const RasDevInfo card2{"MODEM", "volante zr5ka modem #2", "/dev/ttyUSB3"};
    const RasDevInfo quillon{"modem", "Quillon Works ZR5KA Modem", "/dev/ttyUSB1"};
    const RasDevInfo q3100{"modem", "Qualcomm USB CDC Modem 3100", "/dev/ttyACM0"};
    const RasDevInfo q3197{"modem", "Qualcomm USB Modem 3197 (COM5)", "/dev/ttyUSB2"};
    // Bears the card's exact name, so that the type alone can rule it out.
    const RasDevInfo isdn{"isdn", "VOLANTE ZR5KA Modem", "/dev/ttyS0"};
    const RasDevInfo other{"modem", "Some Other Modem", "/dev/ttyS1"};
    // Only the beginning of the card's name: extra text after the full name is accepted, as with
    // card2, but a missing end is not.
    const RasDevInfo shortName{"modem", "VOLANTE ZR5KA", "/dev/ttyS2"};
    const ChoiceCase cases[] = {
        {"no devices", {}, false, nullptr},
        {"the card", {other, card}, false, "VOLANTE ZR5KA Modem"},
        {"case and a suffix; the full name is kept", {card2}, false, "volante zr5ka modem #2"},
        {"first in list order", {card2, card}, false, "volante zr5ka modem #2"},
        {"type must be modem", {isdn}, false, nullptr},
        {"name shorter than the card's", {shortName}, false, nullptr},
        {"related cards only when widened", {quillon, q3100, q3197}, false, nullptr},
        {"widened: Quillon", {other, quillon}, true, "Quillon Works ZR5KA Modem"},
        {"widened: 3100", {q3100}, true, "Qualcomm USB CDC Modem 3100"},
        {"widened: 3197", {q3197}, true, "Qualcomm USB Modem 3197 (COM5)"},
        {"widened: first acceptable wins",
         {other, q3100, card},
         true,
         "Qualcomm USB CDC Modem 3100"},
        {"widened: others stay out", {other}, true, nullptr},
    };
    for (const auto& c : cases) {
        auto chosen = ChooseModem(c.devices, c.acceptOthers);
        if (c.expected) {
            // An ASSERT, because the next line dereferences the optional; a missing choice
            // therefore ends the table at this row.
            ASSERT_TRUE(chosen.has_value()) << c.what;
            EXPECT_EQ(*chosen, c.expected) << c.what;
        } else {
            EXPECT_FALSE(chosen.has_value()) << c.what;
        }
    }
}

}  // namespace
