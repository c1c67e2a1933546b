// The host's pixel loops by the clock: each loop of the table the surfaces
// run (kept) beside its plain twin and its wide form, on 40 rows of 8
// pixels to a whole back buffer's width (40 is a board cell), with rows as
// far apart as in the game's back buffers: 800 and 1024 pixels. The forms
// take turns within each iteration, so that they meet the same machine,
// and each is timed by the thread's processor time, so that time given to
// other programs counts for none. A form's time is its least over the
// iterations: noise only ever adds, so a timing that met a busy moment
// counts for none either. The table at the end gives each form's time as
// a ratio of the plain loop's, the least of several runs, so that noise
// alone cannot raise it; the verdict line says whether the kept loops hold
// their claim: nowhere slower than their plain twin.
#include "host/PixelRows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kRows = 40;
constexpr int kStrides[] = {800, 1024};
// Rows up to the whole back buffer's width.
constexpr int kWidths[] = {8, 16, 24, 32, 40, 48, 64, 80, 120, 200, 400, 800, 1024};
// Pixels a timing covers, whatever the width: short rows get more calls.
constexpr int kPixelsATiming = 40 * 4096;
constexpr std::uint32_t kKey = 0xFF00FFu;
// Slower than the plain twin by more than this share: beyond the noise of
// a loaded machine.
constexpr double kNoise = 0.10;
// Runs of each benchmark, spread over the whole run: a stretch of time in
// which another program slows the processor meets one of them, not all.
constexpr int kRuns = 10;

// kRows rows stride pixels apart, each buffer at the same place within a
// 4096-byte page: where the allocator happens to put them moves the wide
// loops' times by a third (a 256-bit store across two cache lines, a load
// from a row whose address matches that of a store not yet done). The
// place is the wide loops' worst: half a vector past a cache line, source
// and target rows matching.
class Pixels {
public:
    Pixels(int stride, std::uint32_t raw) : words(static_cast<std::size_t>(stride) * kRows + 1024 + 4, raw)
    {
        const auto at = reinterpret_cast<std::uintptr_t>(this->words.data());
        this->first = this->words.data() + (4096 - at % 4096) % 4096 / 4 + 4;
    }
    // A move keeps the words where they are.
    Pixels(Pixels&&) = default;
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    std::uint32_t* data() { return this->first; }
    const std::uint32_t* data() const { return this->first; }

private:
    std::vector<std::uint32_t> words;
    std::uint32_t* first;
};

// Pixels of a board: a disc in each 40-pixel cell, keyed around it.
Pixels Cells(int stride)
{
    Pixels pixels(stride, 0);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < stride; ++x) {
            const int cx = x % 40 - 20, cy = y - 20;
            pixels.data()[y * stride + x] =
                cx * cx + cy * cy <= 300 ? 0x102030u + static_cast<std::uint32_t>(x * 3 + y) : kKey;
        }
    return pixels;
}

double ThreadNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// One loop at one width in each of its forms: the first is the reference.
struct Forms {
    std::vector<std::string> names;
    std::vector<std::function<void()>> calls;
    void Add(const std::string& name, std::function<void()> call)
    {
        this->names.push_back(name);
        this->calls.push_back(std::move(call));
    }
};

struct Where {
    std::string loop;
    int stride;
    int width;
    bool operator<(const Where& other) const
    {
        return std::tie(this->loop, this->stride, this->width) < std::tie(other.loop, other.stride, other.width);
    }
};

// Per loop, stride and width and form: the least time of a call over the
// runs, and that as a ratio of the first form's.
std::map<Where, std::map<std::string, double>> least_ns;
std::map<Where, std::map<std::string, double>> ratios;
// The verdict's ratio: the kept loop's least over the runs, so that a
// loop is slower only where it was slower in every run.
std::map<Where, double> kept_least;

void Measure(benchmark::State& state, const Where& where, const Forms& forms)
{
    const int batch = std::max(4, kPixelsATiming / (where.width * kRows));
    std::vector<double> least(forms.calls.size(), std::numeric_limits<double>::infinity());
    std::size_t turn = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < forms.calls.size(); ++k) {
            const std::size_t i = (k + turn) % forms.calls.size();
            const double start = ThreadNs();
            for (int b = 0; b < batch; ++b)
                forms.calls[i]();
            benchmark::ClobberMemory();
            least[i] = std::min(least[i], (ThreadNs() - start) / batch);
        }
        ++turn;
    }
    // Over the runs, each form's least time, and the ratios of those.
    std::map<std::string, double>& fastest = least_ns[where];
    for (std::size_t i = 0; i < least.size(); ++i) {
        auto [at, first] = fastest.try_emplace(forms.names[i], least[i]);
        if (!first)
            at->second = std::min(at->second, least[i]);
    }
    for (std::size_t i = 1; i < least.size(); ++i) {
        const double ratio = least[i] / least[0];
        state.counters[forms.names[i]] = ratio;
        ratios[where][forms.names[i]] = fastest[forms.names[i]] / fastest[forms.names[0]];
        if (forms.names[i] == "kept") {
            auto [at, first] = kept_least.try_emplace(where, ratio);
            if (!first)
                at->second = std::min(at->second, ratio);
        }
    }
}

