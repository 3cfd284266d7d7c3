// Reads of the byte stream over arbitrary bytes: the first half of the input chooses the reads, the
// second half is the array read. Every read either succeeds inside the array or throws a base
// error; values that travel in a variable-length or text form must survive a write and a re-read.
#include "Externals/OstrelLib/LBufferStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

using OstrelLib::LBufferStream;

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Writes a value with `write`, reads it back with `read` and compares.
template <class T, class Write, class Read> void RoundTrip(const T& value, Write write, Read read)
{
    std::vector<uint8_t> scratch(16);
    LBufferStream out(scratch);
    out.ExpandBuffer(static_cast<int32_t>(64 + 4 * sizeof(value)));
    write(out, value);
    out.SetEOFAndReset();
    Check(read(out) == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::size_t half = size / 2;
    std::vector<uint8_t> ops(data, data + half);
    std::vector<uint8_t> buf(data + half, data + size);
    LBufferStream script(ops);
    LBufferStream s(buf);
    try {
        while (script.HaveData()) {
            const uint8_t op = script.ReadUInt8();
            switch (op % 16) {
            case 0: {
                const uint64_t v = s.ReadVarUInt64();
                RoundTrip(
                    v, [](LBufferStream& o, uint64_t x) { o.WriteVarUInt(x); },
                    [](LBufferStream& i) { return i.ReadVarUInt64(); });
                break;
            }
            case 1: {
                const int64_t v = s.ReadVarSInt64();
                RoundTrip(
                    v, [](LBufferStream& o, int64_t x) { o.WriteVarSInt(x); },
                    [](LBufferStream& i) { return i.ReadVarSInt64(); });
                break;
            }
            case 2: {
                const std::string text = s.ReadString();
                std::vector<uint8_t> scratch(text.size() + 16);
                LBufferStream o(scratch);
                o.WriteString(text);
                o.SetEOFAndReset();
                Check(o.ReadString() == text);
                break;
            }
            case 3:
                s.ReadByteArray();
                break;
            case 4:
                s.ReadAsciiString(script.ReadUInt8());
                break;
            case 5:
                s.ReadGuid();
                break;
            case 6:
                s.ReadInt64();
                break;
            case 7:
                s.ReadDouble();
                break;
            case 8:
                s.ReadInt16();
                break;
            case 9:
                s.ReadVarSInt();
                break;
            case 10:
                s.SetPos(script.ReadInt16());
                break;
            case 11:
                s.SetBuffer(buf, script.ReadInt8(), script.ReadInt8());
                break;
            case 12:
                s.ReadRawBytes(script.ReadInt8());
                break;
            case 13:
                s.AdvancePos(script.ReadInt8());
                break;
            case 14:
                s.ExtractBuffer();
                break;
            case 15:
                s.ExpandBuffer(script.ReadUInt8());
                break;
            }
        }
    } catch (const std::exception&) {
        // A base error: the stream refused input it cannot read.
    }
    return 0;
}
