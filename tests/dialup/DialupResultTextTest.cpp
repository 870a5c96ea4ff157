// Every result an entry command can end with has its words.
#include "dialup/DialupResultPrint.h"
#include "dialup/DialupResultText.h"

#include <gtest/gtest.h>

namespace {

// A dial's failure in the remote access layer's number (691: authentication, 633: port busy).
DialupResult DialFailure(int number) {
    return FromRas(number);
}

TEST(DialupResultText, EveryEntryResultHasWords) {
    const DialupResult results[] = {
        platform::RasResult::InvalidParameter,
        platform::RasResult::InvalidName,
        platform::RasResult::AlreadyExists,
        platform::RasResult::BufferTooSmall,
        platform::RasResult::CannotOpenPhonebook,
        platform::RasResult::CannotFindEntry,
        platform::RasResult::CannotWritePhonebook,
        DialupCode::EntryRecreated,
        DialupCode::EntryDeviceChanged,
        DialupCode::EntryNameEmpty,
        DialupCode::EntryNameTooLong,
        DialupCode::OutOfMemory,
        DialupCode::NetBindingWriteFailed,
        DialupCode::ModemNotFound,
        DialupCode::NotConnected,
        DialupCode::StoreFileError,
        DialupCode::StoreDamaged,
        DialFailure(691),
        DialFailure(633),
    };
    for (const DialupResult& result : results)
        EXPECT_FALSE(DialupResultText(result).empty()) << testing::PrintToString(result);
    EXPECT_EQ(DialupResultText(DialupCode::Success), "");
    EXPECT_EQ(DialupResultText(platform::RasResult::CannotFindEntry), "no entry of that name");
}

}  // namespace
