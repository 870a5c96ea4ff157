#include "platform/ppp/PppdArgs.h"

#include <algorithm>

#include "platform/ppp/RasTypes.h"

namespace platform {
namespace {

constexpr std::size_t kMaxPhone = 128;
constexpr std::size_t kMaxName = 256;

bool IsPlainText(std::string_view s) {
    return s.size() <= kMaxName && std::none_of(s.begin(), s.end(), [](char c) {
               const auto u = static_cast<unsigned char>(c);
               return u < 0x20 || u == 0x7F;
           });
}

bool IsToken(std::string_view s, std::string_view extra) {
    return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [&](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               extra.find(c) != std::string_view::npos;
    });
}

}  // namespace

bool IsDialString(std::string_view s) {
    constexpr std::string_view kDial = "0123456789*#+,;!@WwPpTtABCDabcd";
    return !s.empty() && s.size() <= kMaxPhone && std::all_of(s.begin(), s.end(), [&](char c) {
        return kDial.find(c) != std::string_view::npos;
    });
}

bool IsPortPath(std::string_view s) {
    if (s.size() <= 5 || s.size() > 255 || s.substr(0, 5) != "/dev/") return false;
    if (s.find("..") != std::string_view::npos) return false;
    return IsToken(s.substr(5), "_./-");
}

RasResult BuildPppdArguments(const PppDialRequest& r, std::vector<std::string>& args) {
    args.clear();
    if (!IsDialString(r.phoneNumber) || !IsPortPath(r.port) || !IsToken(r.peersName, "-_") ||
        !IsToken(r.notifyName, "") || !IsPlainText(r.userName) || !IsPlainText(r.entryName) ||
        r.baudRate <= 0 || r.passwordFd < 3)
        return RasResult::InvalidParameter;
    // `call` first: the peers file's privileged options come before everything else.
    args = {"call",    r.peersName, r.port,       std::to_string(r.baudRate),
            "crtscts", "nodetach",  "noipdefault"};
    if (!r.userName.empty()) args.insert(args.end(), {"user", r.userName});
    if (r.hasPassword) args.insert(args.end(), {"passwordfd", std::to_string(r.passwordFd)});
    if (r.defaultRoute) args.push_back("defaultroute");
    if (r.usePeerDns) args.push_back("usepeerdns");
    if (!r.ipHeaderCompression) args.push_back("novj");
    if (!r.swCompression) args.push_back("noccp");
    args.insert(args.end(), {"ipparam", std::string(kIpParamPrefix) + r.entryName});
    // The hooks of the peers file find the number and the channel in their environment.
    args.insert(args.end(),
                {"set", "ZR5KA_NOTIFY=" + r.notifyName, "set", "ZR5KA_NUMBER=" + r.phoneNumber});
    return RasResult::Success;
}

}  // namespace platform
