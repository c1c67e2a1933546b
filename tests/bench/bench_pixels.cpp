// The host's pixel loops by the clock: each loop of the table the surfaces
// run (kept) beside its plain twin and its wide form, on 40 rows of 8 to
// 400 pixels (40 is a board cell), with rows as far apart as in the game's
// back buffers: 800 and 1024 pixels. The forms take turns within each
// iteration, so that they meet the same machine, and each is timed by the
// thread's processor time, so that time given to other programs counts for
// none. The table at the end gives each form's time as a ratio of the
// plain loop's; the verdict line says whether the kept loops hold their
// claim: nowhere slower than their plain twin.
#include "host/PixelRows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kRows = 40;
constexpr int kStrides[] = {800, 1024};
constexpr int kWidths[] = {8, 16, 24, 32, 40, 48, 64, 80, 120, 200, 400};
// Pixels a timing covers, whatever the width: short rows get more calls.
constexpr int kPixelsATiming = 40 * 4096;
constexpr std::uint32_t kKey = 0xFF00FFu;
// Slower than the plain twin by more than this share: beyond the noise of
// a loaded machine.
constexpr double kNoise = 0.10;

// Pixels of a board, rows stride pixels apart: a disc in each 40-pixel
// cell, keyed around it.
std::vector<std::uint32_t> Cells(int stride)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(stride) * kRows);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < stride; ++x) {
            const int cx = x % 40 - 20, cy = y - 20;
            pixels[static_cast<std::size_t>(y) * stride + x] =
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

// Times per loop, stride and width and form, as ratios of the first form's.
std::map<Where, std::map<std::string, double>> ratios;

void Measure(benchmark::State& state, const Where& where, const Forms& forms)
{
    const int batch = std::max(4, kPixelsATiming / (where.width * kRows));
    std::vector<double> ns(forms.calls.size(), 0);
    std::size_t turn = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < forms.calls.size(); ++k) {
            const std::size_t i = (k + turn) % forms.calls.size();
            const double start = ThreadNs();
            for (int b = 0; b < batch; ++b)
                forms.calls[i]();
            benchmark::ClobberMemory();
            ns[i] += ThreadNs() - start;
        }
        ++turn;
    }
    for (std::size_t i = 1; i < ns.size(); ++i) {
        state.counters[forms.names[i]] = ns[i] / ns[0];
        ratios[where][forms.names[i]] = ns[i] / ns[0];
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
    std::vector<std::uint32_t> to(static_cast<std::size_t>(stride) * kRows);
    RowLoop(state, {"fill", stride, n}, [&](const host::RowLoops& loops) {
        return [&to, &loops, stride, n] {
            loops.fill(to.data(), stride, n, kRows, 0x123456u);
            benchmark::DoNotOptimize(to.data());
        };
    });
}

void Keyed(benchmark::State& state, int stride, int n)
{
    const std::vector<std::uint32_t> from = Cells(stride);
    std::vector<std::uint32_t> to(from.size(), 0x777777u);
    RowLoop(state, {"keyed", stride, n}, [&](const host::RowLoops& loops) {
        return [&from, &to, &loops, stride, n] {
            loops.keyed(to.data(), stride, from.data(), stride, n, kRows, kKey);
            benchmark::DoNotOptimize(to.data());
        };
    });
}

void RunsOf(benchmark::State& state, int stride, int n)
{
    const std::vector<std::uint32_t> from = Cells(stride);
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

std::string Ratio(const std::map<std::string, double>& forms, const char* form)
{
    const auto it = forms.find(form);
    char text[16] = "-";
    if (it != forms.end())
        std::snprintf(text, sizeof text, "%.2f", it->second);
    return text;
}

// The table, and the verdict on the kept loops.
void Report()
{
    std::printf("time / plain loop's time (thread CPU time), %d rows %d and %d pixels apart\n%-8s %6s %5s %6s %6s\n",
                kRows, kStrides[0], kStrides[1], "loop", "stride", "width", "kept", "wide");
    std::vector<std::string> slower;
    const std::pair<const Where, std::map<std::string, double>>* worst = nullptr;
    for (const auto& entry : ratios) {
        const auto& [where, forms] = entry;
        std::printf("%-8s %6d %5d %6s %6s\n", where.loop.c_str(), where.stride, where.width,
                    Ratio(forms, "kept").c_str(), Ratio(forms, "wide").c_str());
        const double kept = forms.at("kept");
        if (worst == nullptr || kept > worst->second.at("kept"))
            worst = &entry;
        if (kept > 1.0 + kNoise)
            slower.push_back(where.loop + " " + std::to_string(where.stride) + "/" + std::to_string(where.width) + " " +
                             Ratio(forms, "kept"));
    }
    if (worst == nullptr)
        return;
    if (slower.empty()) {
        std::printf("verdict: every kept loop is within %.0f%% of its plain twin or faster (worst: %s at rows %d "
                    "apart, %d px: %s)\n",
                    kNoise * 100, worst->first.loop.c_str(), worst->first.stride, worst->first.width,
                    Ratio(worst->second, "kept").c_str());
        return;
    }
    std::printf("verdict: SLOWER than the plain twin by more than %.0f%% (loop stride/width ratio):", kNoise * 100);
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
                benchmark::RegisterBenchmark(
                    (std::string(name) + "/" + std::to_string(stride) + "/" + std::to_string(n)).c_str(), loop, stride,
                    n);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Report();
    benchmark::Shutdown();
    return 0;
}
