// The start-up's message for a user outside the dialling group: the write error's own words,
// then the folder, the group and the command that mends it.
#include <gtest/gtest.h>

#include "res/StringIds.h"
#include "res/StringTable.h"
#include "windows/rules/SetUpMessage.h"

namespace {

TEST(SetUpMessage, AnOutsiderIsToldTheFolderTheGroupAndTheCommand) {
    const std::string text = DataFolderProblemMessage(
        DataFolderProblem::NotInDialGroup, "/var/lib/Quillon Works/ZR5KA Utility/", "dip", "alice");
    const std::string writeError(LoadResString(IDS_WRITE_ERROR_TEXT));
    EXPECT_EQ(text.rfind(writeError + "\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("データフォルダ「/var/lib/Quillon Works/ZR5KA Utility」"), std::string::npos)
        << text;
    EXPECT_NE(text.find("グループ「dip」"), std::string::npos) << text;
    EXPECT_NE(text.find("このユーザー（alice）"), std::string::npos) << text;
    EXPECT_NE(text.find("    sudo adduser alice dip"), std::string::npos) << text;
    EXPECT_EQ(text.find('%'), std::string::npos) << "every mark filled: " << text;
}

TEST(SetUpMessage, WithoutAProblemOnlyTheWriteError) {
    EXPECT_EQ(DataFolderProblemMessage(DataFolderProblem::None, "/f/", "dip", "alice"),
              std::string(LoadResString(IDS_WRITE_ERROR_TEXT)));
}

}  // namespace
