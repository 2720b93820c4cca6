/*
 * Turns a run's medians into a Markdown table and into sentences on targets, steadiness and speed
 * against the reference benchmarks. Rows are walked in the order given, while targets and bases
 * are looked up by name, so a verdict does not depend on where its reference stands in the list.
 * Divisors come from baseOf, which yields none for a missing or zero median, so such a base leads
 * to a placeholder or a skipped entry, not to a division by zero.
 */
#include "results_table.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace granulix::bench {

namespace {

// A fraction as a percentage with `decimals` decimals: "3.8 %".
std::string percent(double fraction, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f %%", decimals, fraction * 100);
    return text;
}

std::string verdict(const Standing& standing) {
    // No ratio means the reference gave no base; met is false then too, so this must be tested
    // first or the row would read as a miss.
    if (!standing.ratio) return "not measured";
    return (standing.met ? "yes (" : "no (") + formatRatioApart(*standing.ratio, standing.target->multiple) +
           ")";
}

} // namespace

std::string formatTime(double ns) {
    char text[32];
    // The unit is chosen before rounding, so 999.96 still prints as "1000.0 ns".
    if (ns >= 1e6)
        std::snprintf(text, sizeof text, "%.3f ms", ns / 1e6);
    else if (ns >= 1e3)
        std::snprintf(text, sizeof text, "%.2f µs", ns / 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f ns", ns);
    return text;
}

std::string formatRatioApart(double ratio, double limit) {
    std::string text = formatRatio(ratio);
    // For 6.004 against 6, "6.00" parses back as the limit, so four significant digits are tried
    // and "6.004" ends the loop. A ratio equal to the limit keeps its short form. Seventeen digits
    // tell any two doubles apart, so more would add nothing.
    for (int digits = 4; ratio != limit && std::strtod(text.c_str(), nullptr) == limit && digits <= 17;
         ++digits) {
        char more[40];
        std::snprintf(more, sizeof more, "%.*g", digits, ratio);
        text = more;
    }
    return text;
}

std::string formatRatio(double ratio) {
    char text[32];
    // The # keeps trailing zeros that %g drops: 0.05 gives "0.050".
    std::snprintf(text, sizeof text, ratio >= 0.1 ? "%.2f" : "%#.2g", ratio);
    return text;
}

std::string formatSpread(double spread) {
    return percent(spread, 1);
}

std::string resultsTable(const std::vector<Median>& medians) {
    const auto floor = baseOf(kFloor, medians);
    std::ostringstream table;
    table << "| benchmark | median | spread | ratio to memory_pass | target | met |\n"
             "|---|---|---|---|---|---|\n";
    for (const Median& row : medians) {
        const Standing standing = standingOf(row.name, medians);
        table << "| " << row.name << " | " << formatTime(row.ns) << " | "
              << (row.spread ? formatSpread(*row.spread) : "") << " | "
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
            missed += (missed.empty() ? "" : ", ") + row.name + " (" +
                      formatRatioApart(*standing.ratio, standing.target->multiple) + ")";
    }
    if (tracked == 0) return "No tracked benchmark ran.";
    // Unmeasured benchmarks count as tracked but not as met, so one of them is enough to rule this
    // sentence out.
    if (met == tracked) return "All " + std::to_string(tracked) + " targets met.";
    std::string summary = "Targets met: " + std::to_string(met) + " of " + std::to_string(tracked);
    if (!missed.empty()) summary += "; missed: " + missed;
    if (!unmeasured.empty())
        summary += "; not measured (what they are measured against did not run): " + unmeasured;
    return summary + ".";
}

std::string steadinessSummary(const std::vector<Median>& medians) {
    std::string unsteady;
    for (const Median& row : medians) {
        // memory_pass has no target of its own, so it is named here; the other reference,
        // tick_empty, is itself tracked.
        const bool verdictsRestOnIt = row.name == kFloor || targetOf(row.name) != nullptr;
        if (!verdictsRestOnIt || !row.spread || !(*row.spread > kUnsteadySpread)) continue;
        // Past the limit, but perhaps only in digits the table does not show: then show as many more as
        // it takes not to read as the limit (10.0049 % is "10.005 %", not "10.00 %").
        int decimals = 1;
        std::string spread = percent(*row.spread, decimals);
        // The limit is formatted anew at each precision, so like is compared with like: 12 % stops
        // at once, as "12.0 %" differs from "10.0 %".
        while (spread == percent(kUnsteadySpread, decimals) && decimals < 17)
            spread = percent(*row.spread, ++decimals);
        unsteady += (unsteady.empty() ? "" : ", ") + row.name + " " + spread;
    }
    if (unsteady.empty()) return "";
    return "Unsteady run (repetitions scattered by more than " + formatSpread(kUnsteadySpread) +
           "): " + unsteady +
           ". The ratios and verdicts that rest on these are no surer than that; run again while the "
           "machine is quiet.";
}

std::string referenceSummary(const std::vector<Median>& medians) {
    static constexpr std::string_view kPrefix = "reference_";
    std::string pairs;
    for (const Median& row : medians) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (row.name.rfind(kPrefix, 0) != 0) continue;
        const std::string real = row.name.substr(kPrefix.size());
        const auto fast = baseOf(real, medians);
        if (!fast) continue;
        // Reference time over real time: 266 ns against 100 ns gives 2.66.
        pairs += (pairs.empty() ? "" : ", ") + real + " " + formatRatio(row.ns / *fast) + " x as fast";
    }
    return pairs.empty() ? "" : "Against the plain reference tick: " + pairs + ".";
}

} // namespace granulix::bench
