/*
 * Turns the manager's store load state into a sentence for the user that names the store's path.
 */
#include "dialup/StoreProblem.h"

#include "dialup/CDialupManager.h"

std::string StoreProblem(const CDialupManager& dialup) {
    using State = CDialupManager::StoreState;
    switch (dialup.StoreLoadState()) {
    case State::Damaged:
        // An empty StoreKeptAside means that the damaged file could not be moved.
        return "the entry store " + dialup.StorePath + " was damaged; " +
               (dialup.StoreKeptAside().empty()
                    ? std::string("it could not be moved aside")
                    : "it was kept as " + dialup.StoreKeptAside()) +
               " and no phonebook entry was removed";
    case State::Unreadable:
        return "the entry store " + dialup.StorePath +
               " cannot be read by this user; it is left as it is and not replaced";
    // Listed one by one without a default, so that a compiler can warn when a state is added.
    case State::NotLoaded:
    case State::Clean:
    case State::Missing:
        break;
    }
    return {};
}
