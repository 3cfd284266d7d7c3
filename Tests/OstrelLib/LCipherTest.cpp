#include "Externals/OstrelLib/LCipher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using OstrelLib::LCipher;
using OstrelLib::lzip;
using Bytes = std::vector<uint8_t>;

struct Row
{
    std::string id;
    int32_t hp = 0;
    std::vector<int32_t> slots;
    OSTREL_RECORD(Row, (id)(hp)(slots))
};

struct Table
{
    std::vector<Row> rows;
    OSTREL_RECORD(Table, (rows))
};

const Bytes kKey = {0x5A, 0x13, 0xC4, 0x07, 0x99, 0x21, 0x3E, 0x80, 0x11, 0x42, 0x6B, 0xF0, 0x0D, 0x77, 0xA5};

Bytes Indexes(std::size_t n)
{
    Bytes b(n);
    std::iota(b.begin(), b.end(), uint8_t{0});
    return b;
}

TEST(LCipher, ShuffleSwapsEvenPositionsWithTheirMirrors)
{
    struct Case
    {
        std::size_t n;
        Bytes order;
    };
    const Case cases[] = {
        {0, {}},
        {1, {0}},
        {2, {1, 0}},
        {4, {3, 1, 2, 0}},
        {7, {6, 1, 4, 3, 2, 5, 0}},
        {10, {9, 1, 7, 3, 5, 4, 6, 2, 8, 0}},
    };
    for (const auto& c : cases) {
        Bytes b = Indexes(c.n);
        LCipher::Shuffle(b);
        EXPECT_EQ(b, c.order) << c.n;
    }
    for (std::size_t n = 0; n < 40; ++n) {
        Bytes b = Indexes(n);
        LCipher::Shuffle(LCipher::Shuffle(b));
        EXPECT_EQ(b, Indexes(n)) << n;
    }
}

TEST(LCipher, EncryptRotatesTriplesAndXorsWithOneKeyBytePerTriple)
{
    const uint8_t c = 0x5C;
    Bytes b = {0x10, 0x20, 0x30, 0x40};
    LCipher::Encrypt(b, Bytes{c});
    EXPECT_EQ(b, (Bytes{0x30 ^ c, 0x10 ^ c, 0x20 ^ c, 0x40 ^ c}));
    LCipher::Decrypt(b, Bytes{c});
    EXPECT_EQ(b, (Bytes{0x10, 0x20, 0x30, 0x40}));

    // Two bytes: no triple, only XOR, the key advancing per byte.
    Bytes two = {0x01, 0x02};
    LCipher::Encrypt(two, Bytes{0xF0, 0x0F});
    EXPECT_EQ(two, (Bytes{0xF1, 0x0D}));

    // The key index moves once per triple: with key 1 2 the triples take 1, 2, 1; the tail 2 then 1.
    Bytes zeros(11);
    LCipher::Encrypt(zeros, Bytes{1, 2});
    EXPECT_EQ(zeros, (Bytes{1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 1}));

    Bytes data = Indexes(50);
    LCipher::ShuffledDecrypt(LCipher::ShuffledEncrypt(data, kKey), kKey);
    EXPECT_EQ(data, Indexes(50));

    Bytes one = {1};
    EXPECT_THROW(LCipher::Encrypt(one, Bytes{}), OstrelLib::OutOfRangeError);
    Bytes none;
    EXPECT_NO_THROW(LCipher::Encrypt(none, Bytes{}));
}

TEST(Lzip, TaggedFormAndPassThrough)
{
    const Bytes tag = {0x19, 0x4C, 0x43, 0x08, 0x2F, 0x98, 0xBD, 0x2D};
    const Bytes text(2000, 'a');
    const auto packed = lzip::compressBuffer(text, 9);
    ASSERT_TRUE(packed);
    ASSERT_GT(packed->size(), 8u);
    EXPECT_EQ(Bytes(packed->begin(), packed->begin() + 8), tag);
    EXPECT_LT(packed->size(), text.size());
    EXPECT_EQ(lzip::decompressBuffer(*packed), text);
    // Levels are clamped: 10 and above act as 9, negative ones as 0 (stored, so not smaller).
    EXPECT_EQ(lzip::compressBuffer(text, 10), packed);
    EXPECT_EQ(lzip::compressBuffer(text, 99), packed);
    EXPECT_EQ(OstrelLib::LCompressor::Compress(text), packed);
    EXPECT_EQ(lzip::compressBuffer(text, -3), text);

    // Data that does not shrink stays raw; data without the tag passes through.
    const Bytes tiny = {'{', '}'};
    EXPECT_EQ(lzip::compressBuffer(tiny, 9), tiny);
    const Bytes seven(tag.begin(), tag.begin() + 7);
    EXPECT_EQ(lzip::decompressBuffer(seven), seven);
    Bytes almost = *packed;
    almost[7] ^= 1;
    EXPECT_EQ(lzip::decompressBuffer(almost), almost);
}

