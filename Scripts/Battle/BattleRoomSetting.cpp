/*
 * Turns a match's setting string into a dictionary and configures a machine from it. Apply builds
 * one shared constant setting, hands it to the renderer, sets the play style itself or through
 * ApplyChallengeSetting, and deals with the map last. The challenge queries and
 * ApplyChallengeSetting go through ChallengeData, so they find nothing when the type is not
 * "challenge", the game data is absent or the id is unknown.
 */
#include "Scripts/Battle/BattleRoomSetting.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Share/IntArrayParser.h"
#include "Scripts/Share/TorkaServices.h"

#include <any>
#include <vector>

namespace Torka {

namespace {

// The game data's record of a set, or NullReferenceError naming what is missing.
template <class Table> const auto& ModeRecord(const Table& table, const std::string& setId, const char* what)
{
    const auto it = table.find(setId);
    // A key that is present but holds a null pointer counts as missing too, so the dereference
    // below is valid.
    if (it == table.end() || !it->second)
        throw OstrelLib::NullReferenceError(std::string("BattleRoomSetting: no ") + what + " set \"" + setId +
                                            "\"");
    return *it->second;
}

}  // namespace

BattleRoomSetting::BattleRoomSetting(std::string_view setting, std::shared_ptr<const TorkaGameData> gameData)
    : mGameData(std::move(gameData))
{
    // Neither the empty type nor a missing one equals any room name, so the Is... tests are all
    // false in both cases.
    if (setting.empty()) {
        mType = std::string();
        return;
    }
    mSettingDic = OstrelLib::LUtil::DeserializeNameValueDic(setting);
    // The type is copied once here; a later Set of "type" changes the dictionary but not the
    // answers of Type and the Is... tests.
    mType = (*this)["type"];
}

std::optional<std::string> BattleRoomSetting::operator[](std::string_view name) const
{
    const auto it = mSettingDic.find(std::string(name));
    if (it == mSettingDic.end())
        return std::nullopt;
    return it->second;
}

void BattleRoomSetting::Set(const std::string& name, std::string value)
{
    mSettingDic[name] = std::move(value);
}

// A missing name reads as empty text, so callers cannot tell it from a name given with an empty
// value.
std::string BattleRoomSetting::Value(std::string_view name) const
{
    return (*this)[name].value_or(std::string());
}

std::shared_ptr<const ChallengeData> BattleRoomSetting::ChallengeData() const
{
    // The type is tested first, so an "id" in a friendly or 2-vs-2 setting is never taken for a
    // challenge.
    if (!IsChallenge() || !mGameData)
        return nullptr;
    const auto it = mGameData->ChallengeData.find(Value("id"));
    return it == mGameData->ChallengeData.end() ? nullptr : it->second;
}

ChallengeMode BattleRoomSetting::ChallengeMode() const
{
    const auto data = ChallengeData();
    // Before "::" the language looks up only types and namespaces, so this names the type and not
    // the method of the same name.
    return data ? data->mode : ChallengeMode::none;
}

std::optional<BattleRoomSetting::ChallengeDeck> BattleRoomSetting::MapToChallengeDeckMode() const
{
    const auto data = ChallengeData();
    if (!data || data->mode != ChallengeMode::deck)
        return std::nullopt;
    ChallengeDeck deck{data, Value("setId"), 0, Value("aiKind")};
    // Example: "abc_x_12" is split at the second '_', giving the set "abc_x" and step 12.
    const auto underscore = deck.SetId.rfind('_');
    if (underscore != std::string::npos) {
        // The view points into deck.SetId, so the number has to be parsed before the resize cuts
        // it off. A suffix that is no number is cut as well: "abc_x" gives the set "abc" and step
        // 0.
        const std::string_view number = std::string_view(deck.SetId).substr(underscore + 1);
        deck.Step = OstrelLib::LNumberParse::ParseInt<int32_t>(number).value_or(0);
        deck.SetId.resize(underscore);
    }
    return deck;
}

std::optional<BattleRoomSetting::ChallengeDefense> BattleRoomSetting::MapToChallengeDefenseMode() const
{
    const auto data = ChallengeData();
    if (!data || data->mode != ChallengeMode::defense)
        return std::nullopt;
    return ChallengeDefense{data, Value("setId")};
}

std::optional<BattleRoomSetting::ChallengeTotalWar> BattleRoomSetting::MapToChallengeTotalWarMode() const
{
    const auto data = ChallengeData();
    if (!data || data->mode != ChallengeMode::totalWar)
        return std::nullopt;
    return ChallengeTotalWar{data, Value("setId"), Value("aiKind")};
}

void BattleRoomSetting::Apply(BattleMachine& machine, std::string_view setting,
                              const std::string& battlePlayStyle)
{
    // Without a room setting the match's style still applies (an empty name keeps the arena's).
    if (setting.empty()) {
        machine.SetPlayStyle(battlePlayStyle);
        return;
    }
    const auto parsed = std::make_shared<const BattleRoomSetting>(setting, machine.GameData());
    // The renderer has the setting before any play style or map event of this call reaches it.
    machine.Renderer()->SetBattleRoomSetting(parsed);
    // For a challenge battlePlayStyle is not used; if its id is unknown, no play style is set here
    // at all.
    if (parsed->IsChallenge()) {
        parsed->ApplyChallengeSetting(machine);
    } else {
        std::string style = battlePlayStyle;
        if (parsed->IsTeamPlay()) {
            const auto& teamPlay = machine.Datasheet().TeamPlayData;
            if (!teamPlay)
                throw OstrelLib::NullReferenceError(
                    "BattleRoomSetting.Apply: the datasheet has no TeamPlayData");
            style = teamPlay->playStyle;
        }
        machine.SetPlayStyle(style);
    }
    // The empty std::any carries no index, unlike the event from ChangeCustomMap. A setting has
    // one type, so a challenge never gets this second map event.
    if (parsed->IsRandomMap())
        machine.Renderer()->OnRenderEvent(BattleRenderer::RenderEvent::CustomMapIndex, std::any());
}

void BattleRoomSetting::ApplyChallengeSetting(BattleMachine& machine) const
{
    const auto data = ChallengeData();
    if (!data)
        return;
    const TorkaGameData& gameData = *mGameData;  // a challenge was found in it
    const std::string setId = Value("setId");
    switch (data->mode) {
    case ChallengeMode::totalWar: {
        // The record is fetched before anything is changed, so a missing set throws with the
        // machine's play style still untouched.
        const auto& mode = ModeRecord(gameData.ChallengeTotalWarModeData, setId, "total-war");
        machine.SetPlayStyle(mode.playStyle);
        ChangeCustomMap(machine, mode.mapIds);
        break;
    }
    case ChallengeMode::deck: {
        // The key is the unsplit "setId": "abc_3" is looked up as it stands, so a step can have
        // its own record.
        const auto& mode = ModeRecord(gameData.ChallengeDeckModeData, setId, "deck");
        machine.SetPlayStyle(mode.playStyle);
        ChangeCustomMap(machine, mode.mapIds);
        break;
    }
    case ChallengeMode::defense: {
        // Player 0 must already be in the machine, because that player's faction selects the
        // sequence rows.
        const BattlePlayer* player = machine.GetPlayer(0);
        if (!player)
            throw OstrelLib::NullReferenceError("BattleRoomSetting: a defence challenge without player 0");
        const Faction faction = player->Faction();
        const auto& mode = ModeRecord(gameData.ChallengeDefenseModeData, setId, "defence");
        machine.SetPlayStyle(mode.playStyle);
        std::vector<std::shared_ptr<BattleSequence>> sequences;
        // Table order is kept, and rows without a sequence are skipped. If nothing matches, the
        // empty list is still passed on.
        for (const auto& row : gameData.ChallengeDefenseSequenceData)
            if (row && row->setId == setId && row->faction == faction && row->sequence)
                sequences.push_back(row->sequence);
        machine.Command().SetBattleSequences(sequences, 0);
        ChangePlayerName(machine, BattleTeam::red, "Challenge.Defense.EnemyName");
        ChangeCustomMap(machine, mode.mapIds);
        break;
    }
    default:
        break;
    }
}

void BattleRoomSetting::ChangeCustomMap(BattleMachine& machine, const std::string& mapIds)
{
    if (mapIds.empty())
        return;
    const std::vector<int32_t> maps = IntArrayParser::ParseCSV(mapIds);
    // An empty list would make the modulo below divide by zero.
    if (maps.empty())
        return;
    // The unsigned casts keep the index in range for negative seeds: -1 becomes 4294967295, which
    // with 4 maps gives index 3, where a signed remainder would give -1. The same seed and list
    // give the same map.
    const auto index = static_cast<uint32_t>(machine.RandSeed()) % static_cast<uint32_t>(maps.size());
    // The std::any holds an int32_t, and a receiver has to cast to exactly that type.
    machine.Renderer()->OnRenderEvent(BattleRenderer::RenderEvent::CustomMapIndex, std::any(maps[index]));
}

void BattleRoomSetting::ChangePlayerName(BattleMachine& machine, BattleTeam team, const std::string& stringId)
{
    std::string text = GetString(stringId);
    if (text.empty())
        return;
    const auto& members = machine.GetPlayTeam(team)->Members();
    if (!members.empty())
        members.front()->SetUserName(std::move(text));
}

}  // namespace Torka
