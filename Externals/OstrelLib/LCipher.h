// The object cipher container: JSON text -> UTF-8 -> optional compression -> byte shuffle ->
// repeating-key XOR over triples. It carries every HTTP body, table cache and device-local save.
// The scrambling hides the text from a casual reader; it is no encryption and has no integrity check:
// a wrong key or a damaged container shows only as text that is not JSON.
//
// Compression (lzip) writes the 8-byte tag 19 4C 43 08 2F 98 BD 2D and then a zlib stream
// (RFC 1950); data without the tag is raw. Decompression stops at a configurable output limit
// (64 MiB unless set), so a damaged or hostile container fails instead of exhausting memory.
#pragma once

#include "Externals/OstrelLib/LJson.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace OstrelLib {

// The compression wrapper behind the container's tag.
class lzip
{
public:
    // 19 4C 43 08 2F 98 BD 2D read as a little-endian uint64.
    static constexpr uint64_t COMPRESSED_TAG = 0x2DBD982F08434C19;
    static constexpr std::size_t kTagSize = 8;
    static constexpr std::size_t kDefaultDecompressLimit = std::size_t{64} << 20;

    // The tag and the zlib stream of `source` at `levelOfCompression` (clamped to 0..10; 10 means 9),
    // or a copy of `source` itself when the stream would not be shorter; none when compression fails.
    static std::optional<std::vector<uint8_t>> compressBuffer(std::span<const uint8_t> source,
                                                              int32_t levelOfCompression);
    // The raw bytes of a tagged form, or a copy of `source` when it does not begin with the tag; none
    // when the stream is damaged, ends early, is followed by other bytes, inflates to nothing or
    // inflates past DecompressLimit().
    static std::optional<std::vector<uint8_t>> decompressBuffer(std::span<const uint8_t> source);

    static bool IsCompressed(std::span<const uint8_t> bytes);
    // Largest decompressed size accepted (for every thread).
    static std::size_t DecompressLimit();
    static void SetDecompressLimit(std::size_t bytes);

    // As decompressBuffer for a tagged form; throws FormatError saying what was wrong.
    static std::vector<uint8_t> Inflate(std::span<const uint8_t> tagged);
};

// A second front end of the same wrapper.
class LCompressor
{
public:
    static std::optional<std::vector<uint8_t>> Compress(std::span<const uint8_t> bytes)
    {
        return lzip::compressBuffer(bytes, 9);
    }
    static std::optional<std::vector<uint8_t>> Decompress(std::span<const uint8_t> bytes)
    {
        return lzip::decompressBuffer(bytes);
    }
};

class LCipher
{
public:
    // XOR over triples in place, key index advancing once per triple: (x0, x1, x2) becomes
    // (x2 ^ c, x0 ^ c, x1 ^ c); the last 1 or 2 bytes are each XORed with the next key bytes. An
    // empty key with non-empty bytes fails with OutOfRangeError.
    static std::span<uint8_t> Encrypt(std::span<uint8_t> bytes, std::span<const uint8_t> key);
    // The inverse of Encrypt, in place.
    static std::span<uint8_t> Decrypt(std::span<uint8_t> bytes, std::span<const uint8_t> key);
    // Swaps byte i with byte n - 1 - i for i = 0, 2, 4, ... while i < n - 1 - i; its own inverse.
    static std::span<uint8_t> Shuffle(std::span<uint8_t> bytes);
    static std::span<uint8_t> ShuffledEncrypt(std::span<uint8_t> bytes, std::span<const uint8_t> key)
    {
        return Encrypt(Shuffle(bytes), key);
    }
    static std::span<uint8_t> ShuffledDecrypt(std::span<uint8_t> bytes, std::span<const uint8_t> key)
    {
        return Shuffle(Decrypt(bytes, key));
    }
    // A new random 16-byte key: the bytes of a new random GUID.
    static std::vector<uint8_t> GenerateNewKey();

    // The container of `obj`: its JSON (symbol map applied, compact), compressed at level 9 when
    // `compress` is set and it pays off, shuffled and enciphered.
    template <LJsonType T>
    static std::vector<uint8_t> EncodeObject(const T& obj, std::span<const uint8_t> key, bool compress)
    {
        return EncodeText(LJson::ToJson(obj), key, compress);
    }

    // The object read from a container. Deciphers `crypted` in place (the caller's bytes are
    // overwritten). With `compressed` set, tagged and raw contents are both accepted. Fails with
    // FormatError (damaged compression, text that is not JSON or does not fit T).
    template <LJsonType T>
    static T DecodeObject(std::span<uint8_t> crypted, std::span<const uint8_t> key, bool compressed)
    {
        std::vector<uint8_t> inflated;
        const std::string_view text = DecodeText(crypted, key, compressed, inflated);
        return LJson::FromJson<T>(text);
    }

    // As DecodeObject, but any failure gives T{} (null for std::shared_ptr / std::optional).
    template <LJsonType T>
    static T SafeDecodeObject(std::span<uint8_t> crypted, std::span<const uint8_t> key, bool compressed)
    {
        try {
            return DecodeObject<T>(crypted, key, compressed);
        } catch (const std::exception&) {
            return T{};
        }
    }

    // The text of a container (deciphered in place, inflated when tagged as compressed); FormatError when
    // its compression is damaged.
    static std::string DecodeToText(std::span<uint8_t> crypted, std::span<const uint8_t> key, bool compressed)
    {
        std::vector<uint8_t> inflated;
        return std::string(DecodeText(crypted, key, compressed, inflated));
    }

    // UTF-8 bytes of `s`, shuffled, enciphered with the UTF-8 bytes of `key`, as Base64 text.
    static std::string SimpleEncryptString(std::string_view s, std::string_view key);
    // Base64-decodes `s` (FormatError when it is not Base64), deciphers, shuffles back, reads UTF-8.
    static std::string SimpleDecryptString(std::string_view s, std::string_view key);

private:
    static std::vector<uint8_t> EncodeText(std::string_view json, std::span<const uint8_t> key,
                                           bool compress);
    // The text of a container, deciphered in place; `inflated` holds it when it was compressed.
    static std::string_view DecodeText(std::span<uint8_t> crypted, std::span<const uint8_t> key,
                                       bool compressed, std::vector<uint8_t>& inflated);
};

}  // namespace OstrelLib
