#pragma once
// The entry store file's content and the entry table, converted both ways.
#include <string>
#include <string_view>

#include "dialup/EntryRecord.h"

// Decrypts the first bytes of a store file (at most kStoreBytes are used) over the start of
// table; the rest of table keeps its content. 0, or 952 with the whole table cleared when a
// record fails the terminator test (byte 256, 513 and 770 of every record must be 0).
int DecodeStoreImage(std::string_view fileBytes, EntryTable& table, std::string_view passphrase);

// The kStoreBytes of the file for table; empty when encryption fails.
std::string EncodeStoreImage(const EntryTable& table, std::string_view passphrase);

// True when every field of every record ends with its terminator.
bool HasTerminators(const EntryTable& table);
