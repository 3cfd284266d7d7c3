// The room setting of a match: '|'-separated name and value pairs ("type", "id", "setId", "aiKind") that
// say what kind of room the battle was made in, and their application to a machine before the battle
// starts: play style, the scripted sequence of a defence challenge, the scripted enemy's name and the
// custom map.
#pragma once

#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Share/TorkaGameData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Torka {

class BattleMachine;

class BattleRoomSetting
{
public:
    struct ChallengeDeck
    {
        std::shared_ptr<const Torka::ChallengeData> Data;
        std::string SetId;
        int32_t Step = 0;
        std::string AIKind;
    };
    struct ChallengeDefense
    {
        std::shared_ptr<const Torka::ChallengeData> Data;
        std::string SetId;
    };
    struct ChallengeTotalWar
    {
        std::shared_ptr<const Torka::ChallengeData> Data;
        std::string SetId;
        std::string AIKind;
    };

    // An empty setting gives no pairs and the empty type; otherwise the parsed pairs (a later name wins,
    // a trailing name without value is dropped) and the value of "type", none when it has none. The
    // challenge and its mode's sets are looked up in gameData; without it no challenge is known.
    explicit BattleRoomSetting(std::string_view setting,
                               std::shared_ptr<const TorkaGameData> gameData = nullptr);

    // The value of a name, or none.
    std::optional<std::string> operator[](std::string_view name) const;
    void Set(const std::string& name, std::string value);

    const std::optional<std::string>& Type() const { return mType; }
    bool IsFriendlyBattle() const { return mType == "friendlyBattle"; }
    bool IsChallenge() const { return mType == "challenge"; }
    bool IsTeamPlay() const { return mType == "2vs2"; }
    bool IsRandomMap() const { return IsFriendlyBattle() || IsTeamPlay(); }

    const std::shared_ptr<const TorkaGameData>& GameData() const { return mGameData; }
    // The game data's challenge named by "id" for a challenge setting; none otherwise or when absent.
    std::shared_ptr<const Torka::ChallengeData> ChallengeData() const;
    Torka::ChallengeMode ChallengeMode() const;
    // For a deck challenge: "setId" split at its last '_' into the set and the step number (0 without a
    // '_' or a number after it), and "aiKind". None for any other setting.
    std::optional<ChallengeDeck> MapToChallengeDeckMode() const;
    std::optional<ChallengeDefense> MapToChallengeDefenseMode() const;
    std::optional<ChallengeTotalWar> MapToChallengeTotalWarMode() const;

    // Applies a match's setting string: for an empty one only the style battlePlayStyle (an empty name
    // keeps the arena's); else the renderer gets the setting, parsed against the machine's game data; a
    // challenge applies its mode, any other setting the style (the team-play style for "2vs2", else
    // battlePlayStyle); friendly and 2-vs-2 rooms ask the renderer for a random map.
    static void Apply(BattleMachine& machine, std::string_view setting, const std::string& battlePlayStyle);
    // The play style, sequence, enemy name and map of the challenge's mode, from the setting's game data.
    // NullReferenceError when the game data lacks the mode's set.
    void ApplyChallengeSetting(BattleMachine& machine) const;
    // Picks entry (seed as unsigned) mod count of a comma-separated map list and tells the renderer; nothing
    // for an empty text or list. Draws nothing from the battle's generator.
    static void ChangeCustomMap(BattleMachine& machine, const std::string& mapIds);
    // The team's first player takes the localised text of stringId as user name, unless that is empty.
    static void ChangePlayerName(BattleMachine& machine, BattleTeam team, const std::string& stringId);

    static std::string MakeTeamPlay() { return "type|2vs2"; }
    static std::string MakeChallengeDozadiRid(const std::string& challengeId)
    {
        return "type|challenge|id|" + challengeId;
    }

    const OstrelLib::LUtil::NameValueDic& SettingDic() const { return mSettingDic; }

private:
    std::string Value(std::string_view name) const;

    OstrelLib::LUtil::NameValueDic mSettingDic;
    std::optional<std::string> mType;
    std::shared_ptr<const TorkaGameData> mGameData;
};

}  // namespace Torka
