// Cost of the entry store and phonebook operations on a temporary data folder (each one a
// handful of small atomic file replacements with fsync).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dialup/CDialupManager.h"

namespace {

// Gives each benchmark its own temporary folder and manager, so no run sees another's entries. The
// destructor's body runs before the members are destroyed, so the files are removed while m still
// exists.
struct Folder {
    Folder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zr5ka-bench.XXXXXX").string();
        path = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
        m.Initialize((path + "/ZR5KAUTL.dat").c_str(), (path + "/ZR5KAUTL.pbk").c_str(),
                     "VOLANTE ZR5KA Modem", 0);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string path;
    CDialupManager m;
};

void BM_SaveEntries(benchmark::State& state) {
    Folder f;
    for (auto _ : state) benchmark::DoNotOptimize(f.m.Store().SaveEntries());
}
BENCHMARK(BM_SaveEntries);

void BM_LoadEntries(benchmark::State& state) {
    Folder f;
    if (!f.m.Store().SaveEntries().IsSuccess())
        state.SkipWithError("the store could not be written");
    for (auto _ : state) benchmark::DoNotOptimize(f.m.Store().LoadEntries());
}
BENCHMARK(BM_LoadEntries);

void BM_CreateAndDeleteEntry(benchmark::State& state) {
    Folder f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            f.m.Store().CreateEntry(1, "bench.example.jp", "user", "password", "*99***2#"));
        benchmark::DoNotOptimize(f.m.Store().DeleteEntry("bench.example.jp"));
    }
}
BENCHMARK(BM_CreateAndDeleteEntry);

void BM_ListTenEntrySlots(benchmark::State& state) {
    Folder f;
    for (int k = 0; k < 10; ++k)
        if (!f.m.Store()
                 .CreateEntry(k, "slot" + std::to_string(k) + ".example.jp", "u", "p", "*99***1#")
                 .IsSuccess())
            state.SkipWithError("an entry could not be created");
    for (auto _ : state) benchmark::DoNotOptimize(f.m.Store().ListEntrySlots());
}
BENCHMARK(BM_ListTenEntrySlots);

}  // namespace

BENCHMARK_MAIN();
