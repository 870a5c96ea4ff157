#include "platform/PppdErrors.h"

#include <gtest/gtest.h>

using platform::PppdOutcome;
using platform::RasErrorForPppd;

TEST(PppdErrors, ExitStatusAndChatToRasError) {
    struct Case {
        PppdOutcome outcome;
        int error;
    };
    const Case cases[] = {
        {{true, true, 19, -1}, 691},  // our authentication refused: wrong password
        {{true, true, 11, -1}, 691},
        {{true, true, 8, 4}, 679},    // NO CARRIER: undefined context
        {{true, true, 8, 3}, 678},    // chat time-out
        {{true, true, 8, 5}, 676},
        {{true, true, 8, 6}, 678},
        {{true, true, 8, 7}, 692},
        {{true, true, 8, 8}, 680},
        {{true, true, 8, -1}, 692},   // the script said nothing
        {{true, true, 6, -1}, 633},   // the port is locked
        {{true, true, 7, -1}, 633},
        {{true, true, 16, -1}, 619},  // the modem hung up, the card was pulled
        {{true, true, 5, -1}, 631},
        {{true, true, 4, -1}, 692},   // no PPP in the kernel
        {{true, true, 2, -1}, 604},
        {{true, true, 3, -1}, 633},
        {{true, true, 10, -1}, 734},
        {{true, true, 15, -1}, 629},
        {{true, true, 0, -1}, 628},
        {{true, true, 99, -1}, 692},  // unknown status
        {{true, false, 9, -1}, 628},  // killed
        {{false, true, 0, -1}, 692},  // pppd missing
    };
    for (const auto& c : cases)
        EXPECT_EQ(RasErrorForPppd(c.outcome), c.error)
            << "status " << c.outcome.status << " chat " << c.outcome.chatStatus;
}

TEST(PppdErrors, EveryMappedErrorHasAReason) {
    for (int status = 0; status <= 21; ++status)
        for (int chat : {-1, 3, 4, 5, 6, 7, 8}) {
            const int e = RasErrorForPppd({true, true, status, chat});
            EXPECT_FALSE(platform::RasErrorReason(e).empty()) << e;
            EXPECT_FALSE(platform::PppdExitReason({true, true, status, chat}).empty());
        }
    EXPECT_EQ(platform::PppdExitReason({true, true, 8, 4}), "the modem answered NO CARRIER");
    EXPECT_TRUE(platform::RasErrorReason(12345).empty());
}
