// What a whole phonebook's text is, against what damage leaves.
#include <gtest/gtest.h>

#include <string>

#include "dialup/PhonebookText.h"

namespace {

struct TextCase {
    const char* what;
    std::string text;
    bool whole;
};

const std::string kBook =
    "[e.one]\r\nDeviceType=modem\r\nPhoneNumber=*99***2#\r\n\r\n[e.two]\r\nPhoneNumber=\r\n";

TEST(PhonebookText, WholeAndDamagedTexts) {
    const TextCase cases[] = {
        {"empty", "", true},
        {"as written", kBook, true},
        {"LF line ends", "[a]\nk=v\n", true},
        {"a comment and blanks", "; by hand\r\n  \r\n[a]\r\n  k = v \r\n", true},
        {"UTF-8 value", "[a]\r\nName=\xE3\x83\xA6\r\n", true},
        {"an editor's byte order mark", "\xEF\xBB\xBF[a]\r\nk=v\r\n", true},
        {"UTF-16", std::string("\xFF\xFE[\0a\0]\0\r\0\n\0", 12), false},
        {"a NUL", std::string("[a]\r\nk=v\0w\r\n", 12), false},
        {"cut in a line", kBook.substr(0, 30), false},
        {"cut in a header", "[e.one]\r\nk=v\r\n[e.t", false},
        {"no line end at the end", "[a]\r\nk=v", false},
        {"junk lines, skipped when read", "[a]\r\nnot a key line\r\n[]\r\n=v\r\n", true},
        {"a control character", "[a]\r\nk=\x1b[0m\r\n", false},
        {"invalid UTF-8", "[a]\r\nk=\xC3\x28\r\n", false},
        {"an overlong encoding", "[a]\r\nk=\xC0\xAF\r\n", false},
        {"a surrogate", "[a]\r\nk=\xED\xA0\x80\r\n", false},
        {"a cut sequence", "[a]\r\nk=\xE3\x83\r\n", false},
    };
    for (const TextCase& c : cases) EXPECT_EQ(IsWholePhonebookText(c.text), c.whole) << c.what;
}

}  // namespace
