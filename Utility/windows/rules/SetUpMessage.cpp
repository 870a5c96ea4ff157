#include "windows/rules/SetUpMessage.h"

#include "res/StringIds.h"
#include "res/StringTable.h"

namespace {

// %1, %2 ... of a text of the string table, each as often as it stands.
template <std::size_t N>
std::string Filled(std::string text, const std::string (&args)[N]) {
    for (std::size_t k = 0; k < N; ++k) {
        const std::string mark = "%" + std::to_string(k + 1);
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + args[k].size()))
            text.replace(at, mark.size(), args[k]);
    }
    return text;
}

}  // namespace

std::string DataFolderProblemMessage(DataFolderProblem problem, const std::string& folder,
                                     const char* group, const std::string& user) {
    std::string text(LoadResString(IDS_WRITE_ERROR_TEXT));
    switch (problem) {
    case DataFolderProblem::NotInDialGroup: {
        std::string bare = folder;
        while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
        const std::string args[3] = {bare, group, user};
        return text + "\n\n" + Filled(std::string(LoadResString(IDS_SETUP_NOT_IN_DIAL_GROUP)), args);
    }
    case DataFolderProblem::None:
        break;
    }
    return text;
}

std::string DialSetUpHint(platform::RasResult error, bool pppdRan, const std::string& user,
                          const char* group, const std::string& peersName) {
    using platform::RasResult;
    const std::string args[2] = {error == RasResult::CannotFindEntry ? peersName : user, group};
    int id = 0;
    switch (error) {
    case RasResult::DeviceDoesNotExist:
        id = IDS_SETUP_NO_PPP;
        break;
    case RasResult::CannotStartPppd:
        id = IDS_SETUP_NO_PPPD;
        break;
    case RasResult::AccessDenied:
        id = IDS_SETUP_PPPD_GROUP;
        break;
    case RasResult::CannotFindEntry:
        if (pppdRan) id = IDS_SETUP_NO_PEERS_FILE;
        break;
    default:
        break;
    }
    if (id == 0) return {};
    return Filled(std::string(LoadResString(id)), args);
}
