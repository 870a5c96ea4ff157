#pragma once
// The utility started in this test process against the virtual card, on temporary folders, with
// its message boxes and dialogs answered by a script.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "TempDir.h"
#include "windows/app/CUtilityApp.h"
#include "cardlink/CardSimProcess.h"
#include "windows/ModalScript.h"
#include "windows/main/CUtilityDlg.h"
#include "platform/files/Ini.h"
#include "windows/kit/ControlIds.h"

inline constexpr const char* kDefaultApn = "mobile.quillon.ne.jp";

// Options of a card that announces itself where the utility watches for devices and holds the
// factory entry's APN.
inline std::vector<std::string> Announced(const std::string& deviceDir,
                                          std::vector<std::string> args) {
    args.insert(args.end(), {"--device-dir", deviceDir, "--context", "1=mobile.quillon.ne.jp"});
    return args;
}

// The window's state where a test sets it: the window put away without the tray.
struct MainWindowTestSeam {
    static void SetWindowShown(CUtilityDlg& w, bool shown) { w.m_s.m_bWindowShown = shown; }
    // A menu command as if chosen (tests without a pointer).
    static void Command(CUtilityDlg& w, int id) { w.OnCommand(id); }
    static CPowerEvents& Power(CUtilityDlg& w) { return w.m_power; }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* d : {"/data", "/lock", "/rt", "/dev"}) ::mkdir((root_.path() + d).c_str(), 0700);
        ::chmod((root_.path() + "/lock").c_str(), 0777);
        ::setenv("ZR5KA_COMMON_APPDATA", (root_.path() + "/data").c_str(), 1);
        ::setenv("ZR5KA_LOCK_DIR", (root_.path() + "/lock").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root_.path() + "/rt").c_str(), 1);
        ::setenv("ZR5KA_DEVICE_DIR", (root_.path() + "/dev").c_str(), 1);
        paths_ = CurrentDataPaths();
    }
    void TearDown() override { Stop(); }

    // The virtual card with these options; its port becomes the PortName setting.
    void StartCard(std::vector<std::string> args) {
        card_ = std::make_unique<CardSimProcess>(std::move(args));
        Set("UTL_CONFIG", "PortName", card_->link());
    }
    // The card holding the factory entry in context 1, so the lists agree.
    void StartAgreeingCard(std::vector<std::string> args = {}) {
        args.insert(args.end(), {"--context", std::string("1=") + kDefaultApn});
        StartCard(std::move(args));
    }

    void Set(const char* section, const char* key, const std::string& value) {
        PrepareDataFolder(paths_);
        ASSERT_TRUE(platform::WritePrivateProfileString(section, key, value, paths_.ini));
    }

    bool Start(std::vector<const char*> argv = {"zr5ka-utility"}) {
        app_ = std::make_unique<CUtilityApp>();
        app_->m_instanceWaitMs = 5000;
        app_->m_cardModem.SetOpenRetryDelay(50);  // a port that is not there: no 5 s wait
        return app_->InitInstance(static_cast<int>(argv.size()), argv.data());
    }
    void Stop() {
        if (!app_) return;
        app_->ExitInstance();
        app_.reset();
    }

    CUtilityDlg& Window() { return *app_->MainWindow(); }
    std::int32_t State() { return Window().WindowState().m_state; }
    template <class T>
    T* Ctl(int id) {
        return Control<T>(&Window(), id);
    }

    // A dialog driver that types codes into edits and presses OK.
    static std::function<void(QDialog&)> Type(std::vector<std::pair<int, std::string>> fields,
                                              const char* expectCount = nullptr, int countId = 1009) {
        return [fields, expectCount, countId](QDialog& d) {
            if (expectCount) {
                auto* count = Control<QLabel>(&d, countId);
                ASSERT_NE(count, nullptr);
                EXPECT_EQ(count->text().toStdString(), expectCount);
            }
            for (const auto& [id, text] : fields) {
                auto* e = Control<QLineEdit>(&d, id);
                ASSERT_NE(e, nullptr) << id;
                e->setText(QString::fromStdString(text));
            }
            Control<QPushButton>(&d, 1)->click();
        };
    }
    static std::function<void(QDialog&)> Pin(const std::string& pin, const char* count = nullptr) {
        return Type({{1006, pin}}, count, 1009);
    }
    static std::function<void(QDialog&)> Puk(const std::string& puk, const std::string& pin,
                                             const char* count = nullptr) {
        return Type({{1012, puk}, {1013, pin}, {1014, pin}}, count, 1011);
    }
    static std::function<void(QDialog&)> Cancel() {
        return [](QDialog& d) { Control<QPushButton>(&d, 2)->click(); };
    }

    TempDir root_;
    DataPaths paths_;
    std::unique_ptr<CardSimProcess> card_;
    std::unique_ptr<CUtilityApp> app_;
};
