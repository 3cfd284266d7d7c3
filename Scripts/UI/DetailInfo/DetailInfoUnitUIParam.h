// How a screen opens the unit detail: the access kind says from where, and the record built for it says
// what the layer shows (level gauge, Ace tab, skill effects, start level) and allows (use, upgrade,
// skins, Ace choice). A caller constructs the record with its kind and calls the builder of that kind;
// a builder called on a record of another kind returns null.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Torka {

// Where the unit detail was opened from (the values are shared by all screens).
// clang-format off
#define TORKA_DETAIL_INFO_UNIT_ACCESS_LIST(X) X(DeckContext, 0) X(DeckUnavailable, 1) \
    X(DeckLendLeaseManager, 2) X(DeckSkin, 3) X(CmdrPanel, 4) X(Ace, 5) X(Arena, 6) X(LendLease, 7) \
    X(DetailBattleHistory, 8) X(DetailBattleHistory2v2, 9) X(FeaturedReplayItem, 10) X(ChallengeTroop, 11) \
    X(ChatDeckShare, 12)
OSTREL_ENUM(DetailInfoUnitUIAccess, int32_t, TORKA_DETAIL_INFO_UNIT_ACCESS_LIST)
// clang-format on

struct DetailInfoUnitUIParam
{
    // Card id without the Ace suffix.
    std::string CardId;
    int32_t CardLevel = 0;
    DetailInfoUnitUIAccess Access = DetailInfoUnitUIAccess::DeckContext;
    Torka::Faction Faction = Torka::Faction::none;
    // Commander category whose basic skill and card changes apply; none = no category.
    std::optional<std::string> Category;
    bool AlreadyUsed = true;
    bool IsSetStartLevel = false;
    bool IsShowGauge = false;
    bool IsAffectBySkill = false;
    bool ShowAceMarkButton = false;
    bool IsActiveAce = false;
    bool IsAce = false;
    bool ShowAceFirst = false;
    bool IsLendleaseUnit = false;
    // Level of a lent card; 0 = not adjusted.
    int32_t AdjustLevel = 0;
    bool DisableAction = false;

    // An id ending in "_Ace" loses the suffix and sets IsActiveAce, IsAce and ShowAceFirst. Category is
    // the lobby's current category; Faction the one of the id's prefix, or the lobby's current faction
    // for an id of a shared unit faction.
    DetailInfoUnitUIParam(DetailInfoUnitUIAccess access, std::string cardId, int32_t cardLevel);

    // Each returns this record, or null when its Access is not the builder's kind.
    DetailInfoUnitUIParam* InitDeckContext(bool alreadyUsed, bool isActiveAce);
    DetailInfoUnitUIParam* InitDeckUnavailable(bool alreadyUsed);
    DetailInfoUnitUIParam* InitDeckLendLeaseManager();
    DetailInfoUnitUIParam* InitDeckSkin(bool alreadyUsed);
    DetailInfoUnitUIParam* InitCmdrPanel(bool isLendLeaseUnit, bool isActiveAce,
                                         std::optional<std::string> category, int32_t adjustLevel,
                                         bool showAceMark);
    DetailInfoUnitUIParam* InitAce();
    DetailInfoUnitUIParam* InitArena();
    DetailInfoUnitUIParam* InitLendLease(int32_t adjustLevel);
    DetailInfoUnitUIParam* InitDetailBattleHistory(bool isLendLeaseUnit, std::optional<std::string> category);
    DetailInfoUnitUIParam* InitDetailBattleHistory2v2(std::optional<std::string> category);
    DetailInfoUnitUIParam* InitFeaturedReplayItem(bool isLendLeaseUnit, bool isActiveAce,
                                                  std::optional<std::string> category);
    DetailInfoUnitUIParam* InitChallengeTroop(std::optional<std::string> category);
    DetailInfoUnitUIParam* InitChatDeckShare();
};

}  // namespace Torka
