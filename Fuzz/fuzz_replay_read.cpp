// Replays, match information and deck codes as they arrive from other players: the bytes are read as a
// replay blob (PacketStream::ReadReplayData), as match information (MatchInfoSerializer::Deserialize)
// and, as text, as a replay and a deck share code (FromBase64), on the project's data with three
// commander skills added (a basic, an active and a passive one) so that the skill paths are taken. Every
// reader either succeeds or fails with a FormatError (the deck code gives null); nothing else may escape,
// and what was read must write and read back the same: match information writes as version 7 and then
// the same bytes again, a replay's Base64 reads back the same blob, a deck code the same deck.
#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/DeckDataSerializer.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/PacketStream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

using namespace Torka;

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

const BattleDatasheet& FuzzData()
{
    static const std::shared_ptr<BattleDatasheet> sheet = [] {
        auto s = BattleDataLoader::LoadFolder(std::filesystem::path(TORKA_SOURCE_DIR) / "Data" / "Datasheet" /
                                              "BattleDatasheet");
        const CmdrSkillKind kinds[] = {CmdrSkillKind::basic, CmdrSkillKind::active, CmdrSkillKind::passive};
        int32_t next = 0;  // the fuzz skills take the indices after the project's own
        for (const auto& [id, row] : s->CmdrSkillData)
            next = std::max(next, row->_index + 1);
        for (int32_t i = 0; i < 3; ++i) {
            auto skill = std::make_shared<CmdrSkillData>();
            skill->_index = next + i;
            skill->id = "US_Hartley_Fuzz" + std::to_string(i);
            skill->category = "US_Hartley";
            skill->kind = kinds[i];
            s->CmdrSkillData.emplace(skill->id, skill);
        }
        s->BuildIndices();
        return s;
    }();
    return *sheet;
}

// Runs a reader; only a FormatError may end it.
template <class Read> void Guarded(Read read)
{
    try {
        read();
    } catch (const OstrelLib::FormatError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const BattleDatasheet& sheet = FuzzData();
    const std::vector<uint8_t> bytes(data, data + size);
    const std::string text(reinterpret_cast<const char*>(data), size);

    Guarded([&] {
        const auto replay = PacketStream::ReadReplayData(bytes, sheet);
        if (!replay)
            return;
        Check(replay->OriginalData == bytes);
        Check(replay->FrameStartPos == 0 ||
              (replay->FrameStartPos <= static_cast<int32_t>(size) &&
               bytes[static_cast<std::size_t>(replay->FrameStartPos - 1)] == 204));
        const auto again = ReplayData::FromBase64(replay->ToBase64(), sheet);
        Check(again && again->OriginalData == bytes && again->FrameStartPos == replay->FrameStartPos);
    });
    Guarded([&] {
        const MatchInfoData info = MatchInfoSerializer::Deserialize(bytes, sheet);
        std::vector<uint8_t> written;
        try {
            written = MatchInfoSerializer::Serialize(info, sheet);
        } catch (const OstrelLib::ArgumentError&) {
            return;  // a value read that version 7 cannot carry (a skin id list of more than 255 is not read)
        }
        Check(MatchInfoSerializer::Serialize(MatchInfoSerializer::Deserialize(written, sheet), sheet) ==
              written);
    });
    Guarded([&] { ReplayData::FromBase64(text, sheet); });
    if (const auto deck = DeckDataSerializer::FromBase64(text, sheet)) {
        const auto again = DeckDataSerializer::FromBase64(DeckDataSerializer::ToBase64(sheet, *deck), sheet);
        Check(again && again->Category == deck->Category && again->Cards == deck->Cards &&
              again->Skills == deck->Skills);
    }
    return 0;
}
