// The virtual card as a device, end to end: zr5ka-cardsim announces itself, zr5ka-cli finds,
// watches and ejects it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "ChildProcess.h"
#include "TempDir.h"

namespace {

const std::string kCli = std::string(ZR5KA_BINARY_DIR) + "/zr5ka-cli";
const std::string kCardsim = std::string(ZR5KA_BINARY_DIR) + "/zr5ka-cardsim";

// Runs the two real programs against each other. Env points both at the same device folder, which
// is how zr5ka-cli learns of the card, while Control reaches the running card through its link in
// a third folder.
class CardsimDetect : public ::testing::Test {
protected:
    std::vector<std::string> Env() const {
        return {"ZR5KA_DEVICE_DIR=" + devices_.path(), "ZR5KA_COMMON_APPDATA=" + data_.path()};
    }
    std::string Link() const { return run_.path() + "/card"; }

    // Starts the card and waits for its port.
    void StartCard(std::vector<std::string> extra = {}) {
        std::vector<std::string> argv = {kCardsim, "--exit-with-parent", "--link", Link()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        card_ = std::make_unique<ChildProcess>(argv, Env());
        ASSERT_TRUE(card_->Started());
        ReadPort();
    }
    // Needed after every insert as well as at the start, because the card prints its port again
    // and pty_ would otherwise keep the earlier path. The tests call find-port straight
    // afterwards, so the announcement has to be in place once this line is out.
    void ReadPort() {
        auto line = card_->ReadLine();
        ASSERT_TRUE(line) << "the card printed no port";
        ASSERT_EQ(line->rfind("port=", 0), 0u) << *line;
        pty_ = line->substr(5);
    }
    std::string Cli(std::vector<std::string> args) {
        args.insert(args.begin(), kCli);
        return RunToEnd(args, Env());
    }
    std::string Control(const std::string& command) {
        return RunToEnd({kCardsim, "--control", Link(), command}, Env());
    }
    // The instance path the card's modem has, as the main window's handler reads it.
    std::string CardPath(const char* usb, bool withInterface) const {
        char pid[16];
        // The card's process id, in upper-case hex without leading zeros, is part of the path:
        // process 4660 gives "ZR5KASIM&1234", and "&0000" follows when the interface is included.
        std::snprintf(pid, sizeof pid, "%X", static_cast<unsigned>(card_->pid()));
        return std::string(usb) + "\\ZR5KASIM&" + pid + (withInterface ? "&0000" : "");
    }

    TempDir devices_, data_, run_;
    std::unique_ptr<ChildProcess> card_;
    std::string pty_;
};

}  // namespace

TEST_F(CardsimDetect, FindPortFindsTheCardsPort) {
    StartCard();
    EXPECT_EQ(Cli({"find-port"}), "port=" + pty_ + "\nresult=11\n");
    EXPECT_EQ(Control("remove"), "OK\n");
    // Result 10 with an empty port means that no card was found; 11 comes together with a port.
    EXPECT_EQ(Cli({"find-port"}), "port=\nresult=10\n");
    EXPECT_EQ(Control("insert"), "OK\n");
    ReadPort();
    EXPECT_EQ(Cli({"find-port"}), "port=" + pty_ + "\nresult=11\n");
}

TEST_F(CardsimDetect, WatchShowsArrivalAndRemoval) {
    // The first line is read before the card starts, so the watcher is already running and the
    // card shows up as an event. After its fourth event the program ends by itself, which the Wait
    // below relies on.
    ChildProcess watch({kCli, "watch", "--events", "4"}, Env());
    auto first = watch.ReadLine();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->rfind("watching=1", 0), 0u) << *first;
    StartCard();
    const std::string path = CardPath("USB\\VID_1209&PID_0007&MI_00", true);
    EXPECT_EQ(watch.ReadLine(), "event=arrival path=" + path + " card=1");
    EXPECT_EQ(Control("remove"), "OK\n");
    EXPECT_EQ(watch.ReadLine(), "event=removal path=" + path + " card=1");
    EXPECT_EQ(Control("insert"), "OK\n");
    EXPECT_EQ(watch.ReadLine(), "event=arrival path=" + path + " card=1");
    // On SIGTERM the card has to withdraw its announcement and end with status 0. The watcher then
    // reports the removal, and the device folder is left empty.
    card_->Signal(SIGTERM);  // a card that goes away with its program
    EXPECT_EQ(card_->Wait(), 0);
    EXPECT_EQ(watch.ReadLine(), "event=removal path=" + path + " card=1");
    EXPECT_EQ(watch.Wait(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(devices_.path()));
}

TEST_F(CardsimDetect, EjectClosesThePortAndTheCardDisappears) {
    StartCard();
    // A program holding the port, as the utility does while it talks to the card.
    int user = ::open(pty_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(user, 0);
    ChildProcess watch({kCli, "watch", "--events", "1"}, Env());
    ASSERT_TRUE(watch.ReadLine());

    EXPECT_EQ(Cli({"eject"}), "result=1\n");
    EXPECT_EQ(watch.ReadLine(),
              "event=removal path=" + CardPath("USB\\VID_1209&PID_0007&MI_00", true) + " card=1");
    // poll reports a hang-up even though only POLLIN is asked for. The descriptor was opened
    // before the eject, so this shows that a program still holding the port is told of its end.
    pollfd p{user, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 20000), 1);
    EXPECT_TRUE(p.revents & (POLLHUP | POLLERR)) << "the port did not close";
    ::close(user);
    EXPECT_EQ(Cli({"find-port"}), "port=\nresult=10\n");
    // With the card already gone a second eject has nothing to act on and gives 0.
    EXPECT_EQ(Cli({"eject"}), "result=0\n");

    // The ejected card waits, and comes back when inserted.
    EXPECT_EQ(card_->Wait(200), -1) << "the card program ended";
    EXPECT_EQ(Control("status").rfind("OK present=0", 0), 0u);
    EXPECT_EQ(Control("insert"), "OK\n");
    ReadPort();
    EXPECT_EQ(Cli({"find-port"}), "port=" + pty_ + "\nresult=11\n");
}

TEST_F(CardsimDetect, QualcommModuleOnlyWithPelican) {
    StartCard({"--ids", "qualcomm3197"});
    // Without the switch the module's ids do not count as the card's, although it is announced in
    // the same folder.
    EXPECT_EQ(Cli({"find-port"}), "port=\nresult=10\n");
    EXPECT_EQ(Cli({"find-port", "--pelican"}), "port=" + pty_ + "\nresult=11\n");
    ChildProcess watch({kCli, "watch", "--pelican", "--events", "1"}, Env());
    ASSERT_TRUE(watch.ReadLine());
    // Its adapter's controller carries subsystem 00000000: ejected only with the switch.
    EXPECT_EQ(Cli({"eject"}), "result=0\n");
    EXPECT_EQ(Cli({"eject", "--pelican"}), "result=1\n");
    EXPECT_EQ(watch.ReadLine(),
              "event=removal path=" + CardPath("USB\\VID_05C6&PID_3197&MI_00", true) + " card=1");
}

TEST_F(CardsimDetect, BadIdsAreRefused) {
    // An empty value, an unknown name and malformed numbers all have to end the program with
    // status 2. If one were accepted, the card would keep running and the status would be -1 once
    // RunToEnd's time-outs had passed.
    for (const char* ids : {"", "qualcomm", "12345:1", "1209:zz", "1209:0007:100"}) {
        int status = 0;
        RunToEnd({kCardsim, "--link", Link(), "--ids", ids}, Env(), &status);
        EXPECT_EQ(status, 2) << ids;
    }
    EXPECT_TRUE(std::filesystem::is_empty(devices_.path()));
}

TEST_F(CardsimDetect, NoAnnounceKeepsNoFile) {
    // StartCard still requires a port line, so the card is running and has a port; find-port
    // misses it because it goes by announcements.
    StartCard({"--no-announce"});
    EXPECT_TRUE(std::filesystem::is_empty(devices_.path()));
    EXPECT_EQ(Cli({"find-port"}), "port=\nresult=10\n");
}

TEST_F(CardsimDetect, CardCommandsFindTheCardThemselves) {
    StartCard();
    const std::string out = Cli({"identity"});  // neither --port nor PortName
    EXPECT_NE(out.find("manufacturer=VOLANTE\nmodel=ZR5KA\n"), std::string::npos) << out;
    EXPECT_NE(out.find("result=0x0000"), std::string::npos) << out;
    EXPECT_EQ(Control("remove"), "OK\n");
    // Once removed, the card is no longer found, so there is no port to ask and no manufacturer
    // line.
    EXPECT_EQ(Cli({"identity"}).find("manufacturer="), std::string::npos);
}
