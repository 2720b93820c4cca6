// Prints what the console reporter prints, then a table of medians with their ratio to memory_pass.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace granulix::bench {

class MedianTableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints the table and, when `path` is not empty, writes it there with the machine's CPU model.
    // False when the file cannot be written.
    bool finish(const std::string& path) const;

private:
    struct Median {
        int64_t order; // the benchmark's place among those registered: runs may come in any order
        std::string name;
        double ns; // per iteration
    };
    std::vector<Median> medians_;
};

} // namespace granulix::bench
