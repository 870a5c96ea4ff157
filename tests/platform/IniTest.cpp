#include "platform/files/Ini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/files/FileIo.h"

namespace {

struct FindCase {
    const char* text;
    const char* section;
    const char* key;
    // An empty string and nullptr mean different things here: "k=" must be found with an empty
    // value, whereas a key that is absent must give no value at all.
    const char* expected;  // nullptr: not found
};

TEST(IniFind, Table) {
    const FindCase cases[] = {
        {"[A]\nk=v\n", "A", "k", "v"},
        {"[a]\r\nKEY = value \r\n", "A", "key", "value"},                  // case, blanks, CR LF
        {"[A]\nk=\n", "A", "k", ""},                                        // empty value
        {"[A]\nk=\"quoted\"\n", "A", "k", "quoted"},                        // one pair of quotes
        {"[B]\nk=v\n", "A", "k", nullptr},                                  // other section
        {"k=v\n[A]\n", "A", "k", nullptr},                                  // before any section
        {"[A]\njunk line\n\x01\x02\nk=v", "A", "k", "v"},                   // junk, no final EOL
        {"[A]\nk=1\nk=2\n", "A", "k", "1"},                                 // first key wins
        {"[A]\nk=1\n[A]\nk=2\n", "A", "k", "1"},                            // first section wins
        {"[A]\n=v\n", "A", "", nullptr},                                    // empty key name
        {"  [ A ]  \nk=v\n", "A", "k", "v"},                                // blanks round names
    };
    for (const auto& c : cases) {
        auto v = platform::IniFind(c.text, c.section, c.key);
        if (c.expected) {
            // A fatal check, because the next line dereferences the optional.
            ASSERT_TRUE(v.has_value()) << c.text;
            EXPECT_EQ(*v, c.expected) << c.text;
        } else {
            EXPECT_FALSE(v.has_value()) << c.text;
        }
    }
}

TEST(IniWithValue, ChangesOnlyThatLine) {
    struct Case {
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    // A changed line keeps its key spelling, leading blank and line ending, but loses the blank
    // before the equals sign. A new key goes after the section's last key and before the blank
    // line that follows. Added lines copy the ending of the text's first line, so the last row
    // adds \n although [S] uses \r\n; empty text gets \r\n.
    const Case cases[] = {
        {"", "S", "k", "1", "[S]\r\nk=1\r\n"},
        {"[S]\nk=0\nother=x\n", "s", "K", "5", "[S]\nk=5\nother=x\n"},
        {"[S]\r\n Key =old\r\n", "S", "key", "new", "[S]\r\n Key=new\r\n"},
        {"[S]\na=1\n\n[T]\nb=2\n", "S", "c", "3", "[S]\na=1\nc=3\n\n[T]\nb=2\n"},
        {"[S]\na=1", "S", "c", "3", "[S]\na=1\nc=3\n"},
        {"[T]\nb=2", "S", "c", "3", "[T]\nb=2\n[S]\nc=3\n"},
        {"; note\n[S]\r\nx=1\r\n", "U", "y", "2", "; note\n[S]\r\nx=1\r\n[U]\ny=2\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::IniWithValue(c.before, c.section, c.key, c.value), c.after)
            << c.before;
}

TEST(ParseProfileInt, Table) {
    // Digits are read up to the first other character, and values too big for an int wrap modulo
    // 2^32: 4294967295 is 2^32 - 1 and becomes -1. The lowest int is written as a subtraction
    // because 2147483648 does not fit in an int literal.
    const std::pair<const char*, int> cases[] = {
        {"0", 0},      {"-1", -1},   {"128", 128},  {"12abc", 12}, {"x", 0},
        {"", 0},       {" 7", 7},    {"+3", 3},     {"-", 0},      {"4294967295", -1},
        {"2147483648", -2147483647 - 1}, {"1.5", 1},
    };
    for (auto [text, value] : cases) EXPECT_EQ(platform::ParseProfileInt(text), value) << text;
}

TEST(IniFile, MissingFileGivesDefaultsAndWriteCreatesIt) {
    TempDir dir;
    const std::string ini = dir.path() + "/s.ini";
    EXPECT_EQ(platform::GetPrivateProfileInt("S", "k", 42, ini), 42);
    EXPECT_EQ(platform::GetPrivateProfileString("S", "k", "def", ini), "def");
    ASSERT_TRUE(platform::WritePrivateProfileInt("S", "k", -1, ini));
    // Getting -1 instead of the default 42 shows that the value came from the new file and kept
    // its sign.
    EXPECT_EQ(platform::GetPrivateProfileInt("S", "k", 42, ini), -1);
}

TEST(IniFile, UnusableFilesGiveDefaultsAndAreNeverWritten) {
    TempDir dir;
    const std::string target = dir.path() + "/target.ini";
    { std::ofstream(target) << "[S]\nk=7\n"; }
    const std::string link = dir.path() + "/link.ini";
    std::filesystem::create_symlink(target, link);
    const std::string folder = dir.path() + "/folder.ini";
    std::filesystem::create_directory(folder);
    const std::string huge = dir.path() + "/huge.ini";
    {
        // The inner scope closes the stream, so the data is on disk before the reads. The valid
        // key sits in the first 8 bytes and the filler alone is as long as the limit, so reading 3
        // and not 7 shows that the file is refused as a whole, not cut short.
        std::ofstream f(huge);
        f << "[S]\nk=7\n" << std::string(platform::kMaxProfileBytes, 'x');
    }
    for (const auto& path : {link, folder, huge}) {
        EXPECT_EQ(platform::GetPrivateProfileInt("S", "k", 3, path), 3) << path;
        EXPECT_FALSE(platform::WritePrivateProfileInt("S", "k", 9, path)) << path;
    }
    // The link pointed at this file, so its unchanged text shows that no write went through the
    // link, and the last check shows that the link was not replaced by a regular file.
    std::string text;
    ASSERT_EQ(platform::ReadWholeFile(target, text, 1024), platform::ReadStatus::Ok);
    EXPECT_EQ(text, "[S]\nk=7\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST(IniFile, RefusesLineBreaksThatWouldForgeKeys) {
    TempDir dir;
    const std::string ini = dir.path() + "/s.ini";
    // A line feed in the value would start a second key line, and a bracket in the section name
    // would end the header early. Both must be refused before the file is created.
    EXPECT_FALSE(platform::WritePrivateProfileString("S", "k", "1\nPelicanMode=1", ini));
    EXPECT_FALSE(platform::WritePrivateProfileString("S]x", "k", "1", ini));
    EXPECT_FALSE(std::filesystem::exists(ini));
}

}  // namespace
