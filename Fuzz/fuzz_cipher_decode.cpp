// Containers read by LCipher.DecodeObject. The first input byte chooses how the rest reaches the
// decoder: as a container as it stands, as plain JSON text that is enciphered first, as text behind
// the compression tag (a damaged stream), or compressed for real. A decoded object must write the
// same JSON text again after one more round trip.
#include "Externals/OstrelLib/LCipher.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

#define FUZZ_KIND_LIST(X) X(none, 0) X(tank, 1) X(plane, 2)
OSTREL_ENUM(FuzzKind, int32_t, FUZZ_KIND_LIST)

struct FuzzPart
{
    int16_t level = 0;
    std::optional<std::string> note;
    OSTREL_RECORD(FuzzPart, (level)(note))
};

struct FuzzRecord
{
    std::string id;
    int32_t hp = 0;
    uint64_t mask = 0;
    bool elite = false;
    float speed = 0;
    double range = 0;
    FuzzKind kind{};
    OstrelLib::fixfloat weight;
    FuzzPart part;
    std::shared_ptr<FuzzPart> extra;
    std::vector<FuzzPart> parts;
    std::vector<std::vector<int8_t>> grid;
    tsl::ordered_map<std::string, int32_t> counts;
    tsl::ordered_map<int64_t, FuzzKind> kinds;
    OSTREL_RECORD(FuzzRecord,
                  (id)(hp)(mask)(elite)(speed)(range)(kind)(weight)(part)(extra)(parts)(grid)(counts)(kinds))
};

const std::vector<uint8_t> kKey = {0x21, 0x7E, 0x03, 0x99, 0xC0, 0x5D, 0x14, 0x88,
                                   0x3A, 0xF1, 0x62, 0x0B, 0xD7, 0x45, 0x2C};

int Init()
{
    OstrelLib::lzip::SetDecompressLimit(1 << 20);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const int init = Init();
    (void)init;
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    std::vector<uint8_t> plain(data + 1, data + size);
    std::vector<uint8_t> container;
    switch (mode % 4) {
    case 0:
        container = plain;
        break;
    case 1:
        container = plain;
        OstrelLib::LCipher::ShuffledEncrypt(container, kKey);
        break;
    case 2:
        container.assign({0x19, 0x4C, 0x43, 0x08, 0x2F, 0x98, 0xBD, 0x2D});
        container.insert(container.end(), plain.begin(), plain.end());
        OstrelLib::LCipher::ShuffledEncrypt(container, kKey);
        break;
    case 3:
        container = OstrelLib::lzip::compressBuffer(plain, mode % 10).value();
        OstrelLib::LCipher::ShuffledEncrypt(container, kKey);
        break;
    }
    const bool compressed = (mode & 0x80) == 0;
    try {
        const auto record = OstrelLib::LCipher::DecodeObject<FuzzRecord>(container, kKey, compressed);
        const std::string once = OstrelLib::LJson::ToJson(record);
        const std::string twice = OstrelLib::LJson::ToJson(OstrelLib::LJson::FromJson<FuzzRecord>(once));
        if (once != twice)
            std::abort();
    } catch (const std::exception&) {
        // Damaged containers and text that is not JSON of the record fail as exceptions.
    }
    return 0;
}
