/*
 * Reduces byte spans and texts to short fingerprints and renders binary data as hex, Base64 or
 * GUID text. Text overloads first convert the string to a defined encoding and then join the path
 * for raw units, so a text and its well-formed UTF-8 bytes give the same digest. The one-call MD5
 * functions each run a fresh MD5Hasher through Feed and Finalize. A hasher owns its OpenSSL
 * context until Finalize releases it, so each one yields a single digest.
 */
#include "Externals/OstrelLib/LUtilHash.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LGuid.h"
#include "Externals/OstrelLib/LUtf.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <type_traits>

namespace OstrelLib::LUtil {

namespace {

// The span borrows the text's storage. A temporary string must therefore be consumed within the
// same full expression, as Hash and Feed do.
std::span<const uint8_t> BytesOf(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The walk shared by Hash and Hash2 over 32-bit units (bytes or UTF-16 code units).
template <class Unit> int32_t HashUnits(const Unit* c, std::size_t n, uint32_t h)
{
    std::size_t i = 0;
    // The strict comparison leaves a complete last group to the tail loop, and adding to i avoids
    // the unsigned wrap that n - 4 would have for short input. Bytes 01 02 03 04 05 XOR in
    // 0x01030402, giving 0x1337527A, then the tail's 05 gives 0x1337527F.
    for (; i + 4 < n; i += 4)
        h ^= uint32_t{c[i]} << 24 | uint32_t{c[i + 2]} << 16 | uint32_t{c[i + 3]} << 8 | uint32_t{c[i + 1]};
    for (std::size_t k = i; k < n; ++k)
        h ^= uint32_t{c[k]} << (8 * (k - i));
    return static_cast<int32_t>(h);
}

}  // namespace

int32_t Hash(std::span<const uint8_t> bytes)
{
    return HashUnits(bytes.data(), bytes.size(), 0x12345678u);
}

int32_t Hash(std::string_view str)
{
    // Without this return an empty text would hash to the seed 0x12345678, as an empty span does.
    if (str.empty())
        return 0;
    // A malformed sequence counts as U+FFFD, as the text it stands for would encode.
    return Hash(BytesOf(LUtf::SanitizeUtf8(str)));
}

int32_t Hash2(std::string_view str)
{
    if (str.empty())
        return 0;
    // Kept in a named variable because HashUnits reads through a raw pointer. "A" is the single
    // unit 0x41 and gives 0x76543251.
    const std::u16string units = LUtf::ToUtf16(str);
    return HashUnits(units.data(), units.size(), 0x76543210u);
}

// ---- MD5 ----

struct MD5Hasher::Context
{
    // The context comes from OpenSSL's own allocator function, so it has to go back through
    // EVP_MD_CTX_free rather than delete.
    struct Free
    {
        void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> ctx;
};

MD5Hasher::MD5Hasher() : md5(std::make_unique<Context>())
{
    md5->ctx.reset(EVP_MD_CTX_new());
    if (!md5->ctx || EVP_DigestInit_ex(md5->ctx.get(), EVP_md5(), nullptr) != 1)
        throw InvalidOperationError("MD5: the digest could not be started");
}

// Defaulted here because unique_ptr needs the complete Context to destroy it, and the header only
// declares it. A moved-from hasher holds null and fails like a finalized one.
MD5Hasher::~MD5Hasher() = default;
MD5Hasher::MD5Hasher(MD5Hasher&&) noexcept = default;
MD5Hasher& MD5Hasher::operator=(MD5Hasher&&) noexcept = default;

void MD5Hasher::Feed(std::span<const uint8_t> buffer)
{
    if (!md5)
        throw NullReferenceError("MD5Hasher: fed after Finalize");
    // An empty span may carry a null pointer and adds nothing to the digest, so OpenSSL is not
    // called for it.
    if (!buffer.empty() && EVP_DigestUpdate(md5->ctx.get(), buffer.data(), buffer.size()) != 1)
        throw InvalidOperationError("MD5: the digest could not take more bytes");
}

// Each call sanitizes its text separately. A UTF-8 sequence split across two calls counts as
// malformed in both, so split texts only at character boundaries.
void MD5Hasher::Feed(std::string_view str)
{
    Feed(BytesOf(LUtf::SanitizeUtf8(str)));
}

MD5Digest MD5Hasher::Finalize()
{
    if (!md5)
        throw NullReferenceError("MD5Hasher: finalized twice");
    MD5Digest digest{};
    unsigned int size = 0;
    const int ok = EVP_DigestFinal_ex(md5->ctx.get(), digest.data(), &size);
    // Released before the result is checked, so a failed completion also leaves the hasher
    // finished.
    md5.reset();
    if (ok != 1 || size != digest.size())
        throw InvalidOperationError("MD5: the digest could not be completed");
    return digest;
}

MD5Digest MD5Hash(std::span<const uint8_t> bytes)
{
    MD5Hasher hasher;
    hasher.Feed(bytes);
    return hasher.Finalize();
}

MD5Digest MD5Hash(std::string_view str)
{
    MD5Hasher hasher;
    hasher.Feed(str);
    return hasher.Finalize();
}

MD5Digest MD5Hash(std::span<const MD5Arg> args)
{
    // Differs from a list holding only nulls, which gives the MD5 of zero bytes.
    if (args.empty())
        return {};
    MD5Hasher hasher;
    // No separator or length goes between arguments: "ab", "c" gives the same digest as "abc".
    for (const auto& arg : args) {
        std::visit(
            [&](const auto& a) {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, std::span<const std::string>>) {
                    for (const auto& text : a)
                        hasher.Feed(std::string_view(text));
                } else if constexpr (!std::is_same_v<A, std::nullptr_t>) {
                    // Overload resolution picks the text or byte Feed; a null matches neither
                    // branch and feeds nothing.
                    hasher.Feed(a);
                }
            },
            arg);
    }
    return hasher.Finalize();
}

int64_t CrunchHash(std::span<const uint8_t> hash)
{
    if (hash.size() < 16)
        throw OutOfRangeError("CrunchHash needs 16 bytes, got " + std::to_string(hash.size()));
    uint64_t folded = 0;
    // Shifts fix the byte order independently of the host. With hash[0] = 0x0F and hash[8] = 0xF0
    // the lowest byte is 0xFF; bytes past the sixteenth are ignored.
    for (int k = 0; k < 8; ++k)
        folded |= uint64_t{static_cast<uint8_t>(hash[k] ^ hash[k + 8])} << (8 * k);
    return static_cast<int64_t>(folded);
}

std::string MD5AsGuid(std::span<const uint8_t> bytes)
{
    return LGuid(MD5Hash(bytes)).ToString();
}
std::string MD5AsGuid(std::string_view str)
{
    return LGuid(MD5Hash(str)).ToString();
}
std::string MD5AsBase64(std::span<const uint8_t> bytes)
{
    return ToBase64(MD5Hash(bytes));
}
std::string MD5AsBase64(std::string_view str)
{
    return ToBase64(MD5Hash(str));
}
std::string NewGuidAsBase64()
{
    return ToBase64(LGuid::NewGuid().ToByteArray());
}

std::string GetBytesString(std::span<const uint8_t> bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * bytes.size());
    for (const uint8_t b : bytes) {
        text.push_back(kHex[b >> 4]);
        text.push_back(kHex[b & 0x0F]);
    }
    return text;
}

// ---- Base64 ----

std::string ToBase64(std::span<const uint8_t> bytes)
{
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');  // EVP_EncodeBlock adds a NUL
    // EVP_EncodeBlock takes an int length; encode in slices that keep it in range.
    constexpr std::size_t kSlice = 3 * (1u << 28);
    std::size_t written = 0;
    // The slice size is a multiple of 3, so padding can arise only in the last slice. Each slice's
    // NUL is overwritten by the next slice, and the final resize drops the last one.
    for (std::size_t done = 0; done < bytes.size(); done += kSlice) {
        const std::size_t n = std::min(kSlice, bytes.size() - done);
        written +=
            static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + written),
                                                     bytes.data() + done, static_cast<int>(n)));
    }
    text.resize(written);
    return text;
}

std::vector<uint8_t> FromBase64(std::string_view text)
{
    std::string clean;
    clean.reserve(text.size());
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            clean.push_back(c);
    if (clean.size() % 4 != 0)
        throw FormatError("Base64: the length " + std::to_string(clean.size()) + " is not a multiple of 4");
    std::size_t padding = 0;
    while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=')
        ++padding;
    // When there is no '=', find returns npos, the largest value, and the test passes. "A==="
    // counts two padding characters but has its first '=' at 1, below 2, so it fails.
    if (clean.find('=') < clean.size() - padding)
        throw FormatError("Base64: padding before the end");
    if (clean.size() > static_cast<std::size_t>(INT32_MAX))
        throw FormatError("Base64: the text is too long");
    std::vector<uint8_t> bytes(clean.size() / 4 * 3);
    const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                  static_cast<int>(clean.size()));
    if (n < 0)
        throw FormatError("Base64: a character outside the alphabet");
    // EVP_DecodeBlock counts padding as zero bytes: "TQ==" returns 3, and taking off 2 leaves the
    // one byte "M".
    bytes.resize(static_cast<std::size_t>(n) - padding);
    return bytes;
}

}  // namespace OstrelLib::LUtil
