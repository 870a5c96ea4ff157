#include "DeviceAnnounce.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "ControlChannel.h"
#include "SimExtension.h"
#include "cardlink/CardProduct.h"
#include "platform/devices/DeviceIds.h"
#include "platform/files/FileIo.h"
#include "platform/devices/ModemNames.h"

namespace cardsim {

namespace {

constexpr std::uint16_t kRevision = 0x0100;
constexpr std::uint8_t kControllerRevision = 0x43;
// The three bytes of a PCI class code: 0C serial bus, 03 USB, 10 OHCI.
constexpr std::uint32_t kOhciClass = 0x0C0310;

struct UsbChoice {
    std::uint16_t vendor = 0, product = 0;
    std::optional<int> interfaceNumber;
};

bool ParseChoice(const std::string& ids, UsbChoice& c) {
    if (ids == "card") {
        c = {kCardUsbVendorId, kCardUsbProductId, kCardModemInterface};
        return true;
    }
    if (ids == "qualcomm3197") {
        c = {kQualcommUsbVendorId, kQualcomm3197ProductId, 0};
        return true;
    }
    if (ids == "qualcomm3100") {
        c = {kQualcommUsbVendorId, kQualcomm3100ProductId, std::nullopt};
        return true;
    }
    // For "1234:5678:02" the colons are at 4 and 9, so the product is the 4 characters from 5 on
    // and the interface is what follows 9. Without a second colon the interface stays unset, which
    // means the whole USB device.
    const auto first = ids.find(':');
    if (first == std::string::npos) return false;
    const auto second = ids.find(':', first + 1);
    auto v = platform::ParseHex(ids.substr(0, first), 4);
    auto p = platform::ParseHex(
        ids.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1),
        4);
    if (!v || !p) return false;
    c = {static_cast<std::uint16_t>(*v), static_cast<std::uint16_t>(*p), std::nullopt};
    if (second != std::string::npos) {
        auto n = platform::ParseHex(ids.substr(second + 1), 2);
        if (!n) return false;
        c.interfaceNumber = static_cast<int>(*n);
    }
    return true;
}

char Hex(unsigned v) {
    return "0123456789ABCDEF"[v & 15];
}

// The process id keeps the instance IDs of cards running side by side apart: pid 4660 with
// interface 2 gives "ZR5KASIM&1234&0002", and without an interface the last part is left out.
std::string InstanceSuffix(long pid, std::optional<int> interfaceNumber) {
    std::string s = "ZR5KASIM&";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%lX", static_cast<unsigned long>(pid));
    s += buf;
    if (interfaceNumber) {
        s += "&000";
        s += Hex(static_cast<unsigned>(*interfaceNumber));
    }
    return s;
}

// What the running card announces.
struct Announcer {
    bool enabled = true;
    std::string folder;
    std::string ids = "card";
    std::string file;  // while announced

    std::string Path() const { return folder + "/" + AnnouncedFileName(::getpid()); }

    void Up(SimServices& sim) {
        if (!enabled) return;
        const std::string channel =
            sim.LinkPath().empty() ? std::string() : ControlSocketPath(sim.LinkPath());
        platform::VirtualDevice device;
        if (!BuildAnnouncedDevice(ids, ::getpid(), sim.PtyPath(), channel, device)) return;
        if (!platform::ReplaceFileAtomically(Path(), platform::FormatDeviceFile(device), 0600)) {
            std::fprintf(stderr, "zr5ka-cardsim: cannot announce the card in %s\n", folder.c_str());
            return;
        }
        // Set only after the write succeeded, so Down removes nothing that this card did not
        // announce, and a second Down does nothing.
        file = Path();
    }

