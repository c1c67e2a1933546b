// Cost of reading data files through the store (parse once, five queries,
// the model) against a bare libxml2 parse of the same file, measured in
// the same run. Runs with a data tree as the current folder. Prints the
// ratio per file; the goal is at most 3.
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

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

const char* const kOptionsFile = "Options\\options.xml";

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
            record->FieldByName("ID")->SetValue(std::to_string(i));
            record->FieldByName("TypeID")->SetValue(std::to_string(i % 11));
            record->FieldByName("X")->SetValue(std::to_string(i % 25));
            record->FieldByName("Y")->SetValue(std::to_string(i / 25));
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

void ReadThroughStore(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        XDatabase db;
        db.SetCacheMode(false);
        if (!db.Open(path))
            state.SkipWithError("the store did not read the file");
        benchmark::DoNotOptimize(db);
    }
}

void BareParse(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        host::XmlDocument document;
        if (!document.LoadFile(path))
            state.SkipWithError("the file did not parse");
        benchmark::DoNotOptimize(document);
    }
}

void BM_StoreLevel(benchmark::State& state) { ReadThroughStore(state, LevelFile()); }
void BM_BareLevel(benchmark::State& state) { BareParse(state, LevelFile()); }
void BM_StoreOptions(benchmark::State& state) { ReadThroughStore(state, kOptionsFile); }
void BM_BareOptions(benchmark::State& state) { BareParse(state, kOptionsFile); }

BENCHMARK(BM_StoreLevel);
BENCHMARK(BM_BareLevel);
BENCHMARK(BM_StoreOptions);
BENCHMARK(BM_BareOptions);

// Keeps each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.iterations > 0)
                this->times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const char* label, const std::string& store, const std::string& bare) const
    {
        auto s = this->times.find(store);
        auto b = this->times.find(bare);
        if (s != this->times.end() && b != this->times.end() && b->second > 0)
            std::printf("ratio %s: store / bare parse = %.2f (goal: at most 3)\n", label, s->second / b->second);
    }

private:
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    if (!LoadPathInfos("environment.xml")) {
        std::fprintf(stderr, "bench_store: run it in a data tree (environment.xml not found)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("level (625 records of 4 fields)", "BM_StoreLevel", "BM_BareLevel");
    reporter.PrintRatio("options.xml", "BM_StoreOptions", "BM_BareOptions");
    benchmark::Shutdown();
    return 0;
}
