// Frame work times of a run (a frame's time without its sleep), summed up
// as median, 95th percentile and maximum for the runner's --stats line.
#pragma once

#include <string>
#include <vector>

class FrameStats {
public:
    void Add(double work_ms) { this->work.push_back(work_ms); }
    int Count() const { return static_cast<int>(this->work.size()); }
    double Median() const { return this->Percentile(50); }
    // Nearest-rank percentile; 0 without frames.
    double Percentile(int percent) const;
    double Max() const;
    // "frames N work_ms_median M work_ms_p95 P work_ms_max X"
    std::string Line() const;

private:
    std::vector<double> work;
};
