// The host's pixel loops by the clock: each loop the surfaces run (kept)
// beside its plain twin and its wide form, on 40 rows of 8 to 400 pixels
// (40 is a board cell), and the row copy beside a bare memcpy. The forms
// take turns within each iteration, so that they meet the same machine;
// the table at the end gives each form's time as a ratio of the plain
// loop's (memcpy's for the copy). The kept loops should nowhere be slower
// than their plain twin.
#include "host/PixelRows.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 40;
constexpr int kPitch = 1024;
constexpr int kBatch = 8; // calls a timing
constexpr std::uint32_t kKey = 0xFF00FFu;
const int kWidths[] = {8, 16, 24, 32, 40, 80, 200, 400};

// Pixels of a board: a disc in each 40-pixel cell, keyed around it.
std::vector<std::uint32_t> Cells()
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kPitch) * kRows);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kPitch; ++x) {
            const int cx = x % 40 - 20, cy = y - 20;
            pixels[static_cast<std::size_t>(y) * kPitch + x] =
                cx * cx + cy * cy <= 300 ? 0x102030u + static_cast<std::uint32_t>(x * 3 + y) : kKey;
        }
    return pixels;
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

// Times per loop, width and form, as ratios of the first form's.
std::map<std::string, std::map<int, std::map<std::string, double>>> ratios;

void Measure(benchmark::State& state, const std::string& loop, int n, const Forms& forms)
{
    std::vector<double> ns(forms.calls.size(), 0);
    std::size_t turn = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < forms.calls.size(); ++k) {
            const std::size_t i = (k + turn) % forms.calls.size();
            const auto start = std::chrono::steady_clock::now();
            for (int b = 0; b < kBatch; ++b)
                forms.calls[i]();
            benchmark::ClobberMemory();
            ns[i] += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        }
        ++turn;
    }
    for (std::size_t i = 1; i < ns.size(); ++i) {
        state.counters[forms.names[i]] = ns[i] / ns[0];
        ratios[loop][n][forms.names[i]] = ns[i] / ns[0];
    }
}

// The plain, wide (where the processor has it) and kept forms of a loop.
void RowLoop(benchmark::State& state, const std::string& loop, int n,
             const std::function<std::function<void()>(const host::RowLoops&)>& call)
{
    Forms forms;
    forms.Add("plain", call(host::PlainLoops()));
    if (host::WideLoops() != nullptr)
        forms.Add("wide", call(*host::WideLoops()));
    forms.Add("kept", call(host::Loops()));
    Measure(state, loop, n, forms);
}

void Fill(benchmark::State& state, int n)
{
    std::vector<std::uint32_t> to(static_cast<std::size_t>(kPitch) * kRows);
    RowLoop(state, "fill", n, [&](const host::RowLoops& loops) {
        return [&to, &loops, n] {
            loops.fill(to.data(), kPitch, n, kRows, 0x123456u);
            benchmark::DoNotOptimize(to.data());
        };
    });
}

void Keyed(benchmark::State& state, int n)
{
    const std::vector<std::uint32_t> from = Cells();
    std::vector<std::uint32_t> to(from.size(), 0x777777u);
    RowLoop(state, "keyed", n, [&](const host::RowLoops& loops) {
        return [&from, &to, &loops, n] {
            for (int y = 0; y < kRows; ++y)
                loops.keyed(to.data() + y * kPitch, from.data() + y * kPitch, n, kKey);
            benchmark::DoNotOptimize(to.data());
        };
    });
}

void RunsOf(benchmark::State& state, int n)
{
    const std::vector<std::uint32_t> from = Cells();
    std::vector<host::PixelRun> found;
    found.reserve(static_cast<std::size_t>(n) * kRows);
    RowLoop(state, "runs_of", n, [&](const host::RowLoops& loops) {
        return [&from, &found, &loops, n] {
            found.clear();
            bool bare = true;
            for (int y = 0; y < kRows; ++y)
                loops.runs_of(from.data() + y * kPitch, 0, n, kKey, found, bare);
            benchmark::DoNotOptimize(found.data());
            benchmark::DoNotOptimize(bare);
        };
    });
}

void Copy(benchmark::State& state, int n)
{
    const std::vector<std::uint32_t> from = Cells();
    std::vector<std::uint32_t> to(from.size());
    Forms forms;
    forms.Add("memcpy", [&] {
        for (int y = 0; y < kRows; ++y)
            std::memcpy(to.data() + y * kPitch, from.data() + y * kPitch, static_cast<std::size_t>(n) * 4);
        benchmark::DoNotOptimize(to.data());
    });
    forms.Add("kept", [&] {
        host::Loops().copy(to.data(), kPitch, nullptr, 0, from.data(), kPitch, n, kRows);
        benchmark::DoNotOptimize(to.data());
    });
    Measure(state, "copy", n, forms);
}

} // namespace

int main(int argc, char** argv)
{
    const std::pair<const char*, void (*)(benchmark::State&, int)> loops[] = {
        {"fill", Fill}, {"keyed", Keyed}, {"runs_of", RunsOf}, {"copy", Copy}};
    for (const auto& [name, loop] : loops)
        for (int n : kWidths)
            benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(n)).c_str(), loop, n);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("time / plain loop's time (copy: / memcpy's), %d rows\n%-8s %5s %6s %6s\n", kRows, "loop", "width",
                "kept", "wide");
    for (const auto& [loop, widths] : ratios)
        for (const auto& [n, forms] : widths) {
            auto ratio = [&](const char* form) {
                const auto it = forms.find(form);
                char text[16] = "-";
                if (it != forms.end())
                    std::snprintf(text, sizeof text, "%.2f", it->second);
                return std::string(text);
            };
            std::printf("%-8s %5d %6s %6s\n", loop.c_str(), n, ratio("kept").c_str(), ratio("wide").c_str());
        }
    benchmark::Shutdown();
    return 0;
}
