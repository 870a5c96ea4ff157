#include "dialup/StoreProblem.h"

#include "dialup/EntryStore.h"

namespace {

std::string StoreFileProblem(const EntryStore& store) {
    using State = EntryStore::StoreState;
    switch (store.StoreLoadState()) {
    case State::Damaged:
        return "the entry store " + store.StorePath() + " was damaged; " +
               (store.StoreKeptAside().empty()
                    ? std::string("it could not be moved aside")
                    : "it was kept as " + store.StoreKeptAside()) +
               " and no phonebook entry was removed";
    case State::Unreadable:
        return "the entry store " + store.StorePath() +
               " cannot be read by this user; it is left as it is and not replaced";
    case State::NotLoaded:
    case State::Clean:
    case State::Missing:
        break;
    }
    return {};
}

std::string PhonebookProblem(const EntryStore& store) {
    const std::string& keptAs = store.Book().KeptAside();
    if (keptAs.empty()) return {};
    return "the phonebook " + store.Book().Path() + " was damaged; it was kept as " + keptAs +
           " and its entries are made again from the entry store";
}

}  // namespace

std::string StoreProblem(const EntryStore& store) {
    std::string words = StoreFileProblem(store);
    const std::string book = PhonebookProblem(store);
    if (!words.empty() && !book.empty()) return words + "; " + book;
    return words.empty() ? book : words;
}
