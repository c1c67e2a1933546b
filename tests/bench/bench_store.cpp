// Cost of reading data files through the store (parse once, five queries,
// the model) against a bare libxml2 parse of the same file, measured in
// the same run. Runs with a data tree as the current folder. Prints the
// table of both and then the ratio per kind of shipped file (the largest
// form, the largest level, options.xml) and for a full 25 x 25 level,
// from alternating rounds; the goal is at most 2. Then each data file of
// the tree with its ratio (goal: at most 1.8).
// The bare parse is the one the store itself makes of a data file
// (XmlDocument::LoadFile): the file's bytes read at once, xmlReadMemory
// with the options the store needs (no network, no DTD or entity
// loading), a document type refused, the tree freed. It costs what
// xmlReadMemory on the bytes costs alone; xmlReadFile costs a little more.
// "bench_store --reads KIND N" only reads the file of the kind (level,
// options, form, shipped) N times through the store and N times bare, for
// an instruction count of each, as tests/bench/store_instructions.sh takes.
#include "core/PathAliases.h"
#include "core/XDataField.h"
#include "core/XDataFieldDef.h"
#include "core/XDataRecord.h"
#include "core/XDataSet.h"
#include "core/XDataTable.h"
#include "core/XDatabase.h"

#include "host/Paths.h"
#include "host/XmlDocument.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

namespace {

const char* const kOptionsFile = "Options\\options.xml";
const char* const kFormFile = "Forms\\form_AudioForm.xml";
const char* const kShippedLevelFile = "Levels\\level_32.xml";

// A level of 25 x 25 cells: table Level (ID, TypeID, X, Y) with 625
// records and table LevelOptions with one, written by the store.
std::string LevelFile()
{
    static std::string path = [] {
        std::string file = host::BackslashPath(qmtest::ProgramScratchDir("bench_store") + "/level_1.xml");
        XDatabase db;
        db.Create("Level", file);
        auto cells = std::make_unique<XDataTable>();
        cells->SetName("Level");
        for (const char* field : {"ID", "TypeID", "X", "Y"})
            cells->AddField(field)->SetType(5);
        cells->Prepare();
        db.AddTable(cells.get());
        XDataSet* set = cells->GetDataSet();
        for (int i = 0; i < 625; ++i) {
            set->Append();
            XDataRecord* record = set->GetRecord();
            auto put = [record](const char* name, int value) {
                if (XDataField* field = record != nullptr ? record->FieldByName(name) : nullptr)
                    field->SetValue(std::to_string(value));
            };
            put("ID", i);
            put("TypeID", i % 11);
            put("X", i % 25);
            put("Y", i / 25);
        }
        auto options = std::make_unique<XDataTable>();
        options->SetName("LevelOptions");
        for (const char* field : {"CheckSum", "Gravitation", "SizeX", "SizeY", "Time"})
            options->AddField(field)->SetType(5);
        options->Prepare();
        db.AddTable(options.get());
        options->GetDataSet()->Append();
        if (!db.Update())
            std::abort();
        return file;
    }();
    return path;
}

bool StoreRead(const std::string& path)
{
    XDatabase db;
    db.SetCacheMode(false);
    return db.Open(path);
}

bool BareRead(const std::string& path)
{
    host::XmlDocument document;
    return document.LoadFile(path);
}

void ReadThroughStore(benchmark::State& state, const std::string& path)
{
    for (auto _ : state)
        if (!StoreRead(path))
            state.SkipWithError("the store did not read the file");
}

void BareParse(benchmark::State& state, const std::string& path)
{
    for (auto _ : state)
        if (!BareRead(path))
            state.SkipWithError("the file did not parse");
}

void BM_StoreLevel(benchmark::State& state)
{
    ReadThroughStore(state, LevelFile());
}
void BM_BareLevel(benchmark::State& state)
{
    BareParse(state, LevelFile());
}
void BM_StoreOptions(benchmark::State& state)
{
    ReadThroughStore(state, kOptionsFile);
}
void BM_BareOptions(benchmark::State& state)
{
    BareParse(state, kOptionsFile);
}
void BM_StoreForm(benchmark::State& state)
{
    ReadThroughStore(state, kFormFile);
}
void BM_BareForm(benchmark::State& state)
{
    BareParse(state, kFormFile);
}
void BM_StoreShippedLevel(benchmark::State& state)
{
    ReadThroughStore(state, kShippedLevelFile);
}
void BM_BareShippedLevel(benchmark::State& state)
{
    BareParse(state, kShippedLevelFile);
}

BENCHMARK(BM_StoreLevel);
BENCHMARK(BM_BareLevel);
BENCHMARK(BM_StoreOptions);
BENCHMARK(BM_BareOptions);
BENCHMARK(BM_StoreForm);
BENCHMARK(BM_BareForm);
BENCHMARK(BM_StoreShippedLevel);
BENCHMARK(BM_BareShippedLevel);

double ThreadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU seconds per read over the given number of reads.
double PerRead(bool (*read)(const std::string&), const std::string& path, int reads)
{
    double start = ThreadSeconds();
    for (int i = 0; i < reads; ++i)
        read(path);
    return (ThreadSeconds() - start) / reads;
}

// The store's time over the bare parse's in rounds that measure each in
// turn for about `seconds`, so the load of a shared machine falls on both
// alike; sorted.
std::vector<double> Ratios(const std::string& path, int rounds, double seconds)
{
    int reads = 1;
    while (PerRead(StoreRead, path, reads) * reads < seconds)
        reads *= 2;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double store = PerRead(StoreRead, path, reads);
        ratios.push_back(store / PerRead(BareRead, path, 3 * reads));
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios;
}

// The median of 25 rounds of about 20 ms.
void PrintRatio(const char* label, const std::string& path)
{
    std::vector<double> ratios = Ratios(path, 25, 0.02);
    std::printf("ratio %s: store / bare parse = %.2f (middle half %.2f to %.2f; goal: at most 2)\n", label,
                ratios[ratios.size() / 2], ratios[ratios.size() / 4], ratios[3 * ratios.size() / 4]);
}

// Every data file of the tree the store reads (the forms, levels and
// options, and environment.xml), each with the median of 9 rounds of about
// 5 ms, then the largest.
void PrintShippedFiles()
{
    std::vector<std::string> files = {"environment.xml"};
    for (const char* folder : {"Forms", "Levels", "Options"}) {
        std::error_code error;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().extension() == ".xml")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            files.push_back(std::string(folder) + "\\" + name);
    }
    double worst = 0;
    std::string worst_file;
    for (const std::string& file : files) {
        XDatabase probe;
        probe.SetCacheMode(false);
        if (!probe.Open(file))
            continue;
        std::vector<double> ratios = Ratios(file, 9, 0.005);
        const double median = ratios[ratios.size() / 2];
        std::printf("file %-34s store / bare parse = %.2f\n", file.c_str(), median);
        if (median > worst) {
            worst = median;
            worst_file = file;
        }
    }
    std::printf("largest per file: %.2f (%s; goal: at most 1.8)\n", worst, worst_file.c_str());
}

