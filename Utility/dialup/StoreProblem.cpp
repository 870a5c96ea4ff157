#include "dialup/StoreProblem.h"

#include "dialup/EntryStore.h"

std::string StoreProblem(const EntryStore& store) {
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
