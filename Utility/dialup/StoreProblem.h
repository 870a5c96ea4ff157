#pragma once
// What a user is told when the entry store could not be used as it is.
#include <string>

class EntryStore;

// Empty when the store loaded or does not exist yet and the phonebook was whole; else the cause
// in words, with the name of the file a damaged store or phonebook was kept under.
std::string StoreProblem(const EntryStore& store);
