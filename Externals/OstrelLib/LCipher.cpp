#include "Externals/OstrelLib/LCipher.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LGuid.h"
#include "Externals/OstrelLib/LUtf.h"
#include "Externals/OstrelLib/LUtilHash.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <iterator>
#include <utility>

namespace OstrelLib {

namespace {

std::atomic<std::size_t>& DecompressLimitSlot()
{
    static std::atomic<std::size_t> limit{lzip::kDefaultDecompressLimit};
    return limit;
}

void CheckKey(std::span<const uint8_t> bytes, std::span<const uint8_t> key)
{
    if (key.empty() && !bytes.empty())
        throw OutOfRangeError("LCipher: an empty key cannot encipher " + std::to_string(bytes.size()) +
                              " bytes");
}

// The walk of Encrypt and Decrypt, with key bytes taken in turn: each whole group of three bytes is
// rotated one place (to the right enciphering: x0 x1 x2 -> x2 x0 x1; to the left deciphering) and
// XORed with one key byte; the one or two bytes after the last group are each XORed with their own.
void XorRotateTriples(std::span<uint8_t> bytes, std::span<const uint8_t> key, bool right)
{
    const std::size_t n = bytes.size();
    std::size_t k = 0;
    std::size_t o = 0;
    for (; o + 3 <= n; o += 3) {
        const uint8_t c = key[k];
        const uint8_t x0 = bytes[o], x1 = bytes[o + 1], x2 = bytes[o + 2];
        bytes[o] = (right ? x2 : x1) ^ c;
        bytes[o + 1] = (right ? x0 : x2) ^ c;
        bytes[o + 2] = (right ? x1 : x0) ^ c;
        if (++k == key.size())
            k = 0;
    }
    for (; o < n; ++o) {
        bytes[o] ^= key[k];
        if (++k == key.size())
            k = 0;
    }
}

// Inflates a zlib stream into at most `limit` bytes; the error text says why when it returns false.
bool InflateStream(std::span<const uint8_t> stream, std::size_t limit, std::vector<uint8_t>& out,
                   std::string& error)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        error = "the decompressor could not start";
        return false;
    }
    struct End
    {
        z_stream& z;
        ~End() { inflateEnd(&z); }
    } end{z};

    out.clear();
    const uint8_t* in = stream.data();
    std::size_t inLeft = stream.size();
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (z.avail_in == 0 && inLeft > 0) {
            z.next_in = const_cast<Bytef*>(in);
            z.avail_in = static_cast<uInt>(std::min<std::size_t>(inLeft, UINT_MAX));
            in += z.avail_in;
            inLeft -= z.avail_in;
        }
        if (out.size() == limit) {
            // Full: one more byte of output would pass the limit.
            uint8_t probe;
            z.next_out = &probe;
            z.avail_out = 1;
            status = inflate(&z, Z_NO_FLUSH);
            if (z.avail_out == 0) {
                error = "it inflates to more than the limit of " + std::to_string(limit) + " bytes";
                return false;
            }
        } else {
            const std::size_t old = out.size();
            const std::size_t chunk =
                std::min<std::size_t>({std::max<std::size_t>(old, 4096), limit - old, UINT_MAX});
            out.resize(old + chunk);
            z.next_out = out.data() + old;
            z.avail_out = static_cast<uInt>(chunk);
            status = inflate(&z, Z_NO_FLUSH);
            out.resize(old + chunk - z.avail_out);
        }
        if (status == Z_BUF_ERROR && z.avail_in == 0 && inLeft == 0) {
            error = "the compressed stream ends early";
            return false;
        }
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            error = std::string("the compressed stream is damaged (") + (z.msg ? z.msg : "zlib error") + ")";
            return false;
        }
    }
    if (z.avail_in != 0 || inLeft != 0) {
        error = "other bytes follow the compressed stream";
        return false;
    }
    if (out.empty()) {
        error = "it inflates to nothing";
        return false;
    }
    return true;
}

}  // namespace

// ---- lzip ----

bool lzip::IsCompressed(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kTagSize)
        return false;
    uint64_t tag = 0;
    for (std::size_t i = 0; i < kTagSize; ++i)
        tag |= uint64_t{bytes[i]} << (8 * i);
    return tag == COMPRESSED_TAG;
}

std::size_t lzip::DecompressLimit()
{
    return DecompressLimitSlot().load(std::memory_order_relaxed);
}

void lzip::SetDecompressLimit(std::size_t bytes)
{
    DecompressLimitSlot().store(bytes, std::memory_order_relaxed);
}

