// FindCardPort and EjectCard over given device lists, node states and eject outcomes, and over
// recorded udev property sets through the real enumeration.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "cardlink/CardDetection.h"
#include "platform/devices/DeviceSources.h"

using platform::DeviceInfo;

namespace {

DeviceInfo Modem(std::vector<std::string> ids, std::string port) {
    DeviceInfo d;
    // The port is copied into the id first, since the move two lines down leaves it unspecified.
    d.instanceId = "USB\\X\\" + port;
    d.hardwareIds = std::move(ids);
    d.portName = std::move(port);
    return d;
}

DeviceInfo Controller(std::vector<std::string> ids, bool removable, bool disableable,
                      std::string tag) {
    DeviceInfo d;
    d.instanceId = "PCI\\X\\" + tag;
    d.hardwareIds = std::move(ids);
    d.removable = removable;
    d.disableable = disableable;
    return d;
}

// Services over fixed lists; eject requests are recorded and answered from a table by instance.
struct FakeDevices {
    int osClass = 8;
    bool listFails = false;
    std::vector<DeviceInfo> modems, controllers;
    // instance -> (result, veto)
    std::map<std::string, std::pair<platform::CmResult, std::string>> answers;
    std::vector<std::string> ejected;

    CardDeviceServices Services() {
        CardDeviceServices s;
        s.osClass = [this] { return osClass; };
        s.modemPorts = [this](std::vector<DeviceInfo>& out) {
            out = modems;
            return !listFails;
        };
        s.hostControllers = [this](std::vector<DeviceInfo>& out) {
            out = controllers;
            return !listFails;
        };
        s.nodeStatus = [](const DeviceInfo& d) {
            platform::NodeStatus node;
            node.status = platform::kDnStarted | (d.removable ? platform::kDnRemovable : 0) |
                          (d.disableable ? platform::kDnDisableable : 0);
            if (d.instanceId.find("gone") != std::string::npos)
                node.result = platform::CmResult::NoSuchDevnode;
            return node;
        };
        s.requestEject = [this](const DeviceInfo& d) {
            ejected.push_back(d.instanceId);
            platform::EjectAnswer answer{
                platform::CmResult::Success, platform::VetoType::Unknown, {}};
            auto it = answers.find(d.instanceId);
            if (it == answers.end()) return answer;
            answer.vetoType = platform::VetoType::Device;
            answer.vetoName = it->second.second;
            answer.result = it->second.first;
            return answer;
        };
        return s;
    }
};

}  // namespace

