#pragma once
// The entry store file's content and the entry table, converted both ways.
#include <string>
#include <string_view>

#include "dialup/DialupResults.h"
#include "dialup/EntryRecord.h"

// Decrypts a store file into table. Success, or StoreDamaged with the whole table cleared when the
// file is not exactly kStoreBytes long or a record fails its checks: byte 256, 513 and 770 of every
// record must be 0, and every field zero-filled after its text.
[[nodiscard]] DialupResult DecodeStoreImage(std::string_view fileBytes, EntryTable& table,
                                            std::string_view passphrase);

// The kStoreBytes of the file for table; empty when encryption fails.
std::string EncodeStoreImage(const EntryTable& table, std::string_view passphrase);

// True when every field of every record ends with its terminator.
bool HasTerminators(const EntryTable& table);
// True when every field is zero after its first NUL.
bool IsWellFormed(const EntryTable& table);