struct Kind {
    const char* name;
    const char* label;
    std::string (*path)();
};

const Kind kKinds[] = {
    {"level", "level (625 records of 4 fields)", LevelFile},
    {"options", "options.xml", [] { return std::string(kOptionsFile); }},
    {"form", "largest form", [] { return std::string(kFormFile); }},
    {"shipped", "largest shipped level", [] { return std::string(kShippedLevelFile); }},
};

int ReadsOnly(const std::string& kind, int reads)
{
    for (const Kind& k : kKinds) {
        if (kind != k.name)
            continue;
        std::string path = k.path();
        // Compiles the sheets outside the counted reads.
        XDatabase warm_up;
        warm_up.SetCacheMode(false);
        if (!warm_up.Open(path))
            return 1;
        for (int i = 0; i < reads; ++i)
            if (!StoreRead(path) || !BareRead(path))
                return 1;
        return 0;
    }
    std::fprintf(stderr, "bench_store: no kind %s (level, options, form, shipped)\n", kind.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (!LoadPathInfos("environment.xml")) {
        std::fprintf(stderr, "bench_store: run it in a data tree (environment.xml not found)\n");
        return 1;
    }
    if (argc == 4 && std::string(argv[1]) == "--reads")
        return ReadsOnly(argv[2], std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const Kind& kind : kKinds)
        PrintRatio(kind.label, kind.path());
    PrintShippedFiles();
    return 0;
}
