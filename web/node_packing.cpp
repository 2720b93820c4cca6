// Saved files packed and unpacked by node's own zlib, for the scene runner under node: Emscripten has no
// zlib of its own. The faults are those of the native reader (tools/zlib_packing.cpp), told apart from
// what node reports: a stream that ends early, one that goes on past its length, bytes after it.
#include "tools/field_file.h"

#include "world/czech_count.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <new>

namespace granulix::tools {

namespace {

// Packs `length` bytes at `from` with zlib's default level; the packed bytes go to a buffer made with
// malloc, whose address goes to `*to`. The packed length, or -1 when there is no memory.
// clang-format off
EM_JS(double, nodeDeflate, (const uint8_t* from, double length, uint8_t** to), {
    const packed = require('zlib').deflateSync(HEAPU8.subarray(from, from + length));
    const room = _malloc(Math.max(packed.length, 1));
    if (!room) return -1;
    HEAPU8.set(packed, room);
    HEAPU32[to >> 2] = room;
    return packed.length;
});

// Unpacks the zlib stream of `length` bytes at `from` into the `room` bytes at `to`. What came of it:
// 0 the stream ended, having filled `*produced` bytes, with `*unread` bytes of input after it; 1 it would
// go on beyond `room`; 2 it ends before its end; 3 it is damaged; 4 no memory.
EM_JS(int, nodeInflate, (const uint8_t* from, double length, uint8_t* to, double room, double* produced,
                         double* unread), {
    const zlib = require('zlib');
    try {
        const result = zlib.inflateSync(HEAPU8.subarray(from, from + length),
                                        { info: true, maxOutputLength: Math.max(room, 1) });
        HEAPU8.set(result.buffer, to);
        HEAPF64[produced >> 3] = result.buffer.length;
        HEAPF64[unread >> 3] = length - result.engine.bytesWritten;
        return 0;
    } catch (error) {
        if (error.code === 'ERR_BUFFER_TOO_LARGE') return 1;
        if (error.code === 'Z_BUF_ERROR') return 2;
        if (error.code === 'Z_MEM_ERROR') return 4;
        return 3;
    }
});
// clang-format on

} // namespace

std::vector<uint8_t> packedFileBytes(std::span<const uint8_t> payload, uint32_t version) {
    uint8_t* packed = nullptr;
    const double length = nodeDeflate(payload.data(), static_cast<double>(payload.size()), &packed);
    if (length < 0) throw std::bad_alloc();
    const std::vector<uint8_t> header =
        fieldFileHeader(payload.size(), static_cast<uint64_t>(length), version);
    std::vector<uint8_t> out(header.begin(), header.end());
    out.insert(out.end(), packed, packed + static_cast<size_t>(length));
    std::free(packed);
    return out;
}

std::string unpackFileBytes(std::span<const uint8_t> bytes, uint32_t wanted, std::vector<uint8_t>& payload) {
    FieldFileHeader header;
    if (std::string fault = readFieldFileHeader(bytes, header); !fault.empty()) return fault;
    if (std::string fault = heldFault(header.version, wanted); !fault.empty()) return fault;
    try {
        // One byte more of room than expected, so that a stream that goes on is told from one that ends.
        payload.resize(static_cast<size_t>(header.stateBytes) + 1);
    } catch (const std::bad_alloc&) {
        return kNoMemoryFault;
    }
    const std::span<const uint8_t> packed = bytes.subspan(kFieldHeaderBytes);
    double produced = 0, unread = 0;
    const int result = nodeInflate(packed.data(), static_cast<double>(packed.size()), payload.data(),
                                   static_cast<double>(payload.size()), &produced, &unread);
    switch (result) {
    case 0:
        payload.resize(static_cast<size_t>(produced));
        if (produced != static_cast<double>(header.stateBytes))
            return unpackedLengthFault(static_cast<uint64_t>(produced), header.stateBytes);
        if (unread != 0)
            return "je poškozený: za komprimovanými daty zbývá " + bytesText(static_cast<uint64_t>(unread));
        return {};
    case 1:
        return unpackedLengthFault(header.stateBytes + 1, header.stateBytes);
    case 2:
        return kPackedStreamCutShort;
    case 4:
        return kNoMemoryFault;
    default:
        return kPackedStreamDamaged;
    }
}

} // namespace granulix::tools
