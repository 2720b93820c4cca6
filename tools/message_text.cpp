#include "tools/message_text.h"

#include <algorithm>
#include <cstdio>

namespace granulix::tools {

namespace {

// The length of the well-formed UTF-8 sequence of two to four bytes at the start of `text`, or 0 when
// there is none: overlong forms, surrogates and numbers past U+10FFFF are not characters.
size_t sequenceLength(std::string_view text) {
    const auto byte = [&text](size_t k) { return static_cast<unsigned char>(text[k]); };
    if (text.empty()) return 0;
    const unsigned char lead = byte(0);
    if (lead < 0xC2 || lead > 0xF4) return 0;
    const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (text.size() < length) return 0;
    // The second byte's range depends on the lead; every later one is a plain continuation byte.
    unsigned char low = 0x80, high = 0xBF;
    if (lead == 0xE0) low = 0xA0;  // shorter forms of U+0000..U+07FF
    if (lead == 0xED) high = 0x9F; // U+D800..U+DFFF: surrogates
    if (lead == 0xF0) low = 0x90;  // shorter forms of U+0000..U+FFFF
    if (lead == 0xF4) high = 0x8F; // past U+10FFFF
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if ((byte(k) & 0xC0) != 0x80) return 0;
    return length;
}

// The character a well-formed sequence of `length` bytes at the start of `text` encodes.
char32_t codePoint(std::string_view text, size_t length) {
    const auto byte = [&text](size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(text[k]));
    };
    char32_t value = byte(0) & (0x7F >> length);
    for (size_t k = 1; k < length; ++k)
        value = value << 6 | (byte(k) & 0x3F);
    return value;
}

// Characters a message cannot show for what they are: the C1 controls (a terminal may act on them),
// spaces other than U+0020, line and paragraph separators, and the characters that print as nothing
// (zero-width spaces and joiners, direction marks and overrides, the byte-order mark, fillers,
// variation selectors, tags). Shown as they are, "tick\u00A05" would read as "tick 5", and a direction
// override would turn the rest of the message round.
bool hiddenInMessages(char32_t c) {
    struct Span {
        char32_t first, last;
    };
    static constexpr Span kSpans[] = {
        {0x0080, 0x00A0},   {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},
        {0x1680, 0x1680},   {0x17B4, 0x17B5}, {0x180B, 0x180F}, {0x2000, 0x200F},   {0x2028, 0x202F},
        {0x205F, 0x206F},   {0x2800, 0x2800}, {0x3000, 0x3000}, {0x3164, 0x3164},   {0xFE00, 0xFE0F},
        {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
        {0xE0000, 0xE0FFF},
    };
    for (const Span& span : kSpans)
        if (c >= span.first && c <= span.last) return true;
    return false;
}

// `text` with every byte that is not part of a printable, visible UTF-8 character escaped as \xNN,
// cut short after `limit` bytes; `used` tells how many bytes were taken.
std::string escaped(std::string_view text, size_t limit, size_t& used) {
    std::string out;
    size_t i = 0;
    for (; i < text.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t sequence = sequenceLength(text.substr(i));
        if (sequence > 0 && hiddenInMessages(codePoint(text.substr(i), sequence))) sequence = 0;
        if (sequence > 0) {
            out.append(text.substr(i, sequence));
            i += sequence - 1;
        } else if (c < 0x20 || c >= 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    used = i;
    return out;
}

} // namespace

size_t characterCount(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count)
        i += std::max<size_t>(sequenceLength(text.substr(i)), 1);
    return count;
}

std::string shown(std::string_view token, size_t limit) {
    size_t used = 0;
    std::string text = "'" + escaped(token, limit, used) + "'";
    if (used < token.size()) text += "...";
    return text;
}

std::string shownName(const std::string& name) {
    size_t used = 0;
    return name.empty() ? "''" : escaped(name, name.size(), used);
}

} // namespace granulix::tools