// The plain, wide (where the processor has it) and kept forms of a loop.
void RowLoop(benchmark::State& state, const Where& where,
             const std::function<std::function<void()>(const host::RowLoops&)>& call)
{
    Forms forms;
    forms.Add("plain", call(host::PlainLoops()));
    if (host::WideLoops() != nullptr)
        forms.Add("wide", call(*host::WideLoops()));
    forms.Add("kept", call(host::Loops()));
    Measure(state, where, forms);
}

void Fill(benchmark::State& state, int stride, int n)
{
    Pixels to(stride, 0);
    RowLoop(state, {"fill", stride, n}, [&](const host::RowLoops& loops) {
        return [&to, &loops, stride, n] {
            loops.fill(to.data(), stride, n, kRows, 0x123456u);
            benchmark::DoNotOptimize(to.data());
        };
    });
}

void Keyed(benchmark::State& state, int stride, int n)
{
    const Pixels from = Cells(stride);
    Pixels to(stride, 0x777777u);
    RowLoop(state, {"keyed", stride, n}, [&](const host::RowLoops& loops) {
        return [&from, &to, &loops, stride, n] {
            loops.keyed(to.data(), stride, from.data(), stride, n, kRows, kKey);
            benchmark::DoNotOptimize(to.data());
        };
    });
}

void RunsOf(benchmark::State& state, int stride, int n)
{
    const Pixels from = Cells(stride);
    std::vector<host::PixelRun> found;
    found.reserve(static_cast<std::size_t>(n) * kRows);
    RowLoop(state, {"runs_of", stride, n}, [&](const host::RowLoops& loops) {
        return [&from, &found, &loops, stride, n] {
            found.clear();
            bool bare = true;
            for (int y = 0; y < kRows; ++y)
                loops.runs_of(from.data() + y * stride, 0, n, kKey, found, bare);
            benchmark::DoNotOptimize(found.data());
            benchmark::DoNotOptimize(bare);
        };
    });
}


std::string Text(double ratio)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", ratio);
    return text;
}

std::string Ratio(const std::map<std::string, double>& forms, const char* form)
{
    const auto it = forms.find(form);
    return it != forms.end() ? Text(it->second) : "-";
}

// The table, and the verdict on the kept loops: "a run" is the kept loop's
// ratio in the run where it did best.
void Report()
{
    std::printf("time / plain loop's time (thread CPU time, the least of %d runs), %d rows %d and %d pixels apart;\n"
                "the kept loop's time of a call\n%-8s %6s %5s %6s %6s %6s %8s\n",
                kRuns, kRows, kStrides[0], kStrides[1], "loop", "stride", "width", "kept", "wide", "a run", "kept ns");
    std::vector<std::string> slower;
    const std::pair<const Where, double>* worst = nullptr;
    for (const auto& entry : kept_least) {
        const auto& [where, kept] = entry;
        const std::map<std::string, double>& forms = ratios.at(where);
        std::printf("%-8s %6d %5d %6s %6s %6s %8.0f\n", where.loop.c_str(), where.stride, where.width,
                    Ratio(forms, "kept").c_str(), Ratio(forms, "wide").c_str(), Text(kept).c_str(),
                    least_ns.at(where).at("kept"));
        if (worst == nullptr || kept > worst->second)
            worst = &entry;
        if (kept > 1.0 + kNoise)
            slower.push_back(where.loop + " " + std::to_string(where.stride) + "/" + std::to_string(where.width) + " " +
                             Text(kept));
    }
    if (worst == nullptr)
        return;
    if (slower.empty()) {
        std::printf("verdict: every kept loop is within %.0f%% of its plain twin or faster in a run (worst: %s at "
                    "rows %d apart, %d px: %s)\n",
                    kNoise * 100, worst->first.loop.c_str(), worst->first.stride, worst->first.width,
                    Text(worst->second).c_str());
        return;
    }
    std::printf("verdict: SLOWER than the plain twin by more than %.0f%% in every run (loop stride/width ratio):",
                kNoise * 100);
    for (const std::string& s : slower)
        std::printf(" %s;", s.c_str());
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    const std::pair<const char*, void (*)(benchmark::State&, int, int)> loops[] = {
        {"fill", Fill}, {"keyed", Keyed}, {"runs_of", RunsOf}};
    for (const auto& [name, loop] : loops)
        for (int stride : kStrides)
            for (int n : kWidths)
                if (n <= stride)
                    benchmark::RegisterBenchmark(
                        (std::string(name) + "/" + std::to_string(stride) + "/" + std::to_string(n)).c_str(), loop,
                        stride, n)
                        ->Repetitions(kRuns)
                        ->DisplayAggregatesOnly(true);
    // The runs in random order unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleaved);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    Report();
    benchmark::Shutdown();
    return 0;
}
