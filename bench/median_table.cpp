#include "median_table.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace granulix::bench {

namespace {

std::string cpuModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line))
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            if (colon != std::string::npos) return line.substr(colon + 2);
        }
    return "unknown CPU";
}

std::string formatTime(double ns) {
    char text[32];
    if (ns >= 1e6)
        std::snprintf(text, sizeof text, "%.3f ms", ns / 1e6);
    else
        std::snprintf(text, sizeof text, "%.2f µs", ns / 1e3);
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
        char ratio[32] = "-";
        if (floor > 0) std::snprintf(ratio, sizeof ratio, "%.2f", row.ns / floor);
        table << "| " << row.name << " | " << formatTime(row.ns) << " | " << ratio << " |\n";
    }
    std::cout << '\n' << table.str();

    if (path.empty()) return true;
    std::ofstream out(path);
    out << "# Benchmark results\n\nCPU: " << cpuModel() << "\n\n" << table.str();
    out.close();
    if (!out) {
        std::cerr << "granulix-bench: cannot write " << path << '\n';
        return false;
    }
    return true;
}

} // namespace granulix::bench
