#include "median_table.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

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

// Two decimals, as the history compares them; two significant digits below 0.1, so that a brush stamp
// of a few nanoseconds still shows how it changes.
std::string formatRatio(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, ratio >= 0.1 ? "%.2f" : "%.2g", ratio);
    return text;
}

} // namespace

void MedianTableReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // With repetitions, keep the median aggregate; a single run stands for itself.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        if (median || single)
            medians_.push_back({run.family_index, run.run_name.function_name, run.GetAdjustedCPUTime()});
    }
}

bool MedianTableReporter::finish(const std::string& path) const {
    // Interleaved repetitions report in a random order; the table keeps the order of registration.
    std::vector<Median> rows = medians_;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Median& a, const Median& b) { return a.order < b.order; });
    double floor = 0;
    for (const auto& row : rows)
        if (row.name == "memory_pass") floor = row.ns;

    std::ostringstream table;
    table << "| benchmark | median | ratio to memory_pass |\n|---|---|---|\n";
    for (const auto& row : rows) {
        const std::string ratio = floor > 0 ? formatRatio(row.ns / floor) : "-";
        table << "| " << row.name << " | " << formatTime(row.ns) << " | " << ratio << " |\n";
    }
    std::cout << '\n' << table.str();

    if (path.empty()) return true;
    if (rows.empty()) { // a filter that matched nothing, or only a listing: keep the last results
        std::cerr << "granulix-bench: no benchmark ran, " << path << " is left as it was\n";
        return false;
    }
    const std::string text = "# Benchmark results\n\nCPU: " + cpuModel() + "\n\n" + table.str();
    std::ofstream out(path);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "granulix-bench: cannot write " << path << '\n';
        return false;
    }
    return true;
}

} // namespace granulix::bench
