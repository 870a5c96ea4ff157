// zr5ka-cli find-port | eject | watch: the card's port, its eject, its arrival and removal.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CliCommand.h"
#include "ResultNumbers.h"
#include "common/DataPaths.h"
#include "common/SettingsFile.h"
#include "cardlink/CardDetection.h"
#include "cardlink/CardNotification.h"
#include "platform/devices/DeviceMonitor.h"

namespace {

// Provides the commands that find, eject and watch the card and that list the devices discovery
// looks at. All but devices settle the Pelican mode through ParsePelican before they touch any
// device. The find and eject commands make one call into card detection and map its code to an
// exit status. The watch command loops on a DeviceMonitor until a signal sets this flag, the
// requested number of events has been printed, or a wait fails. The flag has the type that a
// signal handler may write portably.
volatile std::sig_atomic_t g_stop = 0;

// Only sets the flag, since printing or locking is not allowed in a signal handler; Watch looks at
// it between waits.
void OnStopSignal(int) {
    g_stop = 1;
}

// --pelican, or PelicanMode of the settings file.
bool ParseAcceptOtherModems(const CliContext& ctx, bool& acceptOtherModems) {
    CUtilityConfig config;
    LoadUtilityConfig(CurrentDataPaths().ini, config);
    acceptOtherModems = config.AcceptOtherModems != 0;
    for (const auto& arg : ctx.args) {
        if (arg != "--pelican") return false;
        acceptOtherModems = true;
    }
    return true;
}

int FindPort(CliContext& ctx) {
    bool acceptOtherModems;
    if (!ParseAcceptOtherModems(ctx, acceptOtherModems)) return CliUsageError("find-port");
    const CardPortSearch search = FindCardPort(acceptOtherModems);
    std::printf("port=%s\nresult=%d\n", search.portName.c_str(), ResultNumber(search.result));
    return search.result == FindPortResult::Found ? 0 : 1;
}

int Eject(CliContext& ctx) {
    bool acceptOtherModems;
    if (!ParseAcceptOtherModems(ctx, acceptOtherModems)) return CliUsageError("eject");
    const EjectResult result = EjectCard(acceptOtherModems);
    std::printf("result=%d\n", ResultNumber(result));
    return result == EjectResult::Ejected ? 0 : 1;
}

int Watch(CliContext& ctx) {
    bool acceptOtherModems = false;
    long limit = -1;  // --events N: stop after N events (scripts, tests)
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] == "--events" && i + 1 < ctx.args.size()) {
            char* end = nullptr;
            limit = std::strtol(ctx.args[++i].c_str(), &end, 10);
            if (!end || *end || limit <= 0) return CliUsageError("watch");
        } else {
            rest.push_back(ctx.args[i]);
        }
    }
    CliContext flags{rest};
    if (!ParseAcceptOtherModems(flags, acceptOtherModems)) return CliUsageError("watch");

    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    platform::DeviceMonitor monitor;
    if (!monitor.Start()) {
        std::fprintf(stderr, "zr5ka-cli watch: neither udev nor %s can be watched\n",
                     monitor.Folder().c_str());
        return 1;
    }
    std::printf("watching=1 udev=%d folder=%s\n", monitor.WatchingUdev() ? 1 : 0,
                monitor.WatchingFolder() ? monitor.Folder().c_str() : "");
    std::fflush(stdout);
    long seen = 0;
    while (!g_stop && (limit < 0 || seen < limit)) {
        std::vector<platform::DeviceEvent> events;
        if (!monitor.Wait(1000, events)) return 1;
        for (const auto& e : events) {
            std::string path;
            if (!DeviceInterfaceNameToPath(e.interfaceName, path)) continue;
            const char* kind = e.event == platform::kDbtDeviceArrival ? "arrival" : "removal";
            std::printf("event=%s path=%s card=%d\n", kind, path.c_str(),
                        IsCardDevicePath(path, acceptOtherModems) ? 1 : 0);
            std::fflush(stdout);
            if (limit >= 0 && ++seen >= limit) break;
        }
    }
    return 0;
}

void PrintDevice(const char* kind, std::size_t n, const platform::DeviceInfo& d) {
    std::printf("%s%zu.instance=%s\n", kind, n, d.instanceId.c_str());
    for (std::size_t i = 0; i < d.hardwareIds.size(); ++i)
        std::printf("%s%zu.id%zu=%s\n", kind, n, i, d.hardwareIds[i].c_str());
    // The port and name lines are left out when empty, so a reader of the output must not expect
    // them for every device.
    if (!d.portName.empty()) std::printf("%s%zu.port=%s\n", kind, n, d.portName.c_str());
    if (!d.modemName.empty()) std::printf("%s%zu.name=%s\n", kind, n, d.modemName.c_str());
    std::printf("%s%zu.removable=%d\n", kind, n, d.removable ? 1 : 0);
}

// What discovery sees: every modem port and USB host controller with its hardware IDs.
int Devices(CliContext& ctx) {
    if (!ctx.args.empty()) return CliUsageError("devices");
    std::vector<platform::DeviceInfo> modems, controllers;
    // Both lists are fetched and printed even if one enumeration fails; the failure shows only in
    // the exit status.
    const bool modemsOk = platform::EnumerateModemPorts(modems);
    const bool controllersOk = platform::EnumerateUsbHostControllers(controllers);
    for (std::size_t i = 0; i < modems.size(); ++i) PrintDevice("modem", i, modems[i]);
    for (std::size_t i = 0; i < controllers.size(); ++i)
        PrintDevice("controller", i, controllers[i]);
    std::printf("modems=%zu\ncontrollers=%zu\n", modems.size(), controllers.size());
    return modemsOk && controllersOk ? 0 : 1;
}

CliRegistration devices({"devices",
                         "  every modem port and USB host controller with its hardware IDs",
                         Devices, 20, CliGroup::Card});
CliRegistration findPort({"find-port",
                          "[--pelican]  the card's modem port (port=, result= 11/10/9)", FindPort,
                          21, CliGroup::Card});
CliRegistration eject({"eject", "[--pelican]  eject the card (result= 1/0/9)", Eject, 22, CliGroup::Card});
CliRegistration watch({"watch",
                       "[--pelican] [--events N]  one line per arrival or removal, until "
                       "interrupted",
                       Watch, 23, CliGroup::Card});

}  // namespace
