// The numbers every part of the battle agrees on: tick rate, lockstep frame size, command delay, deck
// and skill counts, the field grid, level and name limits and a few fixed-point tuning values.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"

#include <cstdint>
#include <string_view>

namespace Torka {

struct Const
{
    static constexpr int32_t BMCompatVersion = 45;  // replays of another version are not played
    static constexpr int32_t ChallengeDefenseModeTotalStage = 5;
    static constexpr int32_t ShareCoolTimeForBattleHistory = 60;
    static constexpr int32_t DayOfWeekCount = 7;
    static constexpr int32_t TickPerSecond = 10;
    static constexpr int32_t TickPerFrame = 5;    // frame F covers ticks 5F to 5F + 4
    static constexpr int32_t TimePerFrame = 500;  // milliseconds
    static constexpr int32_t CommandDelayTick = 10;
    static constexpr int32_t DeckPresetCount = 3;
    static constexpr int32_t CostPredictTick = 9;
    static constexpr int32_t ActiveCards = 4;  // deck positions 0 to 3 are playable, 4 is the next card
    static constexpr int32_t DeckCardCount = 8;
    static constexpr int32_t ActiveSkills = 2;
    static constexpr int32_t PassiveSkills = 4;
    static constexpr int32_t MaxSkillSlotCount = 4;
    static constexpr int32_t ShopItemDisplayCount = 3;
    static constexpr int32_t MaxTowerScore = 3;  // the score of a team that destroyed the opposing main base
    static constexpr int32_t TileX = 26;         // field x runs from -13 to +13
    static constexpr int32_t TileY = 48;         // field y runs from -24 to +24
    static constexpr int32_t TileMargin = 2;
    static constexpr int32_t MaxLevel = 15;
    static constexpr int32_t FixedLevel = 10;
    static constexpr int32_t MinNameLength = 2;
    static constexpr int32_t MaxNameLength = 15;
    static constexpr int32_t MaxCorpsNameLength = 15;
    static constexpr int32_t MaxDeckShareLength = 50;
    static constexpr int32_t MaxCorpsDescLength = 100;
    static constexpr int32_t MaxCorpsChatLength = 256;
    static constexpr int32_t TutorialStartStep = 101;
    static constexpr int32_t BattleRenderSkipModeTick = 50;
    static constexpr int32_t CorpsBoxMaxLevel = 4;
    static constexpr int32_t AcePurchaseDisableSec = 60;

    // The time one tick advances every countdown: 0.1 truncated, raw 6553, 6 raw units short of a tenth,
    // so a countdown of 1.0 s fires on the 11th tick.
    static constexpr OstrelLib::fixfloat TickDeltaTime = OstrelLib::fixfloat::FromFloat(0.1f);
    static constexpr OstrelLib::fixfloat SecondPerTick = TickDeltaTime;  // 300 ticks read as 29.99725 s
    static constexpr OstrelLib::fixfloat TileScale = OstrelLib::fixfloat::FromFloat(0.6666667f);  // raw 43690
    static constexpr OstrelLib::fixfloat UnitMaxRadius = OstrelLib::fixfloat(3);
    static constexpr OstrelLib::fixfloat SpawnOnArriveTickTime =
        OstrelLib::fixfloat::FromFloat(0.2f);  // raw 13107
    static constexpr OstrelLib::fixfloat OneShotSkillCool = OstrelLib::fixfloat(9998);
    static constexpr OstrelLib::fixfloat MultiDeployTargetMargin = OstrelLib::fixfloat(3);

    // Suffixes of unit and card ids that mark variants; a card id containing "_Ace" is an ace card.
    static constexpr std::string_view SuffixCM = "_CM";
    static constexpr std::string_view SuffixGR = "_GR";
    static constexpr std::string_view SuffixStg = "_Stg";
    static constexpr std::string_view SuffixLong = "_Long";
    static constexpr std::string_view SuffixQuick = "_Quick";
    static constexpr std::string_view SuffixSpawn = "_Spawn";
    static constexpr std::string_view SuffixAce = "_Ace";
    static constexpr std::string_view SuffixCM_Ace = "_CM_Ace";
    static constexpr std::string_view SuffixGR_Ace = "_GR_Ace";
    static constexpr std::string_view SuffixStg_Ace = "_Stg_Ace";
    static constexpr std::string_view SuffixLong_Ace = "_Long_Ace";
    static constexpr std::string_view SuffixQuick_Ace = "_Quick_Ace";
    static constexpr std::string_view SuffixSpawn_Ace = "_Spawn_Ace";

    // Tags of timer entries, so that entries of one kind can be removed together.
    struct ActionTag
    {
        static constexpr int32_t Spawn = 123;
        static constexpr int32_t Attack = 400;
    };

    // Requests the component type ids of the battle components in a fixed order, so that they get the
    // same ids on every client before any actor exists. Running it again changes nothing.
    static void TouchComponents();
};

}  // namespace Torka