TEST(Lzip, DamagedOrOversizedStreamsFail)
{
    const Bytes text(100000, 0);
    const auto packed = *lzip::compressBuffer(text, 9);
    Bytes truncated(packed.begin(), packed.end() - 5);
    EXPECT_EQ(lzip::decompressBuffer(truncated), std::nullopt);
    Bytes trailing = packed;
    trailing.push_back(0);
    EXPECT_EQ(lzip::decompressBuffer(trailing), std::nullopt);
    Bytes damaged = packed;
    damaged[9] ^= 0xFF;
    EXPECT_EQ(lzip::decompressBuffer(damaged), std::nullopt);

    lzip::SetDecompressLimit(text.size() - 1);
    EXPECT_EQ(lzip::decompressBuffer(packed), std::nullopt);
    EXPECT_THROW(lzip::Inflate(packed), OstrelLib::FormatError);
    lzip::SetDecompressLimit(text.size());
    EXPECT_EQ(lzip::decompressBuffer(packed), text);
    lzip::SetDecompressLimit(lzip::kDefaultDecompressLimit);
}

TEST(LCipher, EncodeDecodeRoundTrips)
{
    Table big;
    for (int i = 0; i < 50; ++i)
        big.rows.push_back(Row{"unit_" + std::to_string(i), 100 + i, {1, 2, 3}});
    const Row small{"a", 1, {}};
    for (const bool compress : {true, false}) {
        Bytes container = LCipher::EncodeObject(big, kKey, compress);
        const std::string json = OstrelLib::LJson::ToJson(big);
        EXPECT_EQ(container.size() < json.size(), compress);
        EXPECT_EQ(OstrelLib::LJson::ToJson(LCipher::DecodeObject<Table>(container, kKey, compress)), json);

        Bytes tiny = LCipher::EncodeObject(small, kKey, compress);
        EXPECT_EQ(tiny.size(), OstrelLib::LJson::ToJson(small).size());  // compression did not pay off: raw
        const auto back = LCipher::DecodeObject<Row>(tiny, kKey, compress);
        EXPECT_EQ(back.id, "a");
        EXPECT_EQ(back.hp, 1);
    }
    // A compressed container read without the flag fails in the JSON parser.
    Bytes packed = LCipher::EncodeObject(big, kKey, true);
    EXPECT_THROW(LCipher::DecodeObject<Table>(packed, kKey, false), OstrelLib::FormatError);
}

TEST(LCipher, AWrongKeyFailsAndSafeDecodeGivesTheDefault)
{
    Row row{"tank", 7, {1}};
    Bytes otherKey = kKey;
    otherKey[0] ^= 1;
    for (const bool compress : {true, false}) {
        Bytes container = LCipher::EncodeObject(row, kKey, compress);
        Bytes copy = container;
        EXPECT_THROW(LCipher::DecodeObject<Row>(copy, otherKey, compress), std::exception);
        copy = container;
        const Row safe = LCipher::SafeDecodeObject<Row>(copy, otherKey, compress);
        EXPECT_EQ(safe.id, "");
        EXPECT_EQ(safe.hp, 0);
        copy = container;
        EXPECT_EQ(LCipher::SafeDecodeObject<std::shared_ptr<Row>>(copy, otherKey, compress), nullptr);
        copy = container;
        EXPECT_EQ(LCipher::SafeDecodeObject<std::shared_ptr<Row>>(copy, kKey, compress)->hp, 7);
    }
}

TEST(LCipher, SimpleStringForms)
{
    const std::string secret = "d\xC3\xA9j\xC3\xA0 vu, 1234";
    const std::string text = LCipher::SimpleEncryptString(secret, "key-seed");
    EXPECT_NE(text, secret);
    EXPECT_EQ(LCipher::SimpleDecryptString(text, "key-seed"), secret);
    EXPECT_EQ(LCipher::SimpleEncryptString("", ""), "");
    EXPECT_THROW(LCipher::SimpleEncryptString("x", ""), OstrelLib::OutOfRangeError);
    EXPECT_THROW(LCipher::SimpleDecryptString("not base64!", "k"), OstrelLib::FormatError);
    EXPECT_EQ(LCipher::GenerateNewKey().size(), 16u);
}

}  // namespace
