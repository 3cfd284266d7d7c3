/*
 * Reads and writes match information as one run of fields, where the version byte decides which
 * fields the reader expects and how wide they are. Deserialize takes the fields through the
 * CheckedRead helpers, so that a failure can name the field; Serialize writes the newest layout in
 * the same order. Both hand skin lists to LBufferStreamExt and decks to DeckDataSerializer. A
 * change to the field order has to be made on both sides.
 */
#include "Scripts/Share/MatchInfoSerializer.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Share/CheckedRead.h"
#include "Scripts/Share/DeckDataSerializer.h"
#include "Scripts/Share/LBufferStreamExt.h"

#include <fmt/format.h>

namespace Torka {

using OstrelLib::LBufferStream;

MatchInfoData MatchInfoSerializer::Deserialize(std::span<const uint8_t> matchInfo,
                                               const BattleDatasheet& datasheet)
{
    // The stream is built over a vector, so the read-only span is copied first; the copy outlives
    // the stream that reads it.
    std::vector<uint8_t> copy(matchInfo.begin(), matchInfo.end());
    LBufferStream stream(copy);
    return Deserialize(stream, datasheet);
}

// Reading stops right behind the last field of the record's version and does not ask for the end
// of the stream, so a caller can read on from there.
MatchInfoData MatchInfoSerializer::Deserialize(LBufferStream& stream, const BattleDatasheet& datasheet)
{
    using namespace CheckedRead;
    MatchInfoData info;
    // The version only feeds the >= and < tests below: 9 passes the same tests as 7 and so gets
    // the same layout.
    const int32_t version = I8(stream, "match information version");
    info.RandSeed = I32(stream, "RandSeed");
    info.ArenaNum = static_cast<ArenaType>(U8(stream, "ArenaNum"));
    if (version >= Version::BattlePlayStyle)
        info.BattlePlayStyle = String(stream, "BattlePlayStyle");
    // Taken before the read, so that the error points at the count byte and not at the one after
    // it.
    const int32_t countAt = stream.Pos();
    const int32_t count = U8(stream, "player count");
    if (count < MinPlayers || count > MaxPlayers)
        Fail(countAt, "player count", fmt::format("{} players, not {} to {}", count, MinPlayers, MaxPlayers));
    for (int32_t i = 0; i < count; ++i) {
        const std::string at = fmt::format("Players[{}]", i);
        // Builds the name used in errors, such as "Players[1].UserName". It holds a reference to
        // at, so it is only valid within this pass of the loop.
        const auto field = [&at](const char* name) { return at + "." + name; };
        MatchInfoData::Player player;
        player.AccountId = String(stream, field("AccountId"));
        player.UserName = String(stream, field("UserName"));
        if (version >= Version::TorkaPass)
            player.HaveTorkaPass = Bool(stream, field("HaveTorkaPass"));
        player.CorpsId = String(stream, field("CorpsId"));
        player.CorpsName = String(stream, field("CorpsName"));
        // Versions 1 and 2 carry one byte here. Reading two from them would shift every field that
        // follows.
        player.CorpsBadge = version >= Version::BadgeSizeUp ? U16(stream, field("CorpsBadge"))
                                                            : U8(stream, field("CorpsBadge"));
        player.FactionLevel = U8(stream, field("FactionLevel"));
        player.SkillScore = U16(stream, field("SkillScore"));
        if (version >= Version::SkinList) {
            const int32_t skinsAt = stream.Pos();
            // ReadSkinList does not know which player it reads for, so its error is raised again
            // under the player's field name, at the offset where the list starts.
            try {
                player.SkinList = LBufferStreamExt::ReadSkinList(stream);
            } catch (const OstrelLib::FormatError& e) {
                Fail(skinsAt, field("SkinList"), e.what());
            }
        }
        // The flag is true for versions 1 to 6 and tells the deck reader to expect the older card
        // index size.
        player.DeckData = DeckDataSerializer::Read(stream, datasheet, version < Version::CardIndexSizeUp,
                                                   field("DeckData"));
        info.Players.push_back(std::move(player));
    }
    if (version >= Version::Setting)
        info.Setting = String(stream, "Setting");
    return info;
}

namespace {

// Guards the narrowing writes: without it a CorpsBadge of 65536 would be cast to 0 and written as
// a valid value. Negative values are refused as well.
void CheckMatchFits(const std::string& field, int64_t value, int64_t max)
{
    if (value < 0 || value > max)
        throw OstrelLib::ArgumentError(
            fmt::format("match information: {} {} does not fit 0..{}", field, value, max));
}

}  // namespace

std::vector<uint8_t> MatchInfoSerializer::Serialize(const MatchInfoData& matchInfo,
                                                    const BattleDatasheet& datasheet)
{
    const auto count = static_cast<int64_t>(matchInfo.Players.size());
    if (count < MinPlayers || count > MaxPlayers)
        throw OstrelLib::ArgumentError(
            fmt::format("match information: {} players, not {} to {}", count, MinPlayers, MaxPlayers));
    CheckMatchFits("ArenaNum", static_cast<int32_t>(matchInfo.ArenaNum), 255);
    // Room for the fixed fields and a deck per player; a text takes at most three times its bytes (a
    // malformed byte is written as U+FFFD) and a skin at most five.
    std::size_t size = 64 + 3 * (matchInfo.BattlePlayStyle.size() + matchInfo.Setting.size());
    for (const MatchInfoData::Player& p : matchInfo.Players)
        size += 64 + 3 * (p.AccountId.size() + p.UserName.size() + p.CorpsId.size() + p.CorpsName.size()) +
                5 * p.SkinList.size() + 512;
    std::vector<uint8_t> bytes(size);
    LBufferStream stream(bytes);
    // With Last (7) in the version byte, the reader takes every optional branch, so all the fields
    // below must be written, even empty ones.
    stream.WriteInt8(Version::Last);
    stream.WriteInt(matchInfo.RandSeed);
    stream.WriteUInt8(static_cast<int32_t>(matchInfo.ArenaNum));
    stream.WriteString(matchInfo.BattlePlayStyle);
    stream.WriteUInt8(static_cast<int32_t>(count));
    for (std::size_t i = 0; i < matchInfo.Players.size(); ++i) {
        const MatchInfoData::Player& p = matchInfo.Players[i];
        const std::string at = fmt::format("Players[{}].", i);
        CheckMatchFits(at + "CorpsBadge", p.CorpsBadge, 0xFFFF);
        CheckMatchFits(at + "FactionLevel", p.FactionLevel, 255);
        CheckMatchFits(at + "SkillScore", p.SkillScore, 0xFFFF);
        // The deck is dereferenced at the end of this pass, so a null one has to stop here. The
        // bytes written so far are dropped with the local vector.
        if (!p.DeckData)
            throw OstrelLib::ArgumentError(fmt::format("match information: {}DeckData is missing", at));
        stream.WriteString(p.AccountId);
        stream.WriteString(p.UserName);
        stream.WriteBool(p.HaveTorkaPass);
        stream.WriteString(p.CorpsId);
        stream.WriteString(p.CorpsName);
        stream.WriteUInt16(static_cast<uint16_t>(p.CorpsBadge));
        stream.WriteUInt8(p.FactionLevel);
        stream.WriteUInt16(static_cast<uint16_t>(p.SkillScore));
        LBufferStreamExt::WriteSkinList(stream, p.SkinList);
        stream.WriteRawBytes(DeckDataSerializer::Write(datasheet, *p.DeckData));
    }
    stream.WriteString(matchInfo.Setting);
    // The size was only an estimate; the stream's position is the real length, and the unused tail
    // is cut off.
    bytes.resize(static_cast<std::size_t>(stream.Pos()));
    return bytes;
}

}  // namespace Torka
