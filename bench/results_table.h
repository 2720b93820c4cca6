// The results of a benchmark run as Markdown: each benchmark's median, its ratio to memory_pass and how it
// stands against its target, then a line that sums the targets up.
#pragma once

#include "targets.h"

#include <string>
#include <vector>

namespace granulix::bench {

// "833.41 µs", "2.353 ms", "17.2 ns".
std::string formatTime(double ns);
// Two decimals, as the history compares them; two significant digits below 0.1 ("0.050", "7.6e-05"), so
// that a brush stamp of a few nanoseconds still shows how it changes.
std::string formatRatio(double ratio);
// As formatRatio, with more digits where that would read as `limit` itself: beside a target of 6, a
// ratio of 6.004 shows as "6.004", not as "6.00", and is seen to miss it.
std::string formatRatioApart(double ratio, double limit);

// "3.8 %" for a spread of 0.038.
std::string formatSpread(double spread);

// One row per median, in the order given.
std::string resultsTable(const std::vector<Median>& medians);
// "All 5 targets met." or "Targets met: 3 of 5; missed: tick_busy (6.68), tick_inferno (18.85)."
std::string targetSummary(const std::vector<Median>& medians);
// Beyond this spread of its repetitions, a benchmark's median says little about the next run's.
inline constexpr double kUnsteadySpread = 0.10;
// Names the benchmarks whose medians the verdicts rest on (memory_pass and the tracked ones) that
// scattered by more than kUnsteadySpread. Empty when none did, or no repetitions were made.
std::string steadinessSummary(const std::vector<Median>& medians);
// How much faster each benchmark runs than its plain counterpart "reference_<name>" of the same run:
// "Against the plain reference tick: tick_busy 2.66 x as fast." Empty when no pair ran.
std::string referenceSummary(const std::vector<Median>& medians);

} // namespace granulix::bench
