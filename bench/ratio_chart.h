// A picture of a benchmark run (SVG): a bar per benchmark showing its median as a multiple of
// memory_pass, on a logarithmic scale so that a brush stamp and a burning tick both show, coloured by
// how it stands against its target, with the target marked across the bar.
#pragma once

#include "targets.h"

#include <optional>
#include <string>
#include <vector>

namespace granulix::bench {

// None when memory_pass did not run, since every bar is a multiple of it. `caption` goes above the bars.
std::optional<std::string> ratioChart(const std::vector<Median>& medians, const std::string& caption);

} // namespace granulix::bench
