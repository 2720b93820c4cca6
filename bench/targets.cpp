#include "targets.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace granulix::bench {

namespace {

// The busy and burning fields are where the work is; the quiet ones should cost about one pass over
// memory, and a brush stamp a small part of an empty tick (its points come from tables, not from sine
// and cosine).
constexpr std::array kTargets{
    Target{"tick_empty", kFloor, 1.2, false},      Target{"tick_settled", kFloor, 2, false},
    Target{"tick_busy", kFloor, 6, false},         Target{"tick_inferno", kFloor, 10, false},
    Target{"stamp_r32", "tick_empty", 0.25, true},
};

} // namespace

std::optional<double> medianOf(std::string_view name, const std::vector<Median>& medians) {
    const auto found =
        std::find_if(medians.begin(), medians.end(), [name](const Median& m) { return m.name == name; });
    if (found == medians.end()) return std::nullopt;
    return found->ns;
}

std::span<const Target> targets() {
    return kTargets;
}

const Target* targetOf(std::string_view benchmark) {
    const auto found = std::find_if(kTargets.begin(), kTargets.end(),
                                    [benchmark](const Target& t) { return t.benchmark == benchmark; });
    return found == kTargets.end() ? nullptr : &*found;
}

std::optional<double> baseOf(std::string_view name, const std::vector<Median>& medians) {
    const auto median = medianOf(name, medians);
    if (!median || *median <= 0) return std::nullopt;
    return median;
}

Standing standingOf(std::string_view name, const std::vector<Median>& medians) {
    Standing standing;
    standing.target = targetOf(name);
    if (standing.target == nullptr) return standing;
    const auto own = medianOf(name, medians);
    const auto reference = baseOf(standing.target->reference, medians);
    if (!own || !reference) return standing;
    standing.ratio = *own / *reference;
    const double limit = standing.target->multiple;
    standing.met = standing.target->strict ? *standing.ratio < limit : *standing.ratio <= limit;
    return standing;
}

std::string describe(const Target& target) {
    char multiple[32];
    std::snprintf(multiple, sizeof multiple, "%g", target.multiple);
    return std::string(target.strict ? "below " : "at most ") + multiple + " x " +
           std::string(target.reference);
}

} // namespace granulix::bench
