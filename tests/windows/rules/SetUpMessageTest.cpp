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

namespace {

using platform::RasResult;

// A failed dial's cause that the user can mend at the machine, and the command that mends it.
TEST(SetUpMessage, DialCausesTheUserCanMendAreSaidWithTheirMend) {
    const struct {
        RasResult error;
        bool pppdRan;
        const char* has;  // empty: no hint
    } cases[] = {
        {RasResult::DeviceDoesNotExist, true, "sudo modprobe ppp_async"},
        {RasResult::CannotStartPppd, false, "sudo apt install ppp"},
        {RasResult::AccessDenied, false, "sudo adduser alice dip"},
        {RasResult::AccessDenied, true, "sudo adduser alice dip"},
        {RasResult::CannotFindEntry, true, "（/etc/ppp/peers/zr5ka）"},
        // An entry the phonebook lacks, found before pppd starts, is not the peers file.
        {RasResult::CannotFindEntry, false, ""},
        {RasResult::AuthenticationFailure, true, ""},
        {RasResult::PortNotAvailable, true, ""},
    };
    for (const auto& c : cases) {
        const std::string hint = DialSetUpHint(c.error, c.pppdRan, "alice", "dip", "zr5ka");
        SCOPED_TRACE(static_cast<int>(c.error));
        if (*c.has == '\0') {
            EXPECT_EQ(hint, "");
            continue;
        }
        EXPECT_NE(hint.find(c.has), std::string::npos) << hint;
        EXPECT_EQ(hint.find('%'), std::string::npos) << hint;
    }
}

}  // namespace
