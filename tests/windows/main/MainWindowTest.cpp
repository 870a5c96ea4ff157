// The main window's card life cycle through the real windows and the virtual card.
#include "windows/main/MainWindowFixture.h"

#include <QApplication>
#include <QRadioButton>
#include <pwd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "platform/process/SessionMessages.h"
#include "platform/process/SessionChannel.h"

namespace {

void Pump(int ms) {
    QTest::qWait(ms);
}

TEST_F(MainWindowTest, WithoutACardStartsInNoCard) {
    ModalScript script;
    ASSERT_TRUE(Start());
    EXPECT_EQ(State(), NoCard);
    EXPECT_FALSE(Ctl<QPushButton>(1018)->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(1019)->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(1038)->isEnabled());
    EXPECT_FALSE(Ctl<QComboBox>(1057)->isVisible());
    // The first start created the factory entry.
    EXPECT_EQ(Card().State().m_entryNames[0], kDefaultApn);
}

TEST_F(MainWindowTest, ReadyWithoutPinAndTheEntryPreselected) {
    StartAgreeingCard();
    ModalScript script;
    ASSERT_TRUE(Start());
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(Card().State().m_bPinLockOn);
    EXPECT_TRUE(Card().State().m_bDialupUsable);
    EXPECT_TRUE(Ctl<QPushButton>(1018)->isEnabled());
    EXPECT_EQ(Ctl<QComboBox>(1057)->currentText().toStdString(), kDefaultApn);
    EXPECT_FALSE(app_->CardModem().IsOpen());  // the port is closed outside SignalWatch
}

TEST_F(MainWindowTest, PinDialogAnsweredThenReady) {
    StartAgreeingCard({"--pin", "1234", "--lock", "on"});
    ModalScript script;
    script.Dialog(Pin("1234", "3 回"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(State(), Ready);
    EXPECT_TRUE(Card().State().m_bPinLockOn);
}

TEST_F(MainWindowTest, WrongPinThenTheDialogAgainWithTwoLeft) {
    StartAgreeingCard({"--pin", "1234", "--lock", "on"});
    ModalScript script;
    script.Dialog(Pin("9999", "3 回")).Box(118, 119).Dialog(Pin("1234", "2 回"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(State(), Ready);
}

TEST_F(MainWindowTest, LastWrongPinAsksForThePukAndTheLastWrongPukLocks) {
    StartAgreeingCard({"--pin", "1234", "--puk", "12345678", "--lock", "on"});
    ModalScript script;
    script.Dialog(Pin("1111")).Box(118, 119).Dialog(Pin("1111")).Box(118, 119);
    script.Dialog(Pin("1111", "1 回")).Box(120, 121);
    script.Dialog(Puk("87654321", "4321", "10 回")).Box(199, 200);
    for (int left = 9; left >= 2; --left) script.Dialog(Puk("87654321", "4321")).Box(199, 200);
    script.Dialog(Puk("87654321", "4321", "1 回")).Box(126, 127);
    EXPECT_TRUE(Start());
    EXPECT_EQ(State(), UsimLocked);
    EXPECT_TRUE(Ctl<QPushButton>(1019)->isEnabled());
    EXPECT_FALSE(Ctl<QPushButton>(1038)->isEnabled());
}

TEST_F(MainWindowTest, PukAndNewPinBringTheCardBack) {
    StartAgreeingCard({"--pin", "1234", "--puk", "12345678", "--lock", "on"});
    ModalScript script;
    for (int i = 0; i < 2; ++i) script.Dialog(Pin("1111")).Box(118, 119);
    script.Dialog(Pin("1111")).Box(120, 121).Dialog(Puk("12345678", "4321"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(State(), Ready);
}

TEST_F(MainWindowTest, CancelledPinIsAskedAgainByTheNextCardCommand) {
    StartAgreeingCard({"--pin", "1234", "--lock", "on"});
    {
        ModalScript script;
        script.Dialog(Cancel());
        ASSERT_TRUE(Start());
        EXPECT_EQ(State(), PinNotEntered);
        EXPECT_FALSE(Ctl<QPushButton>(1018)->isEnabled());
    }
    ModalScript script;
    script.Dialog(Pin("1234"));
    EXPECT_TRUE(Card().InitialiseCard());
    EXPECT_EQ(State(), Ready);
    (void)app_->CardModem().ClosePort();  // closed either way
}

// A code cancelled is asked for again from the カード menu, while the card stays in: the item is
// usable only while the USIM waits for its code, and the card comes up as at its arrival.
TEST_F(MainWindowTest, ACancelledCodeIsAskedAgainFromTheCardMenu) {
    StartAgreeingCard({"--pin", "1234", "--puk", "12345678", "--lock", "on"});
    {
        ModalScript script;
        script.Dialog(Cancel());
        ASSERT_TRUE(Start());
        ASSERT_EQ(State(), PinNotEntered);
    }
    QAction* item = FindMenuCommand(Window().findChild<QMenuBar*>(), ID_CARD_ENTER_CODE);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    {
        // A wrong PIN spends attempts until the PUK is asked for; that dialog cancelled, too.
        ModalScript script;
        for (int i = 0; i < 2; ++i) script.Dialog(Pin("1111")).Box(118, 119);
        script.Dialog(Pin("1111", "1 回")).Box(120, 121).Dialog(Cancel());
        MenuCommand(ID_CARD_ENTER_CODE);
        EXPECT_EQ(State(), PukNotEntered);
        EXPECT_TRUE(item->isEnabled());
    }
    {
        ModalScript script;
        script.Dialog(Puk("12345678", "4321", "10 回"));
        MenuCommand(ID_CARD_ENTER_CODE);
    }
    EXPECT_EQ(State(), Ready);
    EXPECT_TRUE(Card().State().m_bDialupUsable);
    EXPECT_TRUE(Ctl<QPushButton>(1018)->isEnabled());
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(app_->CardModem().IsOpen());  // closed again, as after an arrival
}

TEST_F(MainWindowTest, UsimProblemsAndForeignDevices) {
    struct Case {
        std::vector<std::string> args;
        int caption, text;
        std::int32_t state;
    };
    const Case cases[] = {
        {{"--sim", "absent"}, 122, 123, UsimMissing},
        {{"--sim", "wrong"}, 110, 111, UsimUnsupported},
        {{"--sim", "failure"}, 114, 115, UsimFailure},
        {{"--identity", "OTHER,MODEM"}, 108, 109, NoCard},
        {{"--identity", "Volante,PELICAN"}, 108, 109, NoCard},
    };
    for (const auto& c : cases) {
        StartAgreeingCard(c.args);
        {
            ModalScript script;
            script.Box(c.caption, c.text, IDOK, MB_ICONERROR);
            EXPECT_TRUE(Start());
            EXPECT_EQ(State(), c.state) << c.args.back();
            EXPECT_FALSE(app_->CardModem().IsOpen());
        }
        Stop();
        card_.reset();
    }
}

TEST_F(MainWindowTest, PelicanModeAcceptsThePelicanIdentity) {
    StartAgreeingCard({"--identity", "Volante,PELICAN"});
    Set("UTL_CONFIG", "PelicanMode", "1");
    ModalScript script;
    ASSERT_TRUE(Start());
    EXPECT_EQ(State(), Ready);
}

TEST_F(MainWindowTest, APortThatDoesNotOpenIsACardError) {
    Set("UTL_CONFIG", "PortName", root_.path() + "/no-such-port");
    ModalScript script;
    script.Box(106, 107, IDOK, MB_ICONERROR);
    ASSERT_TRUE(Start());
    EXPECT_EQ(State(), CardError);
}

// The first initialisation is answered after its time-out, past the later answers; its OK comes
// while the wrong PIN is checked. The card's state read afterwards still asks for the PIN: the
// dialog asks again with the attempt spent, and the card never passes for ready.
TEST_F(MainWindowTest, AWrongPinAfterAStrayOkIsAskedAgainAndNeverReady) {
    StartAgreeingCard({"--pin", "1234", "--lock", "on", "--fault", "overtaken=3600,ATE0", "--fault",
                       "slow=1000,AT+CPIN="});
    ModalScript script;
    script.Dialog(Pin("9999", "3 回")).Dialog(Cancel());
    ASSERT_TRUE(Start());
    EXPECT_EQ(State(), PinNotEntered);
    EXPECT_FALSE(Ctl<QPushButton>(1018)->isEnabled());
}

// A context read the card refuses is the communication error; the synchronisation dialog never
// opens on contexts that could not be read (its preselected button would overwrite the card).
TEST_F(MainWindowTest, ARefusedContextReadShowsTheCommunicationErrorAndNoSyncDialog) {
    StartCard({"--context", "1=other.apn", "--fault", "refuse=AT+CGDCONT?"});
    ModalScript script;
    script.Box(IDS_COMM_ERROR_CAPTION, IDS_COMM_ERROR_TEXT, IDOK, MB_ICONERROR);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Card().State().m_bDialupUsable);
    EXPECT_FALSE(Ctl<QPushButton>(1018)->isEnabled());
}

TEST_F(MainWindowTest, DifferingApnListsCancelledHideTheComboAndDisableConnect) {
    StartCard({"--context", "1=other.apn"});
    ModalScript script;
    script.Dialog(Cancel()).Box(150, 151, IDYES).Box(152, 153, IDOK, MB_ICONINFORMATION);
    ASSERT_TRUE(Start());
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(Card().State().m_bDialupUsable);
    EXPECT_FALSE(Ctl<QComboBox>(1057)->isVisible());
    EXPECT_FALSE(Ctl<QPushButton>(1018)->isEnabled());
}

TEST_F(MainWindowTest, DifferingApnListsCopiedToTheCardAllowDialling) {
    StartCard({"--context", "1=other.apn"});
    ModalScript script;
    script
        .Dialog([](QDialog& d) {
            Control<QRadioButton>(&d, 1090)->click();  // copy the entries to the card
            Control<QPushButton>(&d, 1)->click();
        })
        .Box(IDS_SYNC_COPY_TO_CARD_CAPTION, IDS_SYNC_COPY_TO_CARD_TEXT, IDYES)
        .Box(IDS_SYNC_DONE_CAPTION, IDS_SYNC_DONE_TEXT, IDOK, MB_ICONINFORMATION);
    ASSERT_TRUE(Start());
    EXPECT_EQ(State(), Ready);
    EXPECT_TRUE(Card().State().m_bDialupUsable);
    EXPECT_TRUE(Ctl<QComboBox>(1057)->isVisible());
    EXPECT_EQ(Card().State().m_entryNames[0], kDefaultApn);  // the card holds the entries now
}

TEST_F(MainWindowTest, SignalDisplayOneClickStopsByItselfAndClosesThePort) {
    StartAgreeingCard({"--signal", "3"});
    Set("UTL_CONFIG", "AntDispOneshotTime", "1");
    ModalScript script;
    ASSERT_TRUE(Start());
    Ctl<QPushButton>(1038)->click();
    EXPECT_EQ(State(), SignalWatch);
    EXPECT_EQ(Card().State().m_antennaLevel, 3);
    EXPECT_TRUE(app_->CardModem().IsOpen());
    EXPECT_EQ(Ctl<QPushButton>(1038)->text(), ResText(183));
    for (int i = 0; i < 100 && State() == SignalWatch; ++i) Pump(50);
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(app_->CardModem().IsOpen());
    EXPECT_EQ(Ctl<QPushButton>(1038)->text(), ResText(181));
}

TEST_F(MainWindowTest, SignalDisplayAlwaysModeRunsUntilStopped) {
    StartAgreeingCard({"--signal", "2"});
    Set("UTL_CONFIG", "AntDispOneshot", "0");
    Set("UTL_CONFIG", "AntDispOneshotTime", "1");
    ModalScript script;
    ASSERT_TRUE(Start());
    EXPECT_EQ(Ctl<QPushButton>(1038)->text(), ResText(182));
    Ctl<QPushButton>(1038)->click();
    EXPECT_EQ(Ctl<QPushButton>(1038)->text(), ResText(184));
    Pump(1500);
    EXPECT_EQ(State(), SignalWatch);
    Ctl<QPushButton>(1038)->click();
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(app_->CardModem().IsOpen());
}

TEST_F(MainWindowTest, AFailedLevelReadShowsOneErrorAndStopsTheDisplay) {
    StartAgreeingCard();
    Set("UTL_CONFIG", "AntDispOneshot", "0");
    ModalScript script;
    ASSERT_TRUE(Start());
    Ctl<QPushButton>(1038)->click();
    ASSERT_EQ(State(), SignalWatch);
    ASSERT_EQ(card_->Control("remove"), 0);
    script.Box(195, 196, IDOK, MB_ICONERROR);
    Card().RefreshStateDisplay(true);    // the signal poll
    Pump(200);                           // the queued stop
    EXPECT_NE(State(), SignalWatch);
    EXPECT_FALSE(app_->CardModem().IsOpen());
}

TEST_F(MainWindowTest, CardPresenceMessagesFromOutside) {
    StartAgreeingCard();
    ModalScript script;
    ASSERT_TRUE(Start());
    ASSERT_EQ(State(), Ready);
    const std::string channel = platform::SessionChannelPath(kMainWindowClass);
    ASSERT_TRUE(platform::PostSessionMessage(channel, {WM_CARD_PRESENCE, 0, 0}));
    for (int i = 0; i < 100 && State() != NoCard; ++i) Pump(20);
    EXPECT_EQ(State(), NoCard);
    ASSERT_TRUE(platform::PostSessionMessage(channel, {WM_CARD_PRESENCE, 1, 0}));
    for (int i = 0; i < 200 && State() != Ready; ++i) Pump(20);
    EXPECT_EQ(State(), Ready);
}

TEST_F(MainWindowTest, ASecondCopyRestoresTheFirstAndEnds) {
    StartAgreeingCard();
    ModalScript script;
    ASSERT_TRUE(Start());
    Window().hide();
    app_->Tray().OnPutAway();
    const std::string bin = std::string(ZR5KA_BINARY_DIR) + "/zr5ka-utility";
    pid_t pid = fork();
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(bin.c_str(), bin.c_str(), nullptr);
        _exit(127);
    }
    int status = -1;
    for (int i = 0; i < 1000 && waitpid(pid, &status, WNOHANG) == 0; ++i) Pump(20);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (int i = 0; i < 100 && !app_->Tray().WindowShown(); ++i) Pump(20);
    EXPECT_TRUE(app_->Tray().WindowShown());
    EXPECT_TRUE(Window().isVisible());
}

TEST_F(MainWindowTest, AutoStartSwitchWithAutoStartOffEndsAtOnce) {
    Set("UTL_CONFIG", "AutoStart", "0");
    ModalScript script;
    EXPECT_FALSE(Start({"zr5ka-utility", "/AutoStart"}));
}

}  // namespace

namespace {


TEST_F(MainWindowTest, CardRemovedAndInsertedAgain) {
    StartCard(Announced(root_.path() + "/dev", {"--pin", "1234", "--lock", "on"}));
    ModalScript script;
    script.Dialog(Pin("1234"));
    ASSERT_TRUE(Start());
    ASSERT_EQ(State(), Ready);
    ASSERT_EQ(card_->Control("remove"), 0);
    for (int i = 0; i < 200 && State() != NoCard; ++i) Pump(20);
    EXPECT_EQ(State(), NoCard);
    EXPECT_FALSE(Ctl<QPushButton>(1019)->isEnabled());
    // Put back, the card asks for its PIN again, as after a power-up.
    script.Dialog(Pin("1234"));
    ASSERT_EQ(card_->Control("insert"), 0);
    for (int i = 0; i < 300 && State() != Ready; ++i) Pump(20);
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(app_->CardModem().IsOpen());
}

TEST_F(MainWindowTest, ADeviceEventStormEndsConsistent) {
    StartCard(Announced(root_.path() + "/dev", {}));
    ModalScript script;
    ASSERT_TRUE(Start());
    ASSERT_EQ(State(), Ready);
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(card_->Control("remove"), 0);
        Pump(5);
        ASSERT_EQ(card_->Control("insert"), 0);
        Pump(5);
    }
    // However the events fell, the window settles on the card being there, the port closed.
    for (int i = 0; i < 300 && State() != Ready; ++i) Pump(20);
    Pump(500);
    EXPECT_EQ(State(), Ready);
    EXPECT_FALSE(app_->CardModem().IsOpen());
}

TEST_F(MainWindowTest, RemovalDuringTheSignalDisplayEndsItWithoutAnError) {
    StartCard(Announced(root_.path() + "/dev", {}));
    ModalScript script;
    ASSERT_TRUE(Start());
    Ctl<QPushButton>(1038)->click();
    ASSERT_EQ(State(), SignalWatch);
    ASSERT_EQ(card_->Control("remove"), 0);
    for (int i = 0; i < 200 && State() != NoCard; ++i) Pump(20);
    EXPECT_EQ(State(), NoCard);
    EXPECT_FALSE(app_->CardModem().IsOpen());
    EXPECT_EQ(Ctl<QPushButton>(1038)->text(), ResText(IDS_SIGNAL_BUTTON_ONESHOT));
    Pump(300);  // no port error follows
}

// Whether user may reach path with access mode (R_OK, W_OK, X_OK), asked as that user.
bool UserMay(const passwd* user, const std::string& path, int mode) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0) _exit(126);
        _exit(::access(path.c_str(), mode) == 0 ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST_F(MainWindowTest, ACopyOfAnotherUserRefusesTheStart) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to start a copy as another user";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const std::string home = root_.path() + "/nobody";
    ::mkdir(home.c_str(), 0700);
    ASSERT_EQ(::chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ::chmod(root_.path().c_str(), 0755);
    if (!UserMay(nobody, root_.path() + "/lock", W_OK | X_OK))
        GTEST_SKIP() << "user nobody cannot reach this test's folder " << root_.path()
                     << ": a folder above it (the temporary folder) is closed to other users";
    std::string bin = std::string(ZR5KA_BINARY_DIR) + "/zr5ka-utility";
    if (!UserMay(nobody, bin, X_OK)) {
        // The clone lies under a folder closed to other users: the other user runs a copy of
        // the program from this test's folder, which it can reach.
        const std::string own = root_.path() + "/bin";
        ASSERT_EQ(::mkdir(own.c_str(), 0755), 0);
        std::error_code copied;
        std::filesystem::copy_file(bin, own + "/zr5ka-utility", copied);
        ASSERT_FALSE(copied) << copied.message();
        bin = own + "/zr5ka-utility";
        ASSERT_EQ(::chmod(bin.c_str(), 0755), 0);
        ASSERT_TRUE(UserMay(nobody, bin, X_OK));
    }
    pid_t pid = fork();
    if (pid == 0) {
        if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(126);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
        ::setenv("ZR5KA_COMMON_APPDATA", home.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(bin.c_str(), bin.c_str(), nullptr);
        _exit(127);
    }
    // Its lock is taken at once; wait until it holds it.
    const std::string lock = root_.path() + "/lock/PELICAN_Utility.lock";
    struct stat st {};
    for (int i = 0; i < 500 && ::stat(lock.c_str(), &st) != 0; ++i) Pump(10);
    Pump(500);
    {
        ModalScript script;
        script.Box(IDS_MULTI_USER_CAPTION, IDS_MULTI_USER_TEXT, IDOK, MB_ICONWARNING);
        EXPECT_FALSE(Start());
        // The box names the lock file, the holding process and its user.
        ASSERT_EQ(script.Shown().size(), 1u);
        EXPECT_EQ(script.Shown()[0].detail.toStdString(),
                  "the lock file " + lock + " is held by process " + std::to_string(pid) +
                      " of user nobody");
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// A lock file someone replaced by a FIFO stops the start with a box naming it, not silently.
TEST_F(MainWindowTest, AnUnusableLockFileIsSaidWhenTheStartStops) {
    const std::string lock = root_.path() + "/lock/PELICAN_Utility.lock";
    ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0);
    ModalScript script;
    script.Box(IDS_MULTI_USER_CAPTION, IDS_MULTI_USER_TEXT, IDOK, MB_ICONWARNING);
    EXPECT_FALSE(Start());
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].detail.toStdString(),
              "the lock file " + lock + " is a FIFO, not used");
}

// A history the utility cannot use is said at the start; the utility runs on without it.
TEST_F(MainWindowTest, AnUnusableHistoryIsSaidAtTheStart) {
    std::filesystem::create_directories(std::filesystem::path(paths_.mdb).parent_path());
    {
        std::ofstream garbage(paths_.mdb, std::ios::binary | std::ios::trunc);
        garbage << std::string(4096, 'x');
    }
    ModalScript script;
    script.Box(IDS_HISTORY_CAPTION, IDS_HISTORY_FOREIGN_TEXT, IDOK, MB_ICONWARNING);
    EXPECT_TRUE(Start());
    EXPECT_EQ(std::filesystem::file_size(paths_.mdb), 4096u) << "left as it is";
}

}  // namespace