TEST(FindCardPort, ResultsAndPortName) {
    FakeDevices f;
    f.modems = {Modem({"USB\\Vid_1234&Pid_0001"}, "/dev/ttyACM0"),
                Modem({"USB\\Vid_05c6&Pid_3197&Rev_0000&MI_00", "usb\\vid_05c6&pid_3197&mi_00"},
                      "/dev/ttyUSB1"),
                Modem({"USB\\Vid_1209&Pid_0007&Rev_0100&MI_00", "usb\\vid_1209&pid_0007&mi_00"},
                      "/dev/ttyUSB4"),
                Modem({"USB\\Vid_1209&Pid_0007"}, "/dev/ttyUSB9")};
    CardPortSearch search{FindPortResult::Found, "stale"};
    search = FindCardPortWith(f.Services(), false);
    EXPECT_EQ(search.result, FindPortResult::Found);
    EXPECT_EQ(search.portName, "/dev/ttyUSB4");  // the first matching device
    search = FindCardPortWith(f.Services(), true);
    EXPECT_EQ(search.result, FindPortResult::Found);
    EXPECT_EQ(search.portName, "/dev/ttyUSB1");  // with the switch the Qualcomm module comes first

    f.modems = {Modem({"USB\\Vid_05c6&Pid_3197&MI_00"}, "/dev/ttyUSB1")};
    search = FindCardPortWith(f.Services(), false);
    EXPECT_EQ(search.result, FindPortResult::NotFound);
    EXPECT_EQ(search.portName, "");

    f.modems = {Modem({"USB\\Vid_1209&Pid_0007&MI_00"}, "")};  // a modem without a port name
    search.portName = "stale";
    search = FindCardPortWith(f.Services(), false);
    EXPECT_EQ(search.result, FindPortResult::Found);
    EXPECT_EQ(search.portName, "");

    // A name that does not fit the system's 260-byte buffer reads as none.
    f.modems = {Modem({"USB\\Vid_1209&Pid_0007&MI_00"}, "/" + std::string(258, 'p'))};
    search = FindCardPortWith(f.Services(), false);
    EXPECT_EQ(search.result, FindPortResult::Found);
    EXPECT_EQ(search.portName.size(), 259u);
    f.modems = {Modem({"USB\\Vid_1209&Pid_0007&MI_00"}, "/" + std::string(259, 'p'))};
    search = FindCardPortWith(f.Services(), false);
    EXPECT_EQ(search.result, FindPortResult::Found);
    EXPECT_EQ(search.portName, "");

    f.modems.clear();
    search = FindCardPortWith(f.Services(), true);
    EXPECT_EQ(search.result, FindPortResult::NotFound);
    f.modems = {Modem({"USB\\Vid_1209&Pid_0007&MI_00"}, "/dev/ttyUSB0")};
    f.listFails = true;
    search = FindCardPortWith(f.Services(), false);
    EXPECT_EQ(search.result, FindPortResult::NotFound);
    f.listFails = false;
    for (int os : {0, 1, 4, 5, 6}) {
        f.osClass = os;
        search.portName = "stale";
        search = FindCardPortWith(f.Services(), false);
        EXPECT_EQ(search.result, FindPortResult::OsUnsupported) << os;
        EXPECT_EQ(search.portName, "");
    }
    f.osClass = 7;
    search = FindCardPortWith(f.Services(), false);
    EXPECT_EQ(search.result, FindPortResult::Found);
}

TEST(EjectCard, TriesEveryMatchingRemovableController) {
    const std::vector<std::string> card = {"PCI\\VEN_1033&DEV_0035&SUBSYS_00071209&REV_43",
                                           "PCI\\VEN_1033&DEV_0035&SUBSYS_00071209"};
    FakeDevices f;
    f.controllers = {Controller({"PCI\\VEN_8086&DEV_293A&SUBSYS_20F117AA"}, true, true, "other"),
                     Controller(card, false, true, "fixed"),
                     Controller(card, true, false, "not-disableable"),
                     Controller(card, true, true, "gone"), Controller(card, true, true, "card")};
    EXPECT_EQ(EjectCardWith(f.Services(), false), EjectResult::Ejected);
    EXPECT_EQ(f.ejected, std::vector<std::string>{"PCI\\X\\card"});

    // A veto, a refusal: nothing ejected, though every match was tried.
    f.ejected.clear();
    f.controllers = {Controller(card, true, true, "a"), Controller(card, true, true, "b")};
    f.answers["PCI\\X\\a"] = {platform::CmResult::RemoveVetoed, "pppd"};
    f.answers["PCI\\X\\b"] = {platform::CmResult::AccessDenied, ""};
    EXPECT_EQ(EjectCardWith(f.Services(), false), EjectResult::NotEjected);
    EXPECT_EQ(f.ejected, (std::vector<std::string>{"PCI\\X\\a", "PCI\\X\\b"}));
    // Success with a veto name counts as a veto.
    f.answers["PCI\\X\\a"] = {platform::CmResult::Success, "someone"};
    f.answers.erase("PCI\\X\\b");
    EXPECT_EQ(EjectCardWith(f.Services(), false), EjectResult::Ejected);

    // One request per device, even when several of its strings match.
    f.ejected.clear();
    f.answers.clear();
    f.controllers = {Controller(
        {"PCI\\VEN_1033&DEV_0035&SUBSYS_00071209", "pci\\ven_1033&dev_0035&subsys_00071209"}, true,
        true, "twice")};
    EXPECT_EQ(EjectCardWith(f.Services(), false), EjectResult::Ejected);
    EXPECT_EQ(f.ejected.size(), 1u);
}

