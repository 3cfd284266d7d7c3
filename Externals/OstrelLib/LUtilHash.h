// LUtil hashes and digests: the base library's own 32-bit hash of bytes and texts, MD5 digests in one
// call or fed piece by piece, the 64-bit fold of a digest, and text forms of digests and new GUIDs.
// The hash values are stored in replays and compared across devices, so they are bit-exact.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace OstrelLib::LUtil {

using MD5Digest = std::array<uint8_t, 16>;

// 32-bit hash of bytes: h = 0x12345678; each group of four bytes before the last 1 to 4 bytes is
// XORed in with its bytes in the order 0, 2, 3, 1 from the most significant end; the last 1 to 4
// bytes (a complete last group too) are XORed in little-endian. No bytes give 0x12345678.
int32_t Hash(std::span<const uint8_t> bytes);
// 0 for the empty text, else Hash of its UTF-8 bytes.
int32_t Hash(std::string_view str);
// The same walk over the text's UTF-16 code units from h = 0x76543210, in 32 bits (units wider
// than 8 bits overlap; bits above bit 31 fall away); 0 for the empty text.
int32_t Hash2(std::string_view str);

// The MD5 digest (RFC 1321) of the bytes, or of a text's UTF-8 bytes.
MD5Digest MD5Hash(std::span<const uint8_t> bytes);
MD5Digest MD5Hash(std::string_view str);

// One element of an MD5 argument list: null (skipped), a text (UTF-8), bytes, or a sequence of texts.
using MD5Arg =
    std::variant<std::nullptr_t, std::string_view, std::span<const uint8_t>, std::span<const std::string>>;
// The digest of the arguments fed in order; an empty list gives 16 zero bytes without hashing.
MD5Digest MD5Hash(std::span<const MD5Arg> args);

// One running MD5 computation. After Finalize, Feed and Finalize fail with NullReferenceError.
class MD5Hasher
{
public:
    MD5Hasher();
    ~MD5Hasher();
    MD5Hasher(MD5Hasher&&) noexcept;
    MD5Hasher& operator=(MD5Hasher&&) noexcept;

    void Feed(std::span<const uint8_t> buffer);
    void Feed(std::string_view str);
    MD5Digest Finalize();

private:
    struct Context;
    std::unique_ptr<Context> md5;
};

// Byte k of the result (k = 0 the least significant) is hash[k] XOR hash[k + 8]; needs at least 16
// bytes (OutOfRangeError).
int64_t CrunchHash(std::span<const uint8_t> hash);

// The digest read as a GUID (binary GUID order) in the 36-character form.
std::string MD5AsGuid(std::span<const uint8_t> bytes);
std::string MD5AsGuid(std::string_view str);
// Standard Base64 (with padding) of the digest: 24 characters.
std::string MD5AsBase64(std::span<const uint8_t> bytes);
std::string MD5AsBase64(std::string_view str);
// A new random GUID's 16 bytes (binary GUID order) in standard Base64.
std::string NewGuidAsBase64();
// Every byte as two lower-case hexadecimal digits.
std::string GetBytesString(std::span<const uint8_t> bytes);

// Standard Base64 (RFC 4648, with padding), as the runtime's Base64 text conversions.
std::string ToBase64(std::span<const uint8_t> bytes);
// Decodes standard Base64; white space is ignored; anything else malformed fails with FormatError.
std::vector<uint8_t> FromBase64(std::string_view text);

}  // namespace OstrelLib::LUtil
