#include "median_table.h"

#include "machine.h"
#include "ratio_chart.h"
#include "results_table.h"
#include "staged_file.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace granulix::bench {

namespace {

// How the results file names the chart: relative to the results file's folder where that can be worked
// out, so the pair can be moved together.
std::string linkFrom(const std::string& resultsPath, const std::string& chartPath) {
    std::error_code error;
    const auto folder = std::filesystem::absolute(resultsPath, error).parent_path();
    if (error) return chartPath;
    const auto relative = std::filesystem::relative(chartPath, folder, error);
    return error || relative.empty() ? chartPath : relative.generic_string();
}

} // namespace

void MedianTableReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // With repetitions, keep the median aggregate; a single run stands for itself.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        // The time comes in the run's own unit, which --benchmark_time_unit may have set.
        const double ns = run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (median || single) measured_.push_back({run.family_index, {run.run_name.function_name, ns}});
        // The coefficient of variation comes as a fraction, whatever the time unit.
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "cv" &&
            run.aggregate_unit == benchmark::kPercentage)
            spreads_.emplace_back(run.family_index, run.cpu_accumulated_time);
    }
}

bool MedianTableReporter::finish(const std::string& resultsPath, const std::string& chartPath) const {
    // Interleaved repetitions report in a random order; the table keeps the order of registration.
    std::vector<Measured> measured = measured_;
    std::stable_sort(measured.begin(), measured.end(),
                     [](const Measured& a, const Measured& b) { return a.order < b.order; });
    std::vector<Median> rows;
    for (const Measured& m : measured) {
        rows.push_back(m.median);
        for (const auto& [order, spread] : spreads_)
            if (order == m.order) rows.back().spread = spread;
    }
    const bool filesAsked = !resultsPath.empty() || !chartPath.empty();
    // A filter that matched nothing, or only a listing of the benchmarks: no table to show, and the last
    // results stay.
    if (rows.empty()) {
        if (filesAsked) std::cerr << "granulix-bench: no benchmark ran, the results are left as they were\n";
        return !filesAsked;
    }
    const std::string table = resultsTable(rows);
    std::string summary = targetSummary(rows);
    for (const std::string& line : {steadinessSummary(rows), referenceSummary(rows)})
        if (!line.empty()) summary += "\n" + line;
    std::cout << '\n' << table << '\n' << summary << '\n';
    if (!filesAsked) return true;

    // Both files are written out first and replaced only then, the chart before the table that links it:
    // a table that cannot be written leaves the earlier pair as it was, never a new chart beside an old
    // table. A chart that cannot be drawn or written leaves the earlier chart, and the table is written
    // without a link to it.
    const Machine machine = thisMachine();
    bool written = true;
    StagedFile chartFile(chartPath);
    bool chartStaged = false;
    std::string picture;
    if (!chartPath.empty()) {
        const auto chart =
            ratioChart(rows, "Median time as a multiple of memory_pass (CPU: " + machine.model + ")");
        if (!chart) {
            std::cerr << "granulix-bench: memory_pass did not run, so " << chartPath
                      << " is left as it was\n";
            written = false;
        } else if (!chartFile.stage(*chart)) {
            written = false;
        } else {
            chartStaged = true;
            picture = "![Each median as a multiple of memory_pass, against its target](<" +
                      linkFrom(resultsPath, chartPath) + ">)\n\n";
        }
    }
    StagedFile resultsFile(resultsPath);
    if (!resultsPath.empty()) {
        const std::string text = "# Benchmark results\n\nMachine: " + machine.description + "\n\n" + picture +
                                 table + '\n' + summary + '\n';
        if (!resultsFile.stage(text)) return false;
    }
    if (chartStaged && !chartFile.commit()) return false;
    if (!resultsPath.empty() && !resultsFile.commit()) return false;
    return written;
}

} // namespace granulix::bench