std::optional<std::vector<uint8_t>> lzip::compressBuffer(std::span<const uint8_t> source,
                                                         int32_t levelOfCompression)
{
    // Callers give levels 0..10 and zlib's end at 9, so the top level 10 compresses as 9.
    const int level = std::clamp(levelOfCompression, 0, 9);
    uLong bound = compressBound(static_cast<uLong>(source.size()));
    std::vector<uint8_t> out(kTagSize + bound);
    if (compress2(out.data() + kTagSize, &bound, source.data(), static_cast<uLong>(source.size()), level) !=
            Z_OK ||
        bound < 1)
        return std::nullopt;
    if (bound >= source.size())
        return std::vector<uint8_t>(source.begin(), source.end());
    for (std::size_t i = 0; i < kTagSize; ++i)
        out[i] = static_cast<uint8_t>(COMPRESSED_TAG >> (8 * i));
    out.resize(kTagSize + bound);
    return out;
}

std::vector<uint8_t> lzip::Inflate(std::span<const uint8_t> tagged)
{
    std::vector<uint8_t> out;
    std::string error;
    if (!InflateStream(tagged.subspan(kTagSize), DecompressLimit(), out, error))
        throw FormatError("compressed container: " + error);
    return out;
}

std::optional<std::vector<uint8_t>> lzip::decompressBuffer(std::span<const uint8_t> source)
{
    if (!IsCompressed(source))
        return std::vector<uint8_t>(source.begin(), source.end());
    std::vector<uint8_t> out;
    std::string error;
    if (!InflateStream(source.subspan(kTagSize), DecompressLimit(), out, error))
        return std::nullopt;
    return out;
}

// ---- LCipher ----

std::span<uint8_t> LCipher::Encrypt(std::span<uint8_t> bytes, std::span<const uint8_t> key)
{
    CheckKey(bytes, key);
    XorRotateTriples(bytes, key, true);
    return bytes;
}

std::span<uint8_t> LCipher::Decrypt(std::span<uint8_t> bytes, std::span<const uint8_t> key)
{
    CheckKey(bytes, key);
    XorRotateTriples(bytes, key, false);
    return bytes;
}

std::span<uint8_t> LCipher::Shuffle(std::span<uint8_t> bytes)
{
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; 2 * i + 1 < n; i += 2)  // i < n - 1 - i without unsigned wrap
        std::swap(bytes[i], bytes[n - 1 - i]);
    return bytes;
}

std::vector<uint8_t> LCipher::GenerateNewKey()
{
    const LGuid guid = LGuid::NewGuid();
    const auto& bytes = guid.ToByteArray();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> LCipher::EncodeText(std::string_view json, std::span<const uint8_t> key, bool compress)
{
    const std::span<const uint8_t> utf8(reinterpret_cast<const uint8_t*>(json.data()), json.size());
    CheckKey(utf8, key);
    std::vector<uint8_t> bytes;
    if (compress) {
        auto packed = lzip::compressBuffer(utf8, 9);
        if (!packed)
            throw InvalidOperationError("LCipher: the JSON text could not be compressed");
        bytes = std::move(*packed);
    } else {
        bytes.assign(utf8.begin(), utf8.end());
    }
    Encrypt(Shuffle(bytes), key);
    return bytes;
}

std::string_view LCipher::DecodeText(std::span<uint8_t> crypted, std::span<const uint8_t> key,
                                     bool compressed, std::vector<uint8_t>& inflated)
{
    Shuffle(Decrypt(crypted, key));
    std::span<const uint8_t> plain = crypted;
    if (compressed && lzip::IsCompressed(plain)) {
        inflated = lzip::Inflate(plain);
        plain = inflated;
    }
    return std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size());
}

std::string LCipher::SimpleEncryptString(std::string_view s, std::string_view key)
{
    std::vector<uint8_t> bytes(s.begin(), s.end());
    const std::span<const uint8_t> keyBytes(reinterpret_cast<const uint8_t*>(key.data()), key.size());
    Encrypt(Shuffle(bytes), keyBytes);
    return LUtil::ToBase64(bytes);
}

std::string LCipher::SimpleDecryptString(std::string_view s, std::string_view key)
{
    std::vector<uint8_t> bytes = LUtil::FromBase64(s);
    const std::span<const uint8_t> keyBytes(reinterpret_cast<const uint8_t*>(key.data()), key.size());
    Shuffle(Decrypt(bytes, keyBytes));
    return LUtf::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace OstrelLib
