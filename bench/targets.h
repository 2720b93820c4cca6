// What the tracked benchmarks aim for: each median at most (or below) a multiple of another's, measured
// in the same run, since on these machines only ratios stay comparable from one run to the next.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace granulix::bench {

// The median time of one benchmark in a run.
struct Median {
    std::string name;
    double ns = 0; // per iteration
    // How far its repetitions scattered: their standard deviation over their mean (0.05 is 5 %). None
    // for a single run.
    std::optional<double> spread = std::nullopt;
};

struct Target {
    std::string_view benchmark;
    std::string_view reference; // the benchmark it is measured against
    double multiple = 0;
    bool strict = false; // below the multiple, rather than at most that
};

std::span<const Target> targets();
const Target* targetOf(std::string_view benchmark); // none for benchmarks that are not tracked

// The benchmark every ratio of the report is taken against.
inline constexpr std::string_view kFloor = "memory_pass";

// The median of `name` in a run, when it ran.
std::optional<double> medianOf(std::string_view name, const std::vector<Median>& medians);
// The same, as something to measure others against: only when it ran and took time.
std::optional<double> baseOf(std::string_view name, const std::vector<Median>& medians);

// How a benchmark of a run stands against its target.
struct Standing {
    const Target* target = nullptr; // none: not tracked
    std::optional<double> ratio; // its median over the reference's, when both ran and the reference took time
    bool met = false;
};

// `medians` is the whole run; `name` one benchmark of it.
Standing standingOf(std::string_view name, const std::vector<Median>& medians);

// "at most 6 x memory_pass", "below 0.25 x tick_empty".
std::string describe(const Target& target);

} // namespace granulix::bench