    void Down() {
        if (file.empty()) return;
        ::unlink(file.c_str());
        file.clear();
    }
};

Announcer& TheAnnouncer() {
    // Built on first use, so no hook depends on the order in which static objects are initialised.
    static Announcer a;
    return a;
}

SimExtensionRegistration registration([] {
    SimExtension e;
    e.name = "device";
    e.usage = "eject";  // its options are listed in main.cpp's help
    // Returns how many arguments were used: 1 for a bare switch, 2 for an option with its value, 0
    // for a name that is not handled here, -1 for a missing or bad value.
    e.parseOption = [](int argc, char** argv, int i) {
        const std::string name = argv[i];
        Announcer& a = TheAnnouncer();
        if (name == "--no-announce") {
            a.enabled = false;
            return 1;
        }
        if (name != "--ids" && name != "--device-dir") return 0;
        if (i + 1 >= argc) return -1;
        const std::string value = argv[i + 1];
        if (name == "--ids") {
            // A trial build with a dummy pid and no port: only the IDs can make it fail, so a bad
            // choice is refused here and not when the port comes up.
            platform::VirtualDevice probe;
            if (!BuildAnnouncedDevice(value, 1, "", "", probe)) {
                std::fprintf(stderr, "zr5ka-cardsim: bad --ids %s\n", value.c_str());
                return -1;
            }
            a.ids = value;
        } else {
            a.folder = value;
        }
        return 2;
    };
    e.start = [](SimServices&, std::string& error) {
        Announcer& a = TheAnnouncer();
        if (!a.enabled) return true;
        // The default applies only when --device-dir gave no folder; with announcing off, the
        // folder is neither chosen nor created.
        if (a.folder.empty()) a.folder = platform::VirtualDeviceFolder();
        if (!platform::EnsureVirtualDeviceFolder(a.folder)) {
            error = "cannot create the virtual device folder " + a.folder;
            return false;
        }
        return true;
    };
    e.portUp = [](SimServices& sim) { TheAnnouncer().Up(sim); };
    e.portDown = [](SimServices&) { TheAnnouncer().Down(); };
    // An ejected card: port closed and file gone before the answer; it waits for "insert".
    e.control = [](SimServices& sim, const std::string& line, std::string& reply) {
        // False leaves the line unanswered here; true means reply is filled in, also when Remove
        // failed.
        if (line != "eject") return false;
        std::string error;
        reply = sim.Remove(error) ? "OK ejected" : "ERROR " + error;
        return true;
    };
    return e;
}());

}  // namespace

std::string AnnouncedFileName(long pid) {
    return "zr5ka-cardsim-" + std::to_string(pid) + ".device";
}

bool BuildAnnouncedDevice(const std::string& ids, long pid, const std::string& port,
                          const std::string& ejectChannel, platform::VirtualDevice& out) {
    UsbChoice c;
    // A bad choice returns before out is touched.
    if (!ParseChoice(ids, c)) return false;
    out = platform::VirtualDevice();
    out.modem.hardwareIds =
        platform::UsbHardwareIds(c.vendor, c.product, kRevision, c.interfaceNumber);
    out.modem.instanceId = platform::UsbInstanceId(c.vendor, c.product, c.interfaceNumber,
                                                   InstanceSuffix(pid, c.interfaceNumber));
    out.modem.portName = port;
    out.modem.modemName = platform::KnownModemName(c.vendor, c.product);
    if (out.modem.modemName.empty()) out.modem.modemName = "USB Modem";
    out.modem.removable = true;
    out.modem.ejectChannel = ejectChannel;
    // Decided by the word "card" and not by the numbers: the card's own IDs typed in hexadecimal
    // still get a subsystem of zeros.
    const bool ownCard = ids == "card";
    out.hasController = true;
    out.controller.hardwareIds = platform::PciHardwareIds(
        kCardPciVendorId, kCardPciDeviceId, ownCard ? kCardPciSubsystemVendorId : 0,
        ownCard ? kCardPciSubsystemDeviceId : 0, kControllerRevision, kOhciClass);
    // The controller's instance ID is built on the first of its hardware IDs, and its suffix
    // carries no interface, since the interface belongs to the modem alone.
    out.controller.instanceId = out.controller.hardwareIds.front() + "\\" + InstanceSuffix(pid, {});
    out.pid = pid;
    return true;
}

}  // namespace cardsim
