#include "median_table.h"

#include "ratio_chart.h"
#include "results_table.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace granulix::bench {

namespace {

// The text after the colon of a /proc/cpuinfo line, without the blanks around it.
std::string valueOf(const std::string& line) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) return {};
    const auto begin = line.find_first_not_of(" \t", colon + 1);
    if (begin == std::string::npos) return {};
    return line.substr(begin, line.find_last_not_of(" \t\r") + 1 - begin);
}

// The machine's CPU model: "model name" where the kernel gives one (x86), otherwise the names other
// machines use for it (ARM boards give "Hardware" or "Model").
std::string cpuModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    std::string fallback;
    while (std::getline(cpuinfo, line)) {
        const std::string value = valueOf(line);
        if (value.empty()) continue;
        if (line.rfind("model name", 0) == 0) return value;
        if (fallback.empty() && (line.rfind("Hardware", 0) == 0 || line.rfind("Model", 0) == 0))
            fallback = value;
    }
    return fallback.empty() ? "unknown CPU" : fallback;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) std::cerr << "granulix-bench: cannot write " << path << '\n';
    return static_cast<bool>(out);
}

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
    }
}

bool MedianTableReporter::finish(const std::string& resultsPath, const std::string& chartPath) const {
    // Interleaved repetitions report in a random order; the table keeps the order of registration.
    std::vector<Measured> measured = measured_;
    std::stable_sort(measured.begin(), measured.end(),
                     [](const Measured& a, const Measured& b) { return a.order < b.order; });
    std::vector<Median> rows;
    for (const Measured& m : measured)
        rows.push_back(m.median);
    const std::string table = resultsTable(rows);
    const std::string references = referenceSummary(rows);
    const std::string summary = targetSummary(rows) + (references.empty() ? "" : "\n" + references);
    std::cout << '\n' << table << '\n' << summary << '\n';

    if (resultsPath.empty() && chartPath.empty()) return true;
    if (rows.empty()) { // a filter that matched nothing, or only a listing: keep the last results
        std::cerr << "granulix-bench: no benchmark ran, the results are left as they were\n";
        return false;
    }
    const std::string cpu = cpuModel();
    bool written = true;
    std::string picture;
    if (!chartPath.empty()) {
        const auto chart = ratioChart(rows, "Median time as a multiple of memory_pass (CPU: " + cpu + ")");
        if (!chart) {
            std::cerr << "granulix-bench: memory_pass did not run, so " << chartPath
                      << " is left as it was\n";
            written = false;
        } else if (!writeFile(chartPath, *chart)) {
            written = false;
        } else {
            picture = "![Each median as a multiple of memory_pass, against its target](<" +
                      linkFrom(resultsPath, chartPath) + ">)\n\n";
        }
    }
    if (!resultsPath.empty()) {
        const std::string text =
            "# Benchmark results\n\nCPU: " + cpu + "\n\n" + picture + table + '\n' + summary + '\n';
        if (!writeFile(resultsPath, text)) written = false;
    }
    return written;
}

} // namespace granulix::bench
