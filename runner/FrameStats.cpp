/*
 * Keeps a run's frame times in arrival order and works out percentiles and the maximum from them
 * when asked.
 */
#include "runner/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

double FrameStats::Percentile(int percent) const
{
    if (this->work.empty()) {
        return 0;
    }
    std::vector<double> sorted = this->work;
    std::sort(sorted.begin(), sorted.end());
    // Ten frames at 95 percent give ceil(9.5) = 10, the largest; the clamp lifts rank 0 to 1.
    std::size_t rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * sorted.size()));
    rank = std::clamp<std::size_t>(rank, 1, sorted.size());
    return sorted[rank - 1];
}

double FrameStats::Max() const
{
    return this->work.empty() ? 0 : *std::max_element(this->work.begin(), this->work.end());
}

std::string FrameStats::Line() const
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "frames %d work_ms_median %.3f work_ms_p95 %.3f work_ms_max %.3f",
                  this->Count(), this->Median(), this->Percentile(95), this->Max());
    return buffer;
}
