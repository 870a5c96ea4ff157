#pragma once
// Whether a phonebook file's text is a phonebook this side could have written: what a damaged
// file looks like (another encoding, random bytes, a file cut off) is told from it here.
#include <string_view>

// True for UTF-8 text (a byte order mark allowed) without NULs or control characters other than
// tab and the line ends, whose last line ends with its line end. An empty text is a whole (empty)
// phonebook. Lines that are no key, header or comment are not damage: a hand-edited phonebook
// still reads, its junk lines skipped.
bool IsWholePhonebookText(std::string_view text);
