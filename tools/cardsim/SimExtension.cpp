/*
 * Keeps one extension list, built on first use, so static registrations work in whatever order
 * files initialise.
 */
#include "SimExtension.h"

namespace cardsim {

std::vector<SimExtension>& SimExtensions() {
    static std::vector<SimExtension> extensions;
    return extensions;
}

SimExtensionRegistration::SimExtensionRegistration(SimExtension extension) {
    SimExtensions().push_back(std::move(extension));
}

}  // namespace cardsim
