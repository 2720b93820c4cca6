// Counts in Czech messages: the words after a number take one form for 1, another for 2 to 4 and a third
// for 0 and 5 on ("1 bajt", "3 bajty", "5 bajtů"). Standard library only, for the core's messages and
// the tools' alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace granulix {

// Which of the three forms goes with `n`: the words after it, or a verb before it ("je 1", "jsou 3",
// "je 5").
inline std::string_view formFor(uint64_t n, std::string_view one, std::string_view few,
                                std::string_view many) {
    return n == 1 ? one : n >= 2 && n <= 4 ? few : many;
}

// `n` and the form of the words that goes with it: countText(2, "nový bajt", "nové bajty", "nových
// bajtů") is "2 nové bajty".
inline std::string countText(uint64_t n, std::string_view one, std::string_view few, std::string_view many) {
    return std::to_string(n) + ' ' + std::string(formFor(n, one, few, many));
}

// A length as Czech counts it: "1 bajt", "3 bajty", "5 bajtů".
inline std::string bytesText(uint64_t n) {
    return countText(n, "bajt", "bajty", "bajtů");
}

} // namespace granulix
