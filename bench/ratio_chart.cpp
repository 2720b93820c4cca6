#include "ratio_chart.h"

#include "results_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace granulix::bench {

namespace {

constexpr double kWidth = 720;
constexpr double kLabels = 175; // the benchmark names, left of the bars
constexpr double kValues = 70;  // the ratios, right of the longest bar
constexpr double kTop = 44;     // the caption
constexpr double kRow = 26;
constexpr double kBar = 16;
constexpr double kAxis = 22; // the scale's numbers under the bars
constexpr double kLegend = 30;
constexpr double kSmallest = 1e-6; // a bar shorter than a millionth of the floor shows as that

constexpr const char* kMetColor = "#3a9d4a";
constexpr const char* kMissedColor = "#d0453a";
constexpr const char* kUntrackedColor = "#9a9a9a";
constexpr const char* kUnmeasuredColor = "#e0c36a"; // tracked, but what it is measured against did not run

std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Where a ratio lies on the chart's logarithmic scale, from the left end of the bars.
struct Scale {
    double lowest;  // a power of ten below every ratio and limit shown
    double highest; // a power of ten at or above every ratio and limit shown
    double x(double ratio) const {
        const double clamped = std::clamp(ratio, lowest, highest);
        return (kWidth - kLabels - kValues) * (std::log10(clamped) - std::log10(lowest)) /
               (std::log10(highest) - std::log10(lowest));
    }
};

// What the chart shows of one benchmark.
struct Bar {
    const Median* median;
    double ratio; // to memory_pass
    Standing standing;
    std::optional<double> limit; // its target's limit as a multiple of memory_pass, when that is known
};

} // namespace

std::optional<std::string> ratioChart(const std::vector<Median>& medians, const std::string& caption) {
    const auto floorTime = baseOf(kFloor, medians);
    if (!floorTime) return std::nullopt;
    const double floor = *floorTime;

    std::vector<Bar> bars;
    for (const Median& m : medians) {
        Bar bar{&m, m.ns / floor, standingOf(m.name, medians), std::nullopt};
        if (bar.standing.target != nullptr)
            if (const auto reference = baseOf(bar.standing.target->reference, medians))
                bar.limit = bar.standing.target->multiple * *reference / floor;
        bars.push_back(bar);
    }

    // The scale runs over whole decades, from strictly below the smallest ratio or limit (so that every
    // bar has a length, memory_pass's too) to the largest.
    double least = 1;
    double most = 1;
    const auto cover = [&least, &most](double ratio) {
        if (!std::isfinite(ratio)) return;
        least = std::min(least, std::max(ratio, kSmallest));
        most = std::max(most, ratio);
    };
    for (const Bar& bar : bars) {
        cover(bar.ratio);
        if (bar.limit) cover(*bar.limit);
    }
    auto lowestPower = static_cast<int>(std::floor(std::log10(least)));
    if (std::pow(10.0, lowestPower) >= least) --lowestPower;
    const int highestPower = std::max(static_cast<int>(std::ceil(std::log10(most))), lowestPower + 1);
    const Scale scale{std::pow(10.0, lowestPower), std::pow(10.0, highestPower)};

    const double barsBottom = kTop + kRow * static_cast<double>(medians.size());
    const double height = barsBottom + kAxis + kLegend;
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << kWidth << ' ' << height
        << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"8\" y=\"22\" font-size=\"14\">" << escaped(caption) << "</text>\n";

    // A line and a number at every decade.
    for (int power = lowestPower; power <= highestPower; ++power) {
        const double decade = std::pow(10.0, power);
        const std::string x = number(kLabels + scale.x(decade));
        char label[32];
        std::snprintf(label, sizeof label, "%g", decade);
        svg << "<line x1=\"" << x << "\" y1=\"" << kTop - 6 << "\" x2=\"" << x << "\" y2=\"" << barsBottom
            << "\" stroke=\"" << (power == 0 ? "#555" : "#ddd") << "\"/>\n"
            << "<text x=\"" << x << "\" y=\"" << barsBottom + 15 << "\" text-anchor=\"middle\">" << label
            << "</text>\n";
    }

    double y = kTop;
    bool unmeasured = false;
    for (const Bar& bar : bars) {
        const Standing& standing = bar.standing;
        const char* color = standing.target == nullptr ? kUntrackedColor
                            : !standing.ratio          ? kUnmeasuredColor
                            : standing.met             ? kMetColor
                                                       : kMissedColor;
        unmeasured = unmeasured || (standing.target != nullptr && !standing.ratio);
        const std::string name = escaped(bar.median->name);
        const double shownEnd = std::max(scale.x(std::max(bar.ratio, kSmallest)), 1.0);
        std::optional<double> limitX;
        if (bar.limit) limitX = scale.x(*bar.limit);
        svg << "<text x=\"" << kLabels - 8 << "\" y=\"" << number(y + kBar - 3) << "\" text-anchor=\"end\">"
            << name << "</text>\n"
            << "<rect id=\"bar-" << name << "\" x=\"" << kLabels << "\" y=\"" << number(y) << "\" width=\""
            << number(shownEnd) << "\" height=\"" << kBar << "\" fill=\"" << color << "\"/>\n";
        if (limitX)
            svg << "<line id=\"target-" << name << "\" x1=\"" << number(kLabels + *limitX) << "\" y1=\""
                << number(y - 4) << "\" x2=\"" << number(kLabels + *limitX) << "\" y2=\""
                << number(y + kBar + 4) << "\" stroke=\"black\" stroke-width=\"2\"><title>target: "
                << escaped(describe(*standing.target)) << "</title></line>\n";
        // The number right of the bar, and of its target's line where that lies further right.
        svg << "<text x=\"" << number(kLabels + std::max(shownEnd, limitX.value_or(0)) + 6) << "\" y=\""
            << number(y + kBar - 3) << "\">"
            << (bar.limit ? formatRatioApart(bar.ratio, *bar.limit) : formatRatio(bar.ratio)) << "</text>\n";
        y += kRow;
    }

    // The legend.
    const double legend = barsBottom + kAxis + 14;
    double x = 8;
    const auto key = [&svg, &x, legend](const char* color, const char* text, double textWidth) {
        svg << "<rect x=\"" << x << "\" y=\"" << legend - 10 << "\" width=\"12\" height=\"12\" fill=\""
            << color << "\"/>\n<text x=\"" << x + 16 << "\" y=\"" << legend << "\">" << text << "</text>\n";
        x += 16 + textWidth;
    };
    key(kMetColor, "target met", 90);
    key(kMissedColor, "target missed", 110);
    key(kUntrackedColor, "no target", 85);
    if (unmeasured) key(kUnmeasuredColor, "not measured", 100);
    svg << "<line x1=\"" << x << "\" y1=\"" << legend - 11 << "\" x2=\"" << x << "\" y2=\"" << legend + 3
        << "\" stroke=\"black\" stroke-width=\"2\"/>\n<text x=\"" << x + 8 << "\" y=\"" << legend
        << "\">the target (times memory_pass)</text>\n</svg>\n";
    return svg.str();
}

} // namespace granulix::bench
