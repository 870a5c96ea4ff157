/*
 * Checks the string table from several sides: against the id list kept with the tests, against the
 * named ids, against the program's sources and through the command line tool. The list and the
 * sources are read from the source tree and the tool is run from the build tree, so both folders
 * must be there when the tests run. Minimum counts keep a list or scan that found nothing from
 * passing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "res/StringTable.h"

namespace {
// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every string id named by the system, one a line (tests/res/string-ids.txt).
std::vector<int> SystemIds() {
    // Reading stops at the first thing that is not a number, and a missing file gives an empty
    // list; the caller's check for more than 100 ids catches both when too little was read.
    std::ifstream in(std::string(ZR5KA_SOURCE_DIR) + "/tests/res/string-ids.txt");
    std::vector<int> ids;
    for (int id; in >> id;) ids.push_back(id);
    return ids;
}
}  // namespace

TEST(StringTable, HoldsEveryIdOfTheSystemExactlyOnce) {
    const std::vector<int> ids = SystemIds();
    ASSERT_GT(ids.size(), 100u) << "the id list could not be read";
    std::map<int, int> count;
    for (const auto& row : StringTableRows()) ++count[row.id];
    // Looking up an absent id creates a count of 0, so missing and doubled strings both fail here.
    for (int id : ids) EXPECT_EQ(count[id], 1) << "string " << id;
    // Beside them only this program's own strings, from kOwnStringIdFirst on.
    std::size_t own = 0;
    for (const auto& row : StringTableRows()) {
        if (std::find(ids.begin(), ids.end(), row.id) != ids.end()) continue;
        EXPECT_GE(row.id, kOwnStringIdFirst) << "the table holds id " << row.id
                                             << " the system lacks";
        ++own;
    }
    // Every row is either a system id or an own one. An id named twice in the list would make this
    // sum too large.
    EXPECT_EQ(StringTableRows().size(), ids.size() + own);
}

TEST(StringTable, EveryNamedIdHasItsText) {
// Expanded once for each named id. The body ends in its own semicolon, so the list can be expanded
// without separators, and #name puts the name into the failure text.
#define CHECK_NAMED_ID(name, id)                      \
    EXPECT_TRUE(HasResString(id)) << #name;           \
    EXPECT_FALSE(LoadResString(id).empty()) << #name; \
    EXPECT_EQ(static_cast<int>(name), id);
    ZR5KA_STRING_IDS(CHECK_NAMED_ID)
#undef CHECK_NAMED_ID
}

TEST(StringTable, TextsAreExact) {
    // Line breaks, blanks before them, escaped quotes and full-width characters as given.
    EXPECT_EQ(LoadResString(IDS_CODE_INPUT_CHECK_TEXT),
              "正しくPINコードを入力してください。\n(4～8桁の数字を入力)");
    EXPECT_EQ(LoadResString(IDS_DISCONNECT_CONFIRM_TEXT),
              "ダイヤルアップ通信を切断します。  \n\nよろしいですか?");
    // The %s stays in the text, since loading does not fill in placeholders.
    EXPECT_EQ(LoadResString(IDS_ENTRY1_DELETE_TEXT),
              "#1のダイヤルアップ設定は削除できません\nダイヤルアップ接続先を \"%s\" に設定します。"
              "\n\nよろしいですか?");
    EXPECT_EQ(LoadResString(IDS_CONNECT_CONFIRM_TEXT),
              "\"%s\" へ接続を開始します。  \nよろしいですか?");
    EXPECT_EQ(LoadResString(IDS_UTILITY_VERSION_PREFIX), "ユーティリティバージョン: Ver ");
    EXPECT_EQ(LoadResString(IDS_CHARGE_NOTICE_TEXT), "パケット通信料が設定金額に到達しました。 ");
    EXPECT_EQ(LoadResString(IDS_STANDBY_DIALUP_PORT_TEXT), LoadResString(IDS_STANDBY_DIALUP_TEXT));
    EXPECT_EQ(LoadResString(IDS_COMM_ERROR_CAPTION), "通信異常");
}

TEST(StringTable, MissingIdGivesEmptyText) {
    // Covers zero, a negative number, gaps between used ids and one far above them.
    for (int id : {0, 100, 145, 202, 242, 99999, -1}) {
        EXPECT_FALSE(HasResString(id)) << id;
        EXPECT_EQ(LoadResString(id), "") << id;
    }
}

// The code names strings only by their IDS_ names, and every name it uses has a text.
TEST(StringTable, SourcesUseOnlyNamedIdsWithTexts) {
    std::set<std::string> named;
#define COLLECT_NAME(name, id) named.insert(#name);
    ZR5KA_STRING_IDS(COLLECT_NAME)
#undef COLLECT_NAME
    const std::regex use(R"(\bIDS_[A-Z0-9_]+\b)");
    // Finds a call whose string argument begins with a digit, directly or after nullptr or this.
    // LoadResString(195) and ShowMessage(this, 195 match, LoadResString(IDS_X) does not.
    const std::regex rawNumber(
        R"(\b(ResText|ResFormat|LoadResString|ShowMessage|ShowMessageInFront)\(\s*(nullptr,\s*|this,\s*)?\d)");
    std::size_t files = 0, uses = 0;
    for (const char* dir : {"Utility", "cli", "tools"}) {
        const auto root = std::filesystem::path(ZR5KA_SOURCE_DIR) / dir;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
            const auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            if (e.path().filename() == "StringIds.h") continue;
            ++files;
            // The whole text is searched, so a name in a comment or a literal must exist as well.
            const std::string text = ReadFile(e.path());
            for (std::sregex_iterator it(text.begin(), text.end(), use), end; it != end; ++it) {
                ++uses;
                EXPECT_TRUE(named.count(it->str())) << it->str() << " in " << e.path();
            }
            EXPECT_FALSE(std::regex_search(text, rawNumber))
                << e.path() << " names a string by its number";
        }
    }
    // A scan that found no files or no uses would pass every check above.
    EXPECT_GT(files, 10u);
    EXPECT_GT(uses, 5u);
}

namespace {
// The arguments go through the shell as they stand and error output is dropped. pclose waits for
// the tool and yields its wait status, from which the exit code is taken. If the pipe cannot be
// opened, status keeps its old value.
std::string RunCli(const std::string& args, int& status) {
    const std::string cmd = std::string(ZR5KA_BINARY_DIR) + "/zr5ka-cli " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    if (!p) return out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    status = WEXITSTATUS(::pclose(p));
    return out;
}
}  // namespace

TEST(StringTable, CliPrintsTextsOneALine) {
    int status = -1;
    // The output follows the order of the arguments, 195 before 125. A line break inside a text is
    // printed as a backslash and n, so each string stays on one line.
    EXPECT_EQ(RunCli("strings 195 125", status),
              "195=通信異常\n125=新しいPINコードと確認用PINコードが一致していません。\\nもう一度、"
              "入力し直してください。\n");
    EXPECT_EQ(status, 0);
    RunCli("strings 999", status);
    // Exit code 1 means an unknown id, 2 an argument that is not a number.
    EXPECT_EQ(status, 1);
    RunCli("strings x", status);
    EXPECT_EQ(status, 2);
    const std::string all = RunCli("strings", status);
    EXPECT_EQ(status, 0);
    // Counting newlines gives the number of strings only because breaks inside texts are escaped.
    EXPECT_EQ(static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')),
              StringTableRows().size());
}
