// Whether a user can keep the utility's files in the shared folder, and the mend said if not.
#include <gtest/gtest.h>

#include "common/DataFolderAccess.h"

namespace {

TEST(DataFolderAccess, OnlyAClosedFolderOfTheGroupToAnOutsiderIsThatProblem) {
    const struct {
        DataFolderAccess access;
        DataFolderProblem problem;
        const char* what;
    } cases[] = {
        {{false, true, false}, DataFolderProblem::NotInDialGroup, "an outsider before the group's"},
        {{true, true, true}, DataFolderProblem::None, "a member"},
        {{false, true, true}, DataFolderProblem::None, "a member who still cannot: not this mend"},
        {{false, false, false}, DataFolderProblem::None, "a folder of another group or user"},
        {{true, true, false}, DataFolderProblem::None, "usable all the same (root)"},
    };
    for (const auto& c : cases) EXPECT_EQ(DataFolderProblemOf(c.access), c.problem) << c.what;
}

TEST(DataFolderAccess, TheReasonSaysWhatIsWrongAndWhatToDo) {
    EXPECT_EQ(DataFolderProblemReason(DataFolderProblem::NotInDialGroup, "/var/lib/Q/Z/", "dip",
                                      "alice"),
              "the data folder /var/lib/Q/Z/ is shared only with the group dip, and this user "
              "(alice) is not in it: add the user (sudo adduser alice dip) and log in again");
    EXPECT_EQ(DataFolderProblemReason(DataFolderProblem::None, "/f/", "dip", "alice"), "");
}

TEST(DataFolderAccess, AFolderNotThereYetIsUsable) {
    EXPECT_TRUE(ReadDataFolderAccess("/nonexistent/zr5ka/folder/", "dip").usable);
}

}  // namespace
