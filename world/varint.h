// Numbers as varints: seven bits a byte, lowest first, the top bit set on every byte but the last, at
// most five bytes and 32 bits. Signed values are zigzagged first, so that small negative ones (a timer
// of -1, a step to the left) take one byte too. The state image's planes and the recording use them.
#pragma once

#include <cstdint>
#include <vector>

namespace granulix {

inline uint32_t zigzag(uint32_t value) {
    return (value << 1) ^ static_cast<uint32_t>(static_cast<int32_t>(value) >> 31);
}
inline uint32_t unzigzag(uint32_t coded) {
    return (coded >> 1) ^ (0u - (coded & 1u));
}

inline void putVarint(std::vector<uint8_t>& out, uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

// Reads a varint of at most five bytes that fits 32 bits; false when it runs past `end` or is longer.
inline bool getVarint(const uint8_t*& at, const uint8_t* end, uint32_t& value) {
    uint32_t result = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (at == end) return false;
        const uint8_t byte = *at++;
        if (shift == 28 && byte > 0x0F) return false; // more than 32 bits
        result |= static_cast<uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            value = result;
            return true;
        }
    }
    return false;
}

} // namespace granulix
