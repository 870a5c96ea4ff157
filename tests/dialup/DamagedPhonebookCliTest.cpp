// A phonebook that is not one (another encoding, random bytes, cut off, a link, a FIFO, far too
// large) is kept aside as it is, never followed nor overwritten, and said once; the entries the
// store holds keep their slots and get their phonebook entries again.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "CliProcess.h"
#include "TempDir.h"
#include "dialup/OperatorSettings.h"
#include "platform/files/FileIo.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
    std::string text;
    platform::ReadWholeFile(path, text, 1 << 20);
    return text;
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct DamageCase {
    const char* name;
    // Puts the damage in the phonebook's place; the phonebook's text as it was is given.
    std::function<void(const std::string& pbk, const std::string& text, const TempDir& elsewhere)>
        damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Utf16(const std::string& text) {
    std::string wide = "\xFF\xFE";
    for (char c : text) wide += std::string{c, '\0'};
    return wide;
}

std::string RandomBytes() {
    std::mt19937 random(34);
    std::string bytes(4096, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

const DamageCase kDamages[] = {
    {"utf16", [](const std::string& p, const std::string& t, const TempDir&) { Write(p, Utf16(t)); }},
    {"random", [](const std::string& p, const std::string&, const TempDir&) { Write(p, RandomBytes()); }},
    {"truncated",
     [](const std::string& p, const std::string& t, const TempDir&) {
         Write(p, t.substr(0, t.find("[e.one]") + 4));
     }},
    {"link",
     [](const std::string& p, const std::string& t, const TempDir& elsewhere) {
         Write(elsewhere.path() + "/target.pbk", t);
         fs::remove(p);
         fs::create_symlink(elsewhere.path() + "/target.pbk", p);
     }},
    {"fifo",
     [](const std::string& p, const std::string&, const TempDir&) {
         fs::remove(p);
         ASSERT_EQ(::mkfifo(p.c_str(), 0660), 0);
     }},
    {"100MB",
     [](const std::string& p, const std::string& t, const TempDir&) {
         Write(p, t);
         ASSERT_EQ(::truncate(p.c_str(), 100LL << 20), 0);  // sparse: no disk used
     }},
};

class DamagedPhonebookCliTest : public ::testing::TestWithParam<DamageCase> {
protected:
    CliResult Cli(const std::vector<std::string>& args, const std::string& input = "") const {
        return RunCli(common.path(), args, input);
    }
    std::vector<std::string> KeptAside() const {
        std::vector<std::string> kept;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind("ZR5KAUTL.pbk.damaged-", 0) == 0)
                kept.push_back(e.path().string());
        return kept;
    }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    TempDir common;
    TempDir elsewhere;
    std::string folder = common.path() + "/Quillon Works/ZR5KA Utility";
    std::string pbk = folder + "/ZR5KAUTL.pbk";
    std::string store = folder + "/ZR5KAUTL.dat";
};

TEST_P(DamagedPhonebookCliTest, IsKeptAsideOnceAndTheStoresEntriesComeBack) {
    ASSERT_EQ(Cli({"entries-reset"}).exitCode, 0);
    ASSERT_EQ(Cli({"entry-create", "1", "e.one", "u1", "*99***2#"}, "pw1\n").exitCode, 0);
    const std::string text = Bytes(pbk);
    GetParam().damage(pbk, text, elsewhere);
    struct stat damaged {};
    ASSERT_EQ(::lstat(pbk.c_str(), &damaged), 0);
    const std::string storeBefore = Bytes(store);

    // Creating into the slot the store holds is refused for that reason, before and after.
    CliResult r = Cli({"entry-create", "1", "x.example", "u", "*99***2#"}, "pw\n");
    EXPECT_TRUE(HasLine(r, "result=183")) << r.out;
    EXPECT_TRUE(HasLine(r, "reason=slot 1 holds e.one; --replace replaces it")) << r.out;
    EXPECT_EQ(Count(r.out, "the phonebook " + pbk + " was damaged; it was kept as "), 1) << r.out;
    EXPECT_EQ(Bytes(store), storeBefore) << "the store is untouched";

    // Kept as it was: the same file (a link stays a link to its target, which is untouched).
    const std::vector<std::string> kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    struct stat aside {};
    ASSERT_EQ(::lstat(kept[0].c_str(), &aside), 0);
    EXPECT_EQ(aside.st_ino, damaged.st_ino);
    EXPECT_EQ(aside.st_size, damaged.st_size);
    if (S_ISLNK(damaged.st_mode)) {
        EXPECT_EQ(Bytes(elsewhere.path() + "/target.pbk"), text);
    }

    r = Cli({"entry-create", "2", "e.two", "u2", "*99***3#"}, "pw2\n");
    EXPECT_TRUE(HasLine(r, "result=0")) << r.out;
    EXPECT_EQ(r.out.find("reason="), std::string::npos) << "said once:\n" << r.out;
    r = Cli({"entries"});
    EXPECT_TRUE(HasLine(r, std::string("slot0=") + ZR5KA_OPERATOR_DEFAULT_APN)) << r.out;
    EXPECT_TRUE(HasLine(r, "slot1=e.one")) << r.out;
    EXPECT_TRUE(HasLine(r, "slot2=e.two")) << r.out;
    r = Cli({"entry-show", "e.one"});
    EXPECT_TRUE(HasLine(r, "user=u1")) << r.out;
    EXPECT_TRUE(HasLine(r, "phone=*99***2#")) << r.out;
    EXPECT_TRUE(HasLine(r, "password=set")) << r.out;
    EXPECT_EQ(KeptAside().size(), 1u) << "the rebuilt phonebook is whole";
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedPhonebookCliTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
