// Fixed-size numbers as bytes, least significant first: the framing of the files and of the recording.
#pragma once

#include <cstdint>
#include <vector>

namespace granulix {

inline void putU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}
inline void putU64(std::vector<uint8_t>& out, uint64_t value) {
    putU32(out, static_cast<uint32_t>(value));
    putU32(out, static_cast<uint32_t>(value >> 32));
}
// The caller makes sure that 4 (or 8) bytes are there.
inline uint32_t getU32(const uint8_t* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}
inline uint64_t getU64(const uint8_t* at) {
    return uint64_t{getU32(at)} | uint64_t{getU32(at + 4)} << 32;
}

} // namespace granulix