TEST(EjectCard, PelicanSubsystemsListFailureAndOldSystems) {
    FakeDevices f;
    f.controllers = {Controller({"PCI\\VEN_1033&DEV_0035&SUBSYS_00000000"}, true, true, "z"),
                     Controller({"PCI\\VEN_1033&DEV_0035&SUBSYS_FFFFFFFF"}, true, true, "f")};
    EXPECT_EQ(EjectCardWith(f.Services(), false), EjectResult::NotEjected);
    EXPECT_TRUE(f.ejected.empty());
    EXPECT_EQ(EjectCardWith(f.Services(), true), EjectResult::Ejected);
    EXPECT_EQ(f.ejected.size(), 2u);
    f.listFails = true;
    EXPECT_EQ(EjectCardWith(f.Services(), true), EjectResult::NotEjected);
    f.osClass = 6;
    EXPECT_EQ(EjectCardWith(f.Services(), true), EjectResult::OsUnsupported);
}

// The recorded machine of the devices layer's tests, through the real enumeration.
TEST(CardDetectionRecorded, FindsTheCardAndTheQualcommModuleOnlyWithTheSwitch) {
    std::ifstream in(std::string(ZR5KA_SOURCE_DIR) + "/tests/platform/data/udev-modems.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<platform::UdevDevice> devices;
    ASSERT_TRUE(platform::ParseUdevExport(text.str(), devices));
    ASSERT_FALSE(devices.empty());
    TempDir noVirtual;
    auto services = [&](std::vector<platform::UdevDevice> keep) {
        auto source = std::make_shared<platform::RecordedUdevSource>();
        for (auto& d : keep) source->Add(d);
        CardDeviceServices s;
        s.osClass = [] { return 8; };
        s.modemPorts = [source, &noVirtual](std::vector<DeviceInfo>& out) {
            return platform::EnumerateModemPortsFrom(source.get(), noVirtual.path(), out);
        };
        s.hostControllers = [source, &noVirtual](std::vector<DeviceInfo>& out) {
            return platform::EnumerateUsbHostControllersFrom(source.get(), noVirtual.path(), out);
        };
        s.nodeStatus = [](const DeviceInfo& d) {
            platform::NodeStatus node;
            node.status = (d.removable ? platform::kDnRemovable : 0) |
                          (d.disableable ? platform::kDnDisableable : 0);
            return node;
        };
        s.requestEject = [](const DeviceInfo& d) {
            platform::EjectAnswer answer;  // refused
            if (d.sysPath.find("0000:16:00.0") != std::string::npos)
                answer.result = platform::CmResult::Success;
            return answer;
        };
        return s;
    };
    CardPortSearch search = FindCardPortWith(services(devices), false);
    EXPECT_EQ(search.result, FindPortResult::Found);
    EXPECT_EQ(search.portName, "/dev/ttyUSB0");
    search = FindCardPortWith(services(devices), true);
    EXPECT_EQ(search.result, FindPortResult::Found);
    EXPECT_EQ(search.portName, "/dev/ttyUSB1");  // the Qualcomm 3197 module sorts first
    EXPECT_EQ(EjectCardWith(services(devices), false), EjectResult::Ejected);

    // Without the card: the Qualcomm modules only with the switch.
    std::vector<platform::UdevDevice> noCard;
    for (const auto& d : devices)
        if (d.syspath.find("0000:00:1e.0") == std::string::npos) noCard.push_back(d);
    search = FindCardPortWith(services(noCard), false);
    EXPECT_EQ(search.result, FindPortResult::NotFound);
    search = FindCardPortWith(services(noCard), true);
    EXPECT_EQ(search.result, FindPortResult::Found);
    EXPECT_EQ(EjectCardWith(services(noCard), true), EjectResult::NotEjected);
}
