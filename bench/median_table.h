// Prints what the console reporter prints, then a table of medians with their spread, their ratio to
// memory_pass and their targets.
#pragma once

#include "targets.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace granulix::bench {

class MedianTableReporter : public benchmark::ConsoleReporter {
public:
    explicit MedianTableReporter(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints the table and how the targets stand. When given paths, writes the table headed by a
    // description of the machine (see machine.h) as Markdown to `resultsPath` and the chart of the run as SVG
    // to `chartPath` (linked from the table); either file is replaced whole or not at all. False when a file
    // cannot be written (a table that cannot be written leaves both earlier files as they were), when nothing
    // ran to write, or when the chart was asked for and memory_pass, its scale, did not run (the table is
    // still written then, without the link).
    bool finish(const std::string& resultsPath, const std::string& chartPath) const;

private:
    struct Measured {
        int64_t order; // the benchmark's place among those registered: runs may come in any order
        Median median;
    };
    std::vector<Measured> measured_;
    std::vector<std::pair<int64_t, double>> spreads_; // each benchmark's spread, by its place
};

} // namespace granulix::bench
