// Frame cost: painting a full 1024 x 768 back buffer through the canvas
// (one opaque full-size picture and a row of keyed tiles) and presenting
// it, against a plain copy of the same number of bytes, in the same run.
#include "platform/XCanvas.h"
#include "platform/XDirectDrawDevice.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Both stay 0 until RatioReporter stores a result, and main reads them once the run is over.
double copy_ns = 0;
double frame_ns = 0;

void BM_PlainCopy(benchmark::State& state)
{
    // 1024 x 768 pixels of 4 bytes, so each copy moves 3,145,728 bytes.
    std::vector<std::uint32_t> from(kWidth * kHeight, 0x123456), to(kWidth * kHeight);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        // Nothing reads the target, so without this pair the optimizer could drop the copy
        // altogether.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void BM_PaintAndPresent(benchmark::State& state)
{
    XDirectDrawDevice device;
    if (device.SetWindowedMode(nullptr, kWidth, kHeight, 0, 0) != 0) {
        state.SkipWithError("no back buffer");
        return;
    }
    {
        // The inner block destroys the canvases before ReleaseAll, while the device, declared
        // outside it, still exists.
        XCanvas desktop, scene, tile;
        desktop.AttachBackBuffer(1);
        scene.Create(kWidth, kHeight, false);
        scene.Fill(0x204060);
        tile.Create(64, 64, false);
        tile.Fill(0xFFFFFF);
        // The middle of the white tile takes colour 0, which is then made the key, so each tile
        // draw has both pixels to copy and pixels to skip.
        tile.FillRect(0, 16, 16, 47, 47);
        tile.SetColorKey(0);
        for (auto _ : state) {
            desktop.Draw(&scene, 0, 0);
            for (int x = 0; x + 64 <= kWidth; x += 64)
                desktop.Draw(&tile, x, 0);
            device.Flip();
        }
    }
    XCanvas::ReleaseAll();
}

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintAndPresent)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Both benchmarks report in microseconds, so the ratio of the two figures needs no
            // conversion.
            const double per = run.GetAdjustedRealTime();
            if (run.benchmark_name().find("PlainCopy") != std::string::npos)
                copy_ns = per;
            else if (run.benchmark_name().find("PaintAndPresent") != std::string::npos)
                frame_ns = per;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A --benchmark_filter that leaves out the plain copy keeps copy_ns at 0; there is then
    // nothing to divide by and no ratio is printed.
    if (copy_ns > 0)
        std::printf("paint and present / plain copy of the back buffer: %.2f (goal: at most 3)\n", frame_ns / copy_ns);
    benchmark::Shutdown();
    return 0;
}
