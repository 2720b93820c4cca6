// Files packed and unpacked with zlib, as the native programs do.
#include "tools/field_file.h"

#include "world/czech_count.h"

#include <zlib.h>

#include <new>

namespace granulix::tools {

namespace {

// Unpacks exactly `size` bytes from a zlib stream that must end with the input; empty, or the fault.
std::string inflateExactly(std::span<const uint8_t> packed, std::vector<uint8_t>& out, uint64_t size) {
    try {
        out.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return kNoMemoryFault;
    }
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return kNoMemoryFault;
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // One byte more of room than expected, so that a stream that goes on is told from one that ends.
    uint8_t spare = 0;
    constexpr int kLonger = 1000; // not one of zlib's results
    int result = inflate(&stream, Z_FINISH);
    if (result != Z_STREAM_END && result != Z_DATA_ERROR && result != Z_MEM_ERROR && stream.avail_out == 0) {
        stream.next_out = &spare;
        stream.avail_out = 1;
        result = inflate(&stream, Z_FINISH);
        if (stream.avail_out == 0) result = kLonger;
    }
    const std::string zlibMessage = stream.msg != nullptr ? stream.msg : "";
    const uint64_t produced = stream.total_out;
    const uInt unread = stream.avail_in;
    inflateEnd(&stream);
    switch (result) {
    case Z_STREAM_END:
        if (produced != size) return unpackedLengthFault(produced, size);
        if (unread != 0) return "je poškozený: za komprimovanými daty zbývá " + bytesText(unread);
        return {};
    case kLonger:
        return unpackedLengthFault(size + 1, size);
    case Z_OK:
    case Z_BUF_ERROR:
        return kPackedStreamCutShort;
    case Z_MEM_ERROR:
        return kNoMemoryFault;
    default:
        return kPackedStreamDamaged + (zlibMessage.empty() ? std::string() : " (" + zlibMessage + ")");
    }
}

} // namespace

std::vector<uint8_t> packedFileBytes(std::span<const uint8_t> payload, uint32_t version) {
    uLongf packedSize = compressBound(static_cast<uLong>(payload.size()));
    std::vector<uint8_t> out(kFieldHeaderBytes + packedSize);
    // Only a lack of memory makes compress2 fail on a buffer of compressBound's size.
    if (compress2(out.data() + kFieldHeaderBytes, &packedSize, payload.data(),
                  static_cast<uLong>(payload.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
    out.resize(kFieldHeaderBytes + packedSize);
    const std::vector<uint8_t> header = fieldFileHeader(payload.size(), packedSize, version);
    std::copy(header.begin(), header.end(), out.begin());
    return out;
}

std::string unpackFileBytes(std::span<const uint8_t> bytes, uint32_t wanted, std::vector<uint8_t>& payload) {
    FieldFileHeader header;
    if (std::string fault = readFieldFileHeader(bytes, header); !fault.empty()) return fault;
    if (std::string fault = heldFault(header.version, wanted); !fault.empty()) return fault;
    return inflateExactly(bytes.subspan(kFieldHeaderBytes), payload, header.stateBytes);
}

} // namespace granulix::tools
