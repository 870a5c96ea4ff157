// What card discovery costs: it runs on the UI thread at start-up and at every card arrival.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cardlink/CardDetection.h"
#include "cardlink/KnownModems.h"
#include "platform/devices/DeviceIds.h"
#include "platform/devices/ModemPorts.h"
#include "platform/devices/VirtualDevices.h"

namespace {

// A file that cannot be opened is not reported: the text handed to the parser is then empty.
std::vector<platform::UdevDevice> Recorded() {
    std::ifstream in(std::string(ZR5KA_SOURCE_DIR) + "/tests/platform/data/udev-modems.txt");
    std::stringstream s;
    s << in.rdbuf();
    std::vector<platform::UdevDevice> devices;
    platform::ParseUdevExport(s.str(), devices);
    return devices;
}

// Registering the modems and reading the recorded devices happen before the loop, so only the
// listing is timed. The result vector is new in each round and cannot grow from one to the next.
void BM_ModemPortsOfRecordedMachine(benchmark::State& state) {
    cardlink::RegisterKnownModems();
    platform::RecordedUdevSource source;
    for (auto& d : Recorded()) source.Add(d);
    for (auto _ : state) {
        std::vector<platform::DeviceInfo> out;
        platform::ListModemPorts(source, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ModemPortsOfRecordedMachine);

// The text is produced by FormatDeviceFile from a device with both modem and controller filled in,
// so the parser reads its own writer's format and no disk access is timed.
void BM_ParseDeviceFile(benchmark::State& state) {
    platform::VirtualDevice d;
    d.modem.instanceId = "USB\\VID_1209&PID_0007&MI_00\\ZR5KASIM&1A2B&0000";
    d.modem.hardwareIds = platform::UsbHardwareIds(0x1209, 0x0007, 0x0100, 0);
    d.modem.portName = "/dev/pts/3";
    d.modem.modemName = "VOLANTE ZR5KA Modem";
    d.hasController = true;
    d.controller.instanceId = "PCI\\VEN_1033&DEV_0035&SUBSYS_00071209&REV_43\\ZR5KASIM&1A2B";
    d.controller.hardwareIds =
        platform::PciHardwareIds(0x1033, 0x0035, 0x1209, 0x0007, 0x43, 0x0C0310);
    const std::string text = platform::FormatDeviceFile(d);
    for (auto _ : state) {
        platform::VirtualDevice out;
        benchmark::DoNotOptimize(platform::ParseDeviceFile(text, out));
    }
}
BENCHMARK(BM_ParseDeviceFile);

// The whole FindCardPort on this machine: libudev's scan of every tty plus the virtual folder.
void BM_FindCardPortLive(benchmark::State& state) {
    char folder[] = "/tmp/zr5ka-bench.XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ::setenv("ZR5KA_DEVICE_DIR", folder, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindCardPort(true));
    }
    ::rmdir(folder);
}
BENCHMARK(BM_FindCardPortLive)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
