/*
 * Turns the place a card was opened from into the flags the unit detail reads. The constructor
 * fills the parts common to every kind from the card id and the current lobby, then one builder
 * overwrites what its kind needs; whatever a builder leaves alone keeps the constructor's value or
 * the default in the struct. A builder checks Access before it writes, so a call for the wrong
 * kind changes nothing and gives null. On success it returns this same record, so the pointer is
 * valid no longer than the caller's object.
 */
#include "Scripts/UI/DetailInfo/DetailInfoUnitUIParam.h"

#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"

#include <utility>

namespace Torka {

namespace {

// Ace open for the lobby's current faction data.
bool AceOpened()
{
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    // Without a lobby the check still runs, on null faction data.
    return BattleUtil::IsAceOpened(lobby != nullptr ? lobby->CurrentFactData().get() : nullptr);
}

}  // namespace

DetailInfoUnitUIParam::DetailInfoUnitUIParam(DetailInfoUnitUIAccess access, std::string cardId,
                                             int32_t cardLevel)
    : CardId(std::move(cardId)), CardLevel(cardLevel), Access(access)
{
    // The suffix goes before the faction lookup below, so the prefix is read from the plain id:
    // "abc_Ace" becomes "abc" with the three Ace flags set. ShowAceFirst is set here without
    // asking AceOpened; builders that take an Ace state set it again with that check.
    if (CardId.ends_with(Const::SuffixAce)) {
        CardId.resize(CardId.size() - Const::SuffixAce.size());
        IsActiveAce = IsAce = ShowAceFirst = true;
    }
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    if (lobby != nullptr)
        Category = lobby->CurrentCategory();
    // The id decides first; the lobby's faction is a fallback, and with no lobby either the
    // faction stays none.
    Faction = BattleUtil::GetFactionPrefix(CardId);
    if (Faction == Torka::Faction::none)
        Faction = lobby != nullptr ? lobby->CurrentFaction() : Torka::Faction::none;
}

DetailInfoUnitUIParam* DetailInfoUnitUIParam::InitDeckContext(bool alreadyUsed, bool isActiveAce)
{
    if (Access != DetailInfoUnitUIAccess::DeckContext)
        return nullptr;
    AlreadyUsed = alreadyUsed;
    IsAce = IsActiveAce = isActiveAce;
    // An active Ace still counts as active while Ace is closed; just the choice of the first tab
    // depends on AceOpened.
    ShowAceFirst = isActiveAce && AceOpened();
    IsShowGauge = IsAffectBySkill = ShowAceMarkButton = true;
    return this;
}

DetailInfoUnitUIParam* DetailInfoUnitUIParam::InitDeckUnavailable(bool alreadyUsed)
{
    if (Access != DetailInfoUnitUIAccess::DeckUnavailable)
        return nullptr;
    AlreadyUsed = alreadyUsed;
    return this;
}

DetailInfoUnitUIParam* DetailInfoUnitUIParam::InitDeckLendLeaseManager()
{
    if (Access != DetailInfoUnitUIAccess::DeckLendLeaseManager)
        return nullptr;
    // Drops the lobby category the constructor took, so no commander category applies to a lent
    // card.
    Category.reset();
    IsShowGauge = false;
    IsAffectBySkill = IsLendleaseUnit = DisableAction = true;
    return this;
}

DetailInfoUnitUIParam* DetailInfoUnitUIParam::InitDeckSkin(bool alreadyUsed)
{
    if (Access != DetailInfoUnitUIAccess::DeckSkin)
        return nullptr;
    AlreadyUsed = alreadyUsed;
    IsAffectBySkill = ShowAceMarkButton = true;
    return this;
}

DetailInfoUnitUIParam* DetailInfoUnitUIParam::InitCmdrPanel(bool isLendLeaseUnit, bool isActiveAce,
                                                            std::optional<std::string> category,
                                                            int32_t adjustLevel, bool showAceMark)
{
    if (Access != DetailInfoUnitUIAccess::CmdrPanel)
        return nullptr;
    // Replaces the lobby's category even when the argument is empty, so the panel's own commander
    // counts and not the one selected in the lobby.
    Category = std::move(category);
    IsShowGauge = false;
    IsAffectBySkill = true;
    // The level counts for a lent card alone: adjustLevel 9 gives 9 when lent and 0, not adjusted,
    // otherwise.
    AdjustLevel = isLendLeaseUnit ? adjustLevel : 0;
    // A lent card keeps IsAce but is not treated as the active Ace. ShowAceFirst below reads the
    // field and not the argument, so it must come after this line: lent with isActiveAce true
    // gives IsAce true, IsActiveAce false and ShowAceFirst false.
    IsActiveAce = isActiveAce && !isLendLeaseUnit;
    IsAce = isActiveAce;
    ShowAceFirst = IsActiveAce && AceOpened();
    ShowAceMarkButton = showAceMark;
    IsLendleaseUnit = DisableAction = isLendLeaseUnit;
    return this;
}

DetailInfoUnitUIParam* DetailInfoUnitUIParam::InitAce()
{
    if (Access != DetailInfoUnitUIAccess::Ace)
        return nullptr;
    IsShowGauge = IsAffectBySkill = ShowAceMarkButton = IsAce = DisableAction = true;
    // Clears what an id with the Ace suffix set in the constructor: the card is shown as an Ace
    // without being the active one.
    IsActiveAce = false;
    ShowAceFirst = AceOpened();
    return this;
}

DetailInfoUnitUIParam* DetailInfoUnitUIParam::InitArena()
{
    if (Access != DetailInfoUnitUIAccess::Arena)
        return nullptr;
    IsSetStartLevel = true;
    IsAce = false;
    return this;
}

DetailInfoUnitUIParam* DetailInfoUnitUIParam::InitLendLease(int32_t adjustLevel)
{
    if (Access != DetailInfoUnitUIAccess::LendLease)
        return nullptr;
    Category.reset();
    IsShowGauge = false;
    IsAffectBySkill = IsLendleaseUnit = DisableAction = true;
    AdjustLevel = adjustLevel;
    return this;
}

DetailInfoUnitUIParam* DetailInfoUnitUIParam::InitDetailBattleHistory(bool isLendLeaseUnit,
                                                                      std::optional<std::string> category)
{
    if (Access != DetailInfoUnitUIAccess::DetailBattleHistory)
        return nullptr;
    Category = std::move(category);
    IsAffectBySkill = true;
    IsLendleaseUnit = DisableAction = isLendLeaseUnit;
    return this;
}

DetailInfoUnitUIParam* DetailInfoUnitUIParam::InitDetailBattleHistory2v2(std::optional<std::string> category)
{
    if (Access != DetailInfoUnitUIAccess::DetailBattleHistory2v2)
        return nullptr;
    Category = std::move(category);
    IsAffectBySkill = true;
    return this;
}

DetailInfoUnitUIParam* DetailInfoUnitUIParam::InitFeaturedReplayItem(bool isLendLeaseUnit, bool isActiveAce,
                                                                     std::optional<std::string> category)
{
    if (Access != DetailInfoUnitUIAccess::FeaturedReplayItem)
        return nullptr;
    Category = std::move(category);
    IsAffectBySkill = true;
    IsActiveAce = isActiveAce;
    ShowAceFirst = isActiveAce && AceOpened();
    IsLendleaseUnit = DisableAction = isLendLeaseUnit;
    return this;
}

DetailInfoUnitUIParam* DetailInfoUnitUIParam::InitChallengeTroop(std::optional<std::string> category)
{
    if (Access != DetailInfoUnitUIAccess::ChallengeTroop)
        return nullptr;
    Category = std::move(category);
    IsAffectBySkill = true;
    return this;
}

DetailInfoUnitUIParam* DetailInfoUnitUIParam::InitChatDeckShare()
{
    if (Access != DetailInfoUnitUIAccess::ChatDeckShare)
        return nullptr;
    // Nothing to add: the constructor's values and the defaults are what this kind shows.
    return this;
}

}  // namespace Torka
