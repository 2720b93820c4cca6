#include "results_table.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace granulix::bench {

namespace {

std::optional<double> floorOf(const std::vector<Median>& medians) {
    const auto found =
        std::find_if(medians.begin(), medians.end(), [](const Median& m) { return m.name == "memory_pass"; });
    if (found == medians.end() || found->ns <= 0) return std::nullopt;
    return found->ns;
}

std::string verdict(const Standing& standing) {
    if (!standing.ratio) return "not measured";
    return (standing.met ? "yes (" : "no (") + formatRatio(*standing.ratio) + ")";
}

} // namespace

std::string formatTime(double ns) {
    char text[32];
    if (ns >= 1e6)
        std::snprintf(text, sizeof text, "%.3f ms", ns / 1e6);
    else if (ns >= 1e3)
        std::snprintf(text, sizeof text, "%.2f µs", ns / 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f ns", ns);
    return text;
}

std::string formatRatio(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, ratio >= 0.1 ? "%.2f" : "%.2g", ratio);
    return text;
}

std::string resultsTable(const std::vector<Median>& medians) {
    const auto floor = floorOf(medians);
    std::ostringstream table;
    table << "| benchmark | median | ratio to memory_pass | target | met |\n|---|---|---|---|---|\n";
    for (const Median& row : medians) {
        const Standing standing = standingOf(row.name, medians);
        table << "| " << row.name << " | " << formatTime(row.ns) << " | "
              << (floor ? formatRatio(row.ns / *floor) : "-") << " | "
              << (standing.target ? describe(*standing.target) : "") << " | "
              << (standing.target ? verdict(standing) : "") << " |\n";
    }
    return table.str();
}

std::string targetSummary(const std::vector<Median>& medians) {
    int tracked = 0;
    int met = 0;
    std::string missed;
    std::string unmeasured;
    for (const Median& row : medians) {
        const Standing standing = standingOf(row.name, medians);
        if (standing.target == nullptr) continue;
        ++tracked;
        if (!standing.ratio)
            unmeasured += (unmeasured.empty() ? "" : ", ") + row.name;
        else if (standing.met)
            ++met;
        else
            missed += (missed.empty() ? "" : ", ") + row.name + " (" + formatRatio(*standing.ratio) + ")";
    }
    if (tracked == 0) return "No tracked benchmark ran.";
    if (met == tracked) return "All " + std::to_string(tracked) + " targets met.";
    std::string summary = "Targets met: " + std::to_string(met) + " of " + std::to_string(tracked);
    if (!missed.empty()) summary += "; missed: " + missed;
    if (!unmeasured.empty())
        summary += "; not measured (what they are measured against did not run): " + unmeasured;
    return summary + ".";
}

} // namespace granulix::bench
