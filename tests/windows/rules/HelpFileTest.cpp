#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "windows/rules/HelpFile.h"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "<!DOCTYPE html>";
}

TEST(FindHelpFile, TheInstalledLayoutThenTheBuildTree) {
    TempDir root;
    const fs::path r = root.path();
    // Installed: <prefix>/bin/zr5ka-utility and <prefix>/share/zr5ka/help/index.html.
    Touch(r / "usr/share/zr5ka/help/index.html");
    fs::create_directories(r / "usr/bin");
    EXPECT_EQ(FindHelpFile((r / "usr/bin").string()),
              (r / "usr/share/zr5ka/help/index.html").string());
    // The build tree: the program and share/ side by side.
    Touch(r / "build/share/zr5ka/help/index.html");
    EXPECT_EQ(FindHelpFile((r / "build").string()),
              (r / "build/share/zr5ka/help/index.html").string());
    // Nowhere, or a folder in the file's place.
    fs::create_directories(r / "empty/bin");
    fs::create_directories(r / "empty/share/zr5ka/help/index.html");
    EXPECT_EQ(FindHelpFile((r / "empty/bin").string()), "");
    EXPECT_EQ(HelpFileCandidates((r / "empty/bin").string()).front(),
              (r / "empty/share/zr5ka/help/index.html").string());
}

TEST(FindHelpFile, TheBuildTreeOfThisBuildHasTheManual) {
    EXPECT_NE(FindHelpFile(ZR5KA_BINARY_DIR), "");
}

}  // namespace
