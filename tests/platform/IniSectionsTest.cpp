#include "platform/files/IniSections.h"

#include "platform/files/Ini.h"

#include <gtest/gtest.h>

namespace {

using platform::IniSectionBody;
using platform::IniSectionNames;
using platform::IniWithoutSection;
using platform::IniWithSectionBody;
using platform::IniWithSectionRenamed;

TEST(IniSectionNames, FileOrderEachNameOnceJunkIgnored) {
    const char* text = "k=v\n[One]\na=1\n[two]\r\n junk\n[ONE]\n[no close\n  [ Three ]  \n[]\n";
    EXPECT_EQ(IniSectionNames(text), (std::vector<std::string>{"One", "two", "Three", ""}));
    EXPECT_TRUE(IniSectionNames("").empty());
}

TEST(IniSectionBody, LinesUpToTheNextHeader) {
    EXPECT_EQ(IniSectionBody("[a]\nx=1\ny=2\n[b]\nz=3", "A"), "x=1\ny=2\n");
    EXPECT_EQ(IniSectionBody("[a]\nx=1\n[b]\nz=3", "b"), "z=3");
    EXPECT_EQ(IniSectionBody("[a]", "a"), "");
    EXPECT_FALSE(IniSectionBody("[a]\nx=1\n", "c").has_value());
    EXPECT_EQ(IniSectionBody("[a]\nx=1\n[a]\nx=2\n", "a"), "x=1\n");  // the first counts
}

struct EditCase {
    const char* text;
    const char* expected;
};

TEST(IniWithSectionBody, ReplacesTheFirstOrAppends) {
    const EditCase cases[] = {
        {"", "[s]\r\nk=v\r\n"},                                    // empty file: CR LF
        {"[a]\nx=1\n", "[a]\nx=1\n[s]\nk=v\r\n"},                  // header in the file's ending
        {"[a]\nx=1", "[a]\nx=1\n[s]\nk=v\r\n"},                    // no final line ending
        {"[S]\nold=1\n[b]\ny=2\n", "[S]\nk=v\r\n[b]\ny=2\n"},      // header keeps its spelling
        {"[s]", "[s]\r\nk=v\r\n"},                                 // header without line ending
        {"[s]\nold\n[s]\nsecond\n", "[s]\nk=v\r\n[s]\nsecond\n"},  // only the first
    };
    for (const auto& c : cases) EXPECT_EQ(IniWithSectionBody(c.text, "s", "k=v\r\n"), c.expected);
}

TEST(IniWithoutSection, RemovesEverySectionOfTheName) {
    const EditCase cases[] = {
        {"[a]\nx=1\n[s]\nk=v\n[b]\ny=2\n", "[a]\nx=1\n[b]\ny=2\n"},
        {"[s]\nk=v\n[a]\n[S]\nk=w", "[a]\n"},
        {"top=1\n[a]\n", "top=1\n[a]\n"},  // nothing of that name
        {"[s]", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(IniWithoutSection(c.text, "s"), c.expected);
}

TEST(IniWithSectionRenamed, OnlyHeadersChange) {
    const EditCase cases[] = {
        {"[a]\r\nk=v\r\n[s]\r\nk=w\r\n", "[a]\r\nk=v\r\n[new]\r\nk=w\r\n"},
        {"  [ S ] trailing\n[s]\n", "[new]\n[new]\n"},
        {"[sx]\ns=1\n", "[sx]\ns=1\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(IniWithSectionRenamed(c.text, "s", "new"), c.expected);
}

}  // namespace

// The key functions and the whole-section functions read the same lines as the same headers:
// a key found by IniFind stands in the body IniSectionBody gives, and no section means no key.
TEST(IniSectionBody, AgreesWithTheKeyReaderOnEveryHeaderForm) {
    const char* texts[] = {
        "[s]\nk=1\n",         " \t[ S ] trailing\r\nk=2\r\n", "[s\nk=3\n",
        "[x]\nk=4\n[s]\n",    "[]\nk=5\n",                    "k=6\n[s]\r\n\tk = 7 \r\n",
        "[s]]\nk=8\n[s]\n",   "[ s\t]\rk=9\n",                 "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const auto body = IniSectionBody(text, "s");
        const auto value = platform::IniFind(text, "s", "k");
        if (!body) {
            EXPECT_FALSE(value.has_value());
        } else if (value) {
            EXPECT_EQ(platform::IniFind(std::string("[s]\n") + *body, "s", "k"), value);
        }
    }
}
