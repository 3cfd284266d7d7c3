/*
 * Starts the lobby on its Deck tab, opens one detail layer over it and dumps what that layer
 * shows. The screens that take an id check it against the battle tables before the base Open, so a
 * wrong id fails before the lobby starts. The layer is then opened through the deck tab or its own
 * static Open, and a failure is thrown as ScreenError. DetailLayer looks the layer up in the layer
 * manager on each call, so no screen holds a pointer that outlives it. The base Values reads
 * "Detail" through that virtual, and some screens add keys of their own to the result.
 */
#include "Scripts/Util/DetailScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/Deck/DeckLendLeaseManager.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/Deck/SkinInfoUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoSkillUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/DetailInfo/StatView.h"
#include "Scripts/UI/DetailInfo/UpgradeUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"

namespace Torka {

namespace {

// Each view's "StatName" and "StatValue", in order.
boost::json::array StatRows(const std::vector<StatView*>& views)
{
    // A view whose owner has no NimbraDatayard is left out, so the array can be shorter than the
    // list and its indices need not match it. The views themselves must not be null.
    boost::json::array stats;
    for (const StatView* view : views)
        if (const auto* node = view->Owner().GetComponent<Nimbra::NimbraDatayard>())
            stats.emplace_back(
                boost::json::object{{"StatName", LobbyScreen::ValueJson(node->Get("StatName"))},
                                    {"StatValue", LobbyScreen::ValueJson(node->Get("StatValue"))}});
    return stats;
}

// Throws instead of returning null, so callers use the tables without a test. The reference points
// into the shared game data and is good only while that data holds the same sheet.
const BattleDatasheet& Sheet()
{
    const auto& data = GameData();
    if (data == nullptr || data->BattleDatasheet == nullptr)
        throw ScreenError("the client holds no battle tables");
    return *data->BattleDatasheet;
}

// The record of the access kind, built as the screen of that kind builds it from the lobby's state.
DetailInfoUnitUIParam* Build(DetailInfoUnitUIParam& param, const DeckUI& deck, const LobbyUI& lobby)
{
    const bool used = deck.IsCardUsedInDeck(param.CardId);
    const std::optional<std::string> category = lobby.CurrentCategory();
    using A = DetailInfoUnitUIAccess;
    switch (param.Access) {
    case A::DeckContext: {
        // As the card menu of the deck tab: the deck's Ace card in the first slot is its active Ace.
        const auto tile = deck.AllCards().find(param.CardId);
        // Both conditions count: an Ace card at deck index 2 sets ace but is still passed on as
        // not active, and a plain card at index 0 is not active either.
        const bool ace = tile != deck.AllCards().end() && tile->second != nullptr && tile->second->IsAce();
        return param.InitDeckContext(used, ace && deck.GetIndexOfActiveCard(param.CardId) == 0);
    }
    case A::DeckUnavailable:
        return param.InitDeckUnavailable(used);
    case A::DeckLendLeaseManager:
        return param.InitDeckLendLeaseManager();
    case A::DeckSkin:
        return param.InitDeckSkin(used);
    case A::CmdrPanel:
        return param.InitCmdrPanel(false, false, category, 0, false);
    case A::Ace:
        return param.InitAce();
    case A::Arena:
        return param.InitArena();
    case A::LendLease:
        // The level handed over is the one worked out from the card's id and the level already in
        // param, not the raw --level.
        return param.InitLendLease(
            DeckLendLeaseManager::GetLendLeaseAdjustLevel(param.CardId, param.CardLevel));
    case A::DetailBattleHistory:
        return param.InitDetailBattleHistory(false, category);
    case A::DetailBattleHistory2v2:
        return param.InitDetailBattleHistory2v2(category);
    case A::FeaturedReplayItem:
        return param.InitFeaturedReplayItem(false, false, category);
    case A::ChallengeTroop:
        return param.InitChallengeTroop(category);
    case A::ChatDeckShare:
        return param.InitChatDeckShare();
    }
    // Reached only by a value that matches no case. The switch has no default label, so a compiler
    // that checks enum switches can point out a kind added later.
    return nullptr;
}

}  // namespace

boost::json::object DetailScreenBase::Values() const
{
    boost::json::object values = DeckScreen::Values();
    const OstrelLib::Engine::LUILayerBase* layer = DetailLayer();
    const auto* node = layer != nullptr ? layer->Owner().GetComponent<Nimbra::NimbraDatayard>() : nullptr;
    // The key is written in both cases: null stands for no open layer as well as for a layer whose
    // owner has no NimbraDatayard.
    values["Detail"] =
        node != nullptr ? boost::json::value(LobbyScreen::NodeValues(node)) : boost::json::value(nullptr);
    return values;
}

UnitDetailScreen::UnitDetailScreen(const ScreenArgs& args)
    : DetailScreenBase(args), mCardId(args.Card), mAccess(args.Access), mLevel(args.Level)
{
}

std::string UnitDetailOptionError(const std::string& access, std::optional<int32_t> level)
{
    // An empty access means the option was not given and passes; Open then takes DeckContext.
    if (!access.empty() && !OstrelLib::LEnum<DetailInfoUnitUIAccess>::FromName(access)) {
        std::string kinds;
        // The error lists the names from the enum's own table, so it follows the enum. The
        // separator goes before each name but the first.
        for (const auto& entry : OstrelLib::LEnum<DetailInfoUnitUIAccess>::Entries())
            kinds += (kinds.empty() ? "" : ", ") + std::string(entry.name);
        return "--access " + access + ": not an access kind of the unit detail (" + kinds + ")";
    }
    // A level that was not given passes. Both ends are allowed, so 0 is refused while 1 and
    // Const::MaxLevel are accepted.
    if (level && (*level < 1 || *level > Const::MaxLevel))
        return "--level " + std::to_string(*level) + ": a card level is 1 to " +
               std::to_string(Const::MaxLevel);
    return {};
}

void UnitDetailScreen::Open(ScreenRunner& runner)
{
    // The card is named before the lobby opens.
    const BattleDatasheet& sheet = Sheet();
    if (mCardId.empty())
        throw ScreenError("unit-detail: give the card with --card ID");
    // The tables and the account's level are looked up by the id without its four-character "_Ace"
    // ending, so "X_Ace" is checked as "X". The detail itself still gets mCardId in full.
    std::string baseId = mCardId;
    if (baseId.ends_with("_Ace"))
        baseId.resize(baseId.size() - 4);
    if (!sheet.CardData.contains(baseId))
        throw ScreenError("--card " + mCardId + ": the battle tables have no card of that id");
    // Must stay ahead of the parse below, which dereferences its result and so counts on unknown
    // names having been refused here.
    if (const std::string error = UnitDetailOptionError(mAccess, mLevel); !error.empty())
        throw ScreenError(error);
    const DetailInfoUnitUIAccess access = mAccess.empty()
                                              ? DetailInfoUnitUIAccess::DeckContext
                                              : *OstrelLib::LEnum<DetailInfoUnitUIAccess>::TryParse(mAccess);
    DetailScreenBase::Open(runner);
    const LobbyUI* lobby = LobbyScreen::Layer();
    const DeckUI* deck = lobby != nullptr ? lobby->GetTab<DeckUI>() : nullptr;
    if (deck == nullptr)
        throw ScreenError("unit-detail: the lobby has no deck tab");
    // The argument of value_or is evaluated even when --level was given, so the card's record is
    // built either way.
    const int32_t level = mLevel.value_or(CardItemData(baseId).CardLevel());
    DetailInfoUnitUIParam param(access, mCardId, level);
    if (DetailInfoUnitUI::Open(Build(param, *deck, *lobby)) == nullptr)
        throw ScreenError("unit-detail: the unit detail did not open");
}

// Not virtual, unlike DetailLayer: called on an UpgradeScreen it still finds the unit detail, not
// the upgrade show.
DetailInfoUnitUI* UnitDetailScreen::Layer() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<DetailInfoUnitUI>() : nullptr;
}

const OstrelLib::Engine::LUILayerBase* UnitDetailScreen::DetailLayer() const
{
    return Layer();
}

boost::json::object UnitDetailScreen::Values() const
{
    boost::json::object values = DetailScreenBase::Values();
    const DetailInfoUnitUI* layer = Layer();
    // With the detail closed "Stats" is an empty array, not null, so a reader of the dump can loop
    // over it without a test.
    values["Stats"] = layer != nullptr ? StatRows(layer->StatViews()) : boost::json::array();
    return values;
}

void UpgradeScreen::Open(ScreenRunner& runner)
{
    UnitDetailScreen::Open(runner);
    // Layer is used here because DetailLayer means the upgrade show in this class, and that is not
    // open yet.
    DetailInfoUnitUI* detail = Layer();
    if (detail == nullptr)
        throw ScreenError("upgrade: the unit detail did not open");
    // As the player confirms it: the detail's own checks of cards, faction level and gold come first.
    detail->OnUpgradeButton();
    // The button call reports nothing back, so a refusal is seen only by the show's absence. This
    // needs the show's layer to exist by the time OnUpgradeButton returns.
    if (DetailLayer() == nullptr)
        throw ScreenError("upgrade: the card cannot be upgraded now (too few cards or too little gold, or at "
                          "its top level)");
}

const OstrelLib::Engine::LUILayerBase* UpgradeScreen::DetailLayer() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<UpgradeUI>() : nullptr;
}

boost::json::object UpgradeScreen::Values() const
{
    // Goes past UnitDetailScreen's Values, whose "Stats" come from the unit detail and would only
    // be replaced below. "Detail" is the show's node all the same, since the base asks the
    // overridden DetailLayer.
    boost::json::object values = DetailScreenBase::Values();
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const UpgradeUI* show = manager != nullptr ? manager->GetLayer<UpgradeUI>() : nullptr;
    values["Stats"] = show != nullptr ? StatRows(show->StatViews()) : boost::json::array();
    return values;
}

SkillDetailScreen::SkillDetailScreen(const ScreenArgs& args) : DetailScreenBase(args), mSkillId(args.Skill) {}

void SkillDetailScreen::Open(ScreenRunner& runner)
{
    const BattleDatasheet& sheet = Sheet();
    if (mSkillId.empty())
        throw ScreenError("skill-detail: give the commander skill with --skill ID");
    // The iterator is used again once the lobby is open, so it relies on the tables staying
    // unchanged through the start-up.
    const auto found = sheet.CmdrSkillData.find(mSkillId);
    // An id that is listed with a null record is refused like an unknown one, which lets Init
    // below take the record untested.
    if (found == sheet.CmdrSkillData.end() || found->second == nullptr)
        throw ScreenError("--skill " + mSkillId + ": the battle tables have no commander skill of that id");
    DetailScreenBase::Open(runner);
    const LobbyUI* lobby = LobbyScreen::Layer();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    DetailInfoSkillUI* layer = DetailInfoSkillUI::Open();
    if (layer == nullptr)
        throw ScreenError("skill-detail: the skill detail did not open");
    // Without a lobby layer or faction data the skill is shown for level 0 instead of failing.
    layer->Init(found->second, faction != nullptr ? faction->FactionLevel.Level : 0, {}, false, false, true,
                false);
}

const OstrelLib::Engine::LUILayerBase* SkillDetailScreen::DetailLayer() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<DetailInfoSkillUI>() : nullptr;
}

SkinScreen::SkinScreen(const ScreenArgs& args) : DetailScreenBase(args), mCardId(args.Card) {}

void SkinScreen::Open(ScreenRunner& runner)
{
    const BattleDatasheet& sheet = Sheet();
    if (mCardId.empty())
        throw ScreenError("skins: give the card with --card ID");
    // The id is taken as given: no "_Ace" ending is removed, and the Deck tab is later asked for
    // the same string.
    if (!sheet.CardData.contains(mCardId))
        throw ScreenError("--card " + mCardId + ": the battle tables have no card of that id");
    DetailScreenBase::Open(runner);
    const LobbyUI* lobby = LobbyScreen::Layer();
    DeckUI* deck = lobby != nullptr ? lobby->GetTab<DeckUI>() : nullptr;
    if (deck == nullptr)
        throw ScreenError("skins: the lobby has no deck tab");
    // A second check, possible only now that the tab has its tiles: the tables can know a card
    // that the current commander's tab does not show.
    if (!deck->AllCards().contains(mCardId))
        throw ScreenError("--card " + mCardId + ": the Deck tab shows no card of that id for this commander");
    deck->OnSkinButton(mCardId);
    // The popup is looked up right after the press, since the button call gives no result to test.
    if (DetailLayer() == nullptr)
        throw ScreenError("skins: the skin popup did not open");
}

const OstrelLib::Engine::LUILayerBase* SkinScreen::DetailLayer() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<SkinInfoUI>() : nullptr;
}

boost::json::object SkinScreen::Values() const
{
    boost::json::object values = DetailScreenBase::Values();
    // A dynamic_cast of null yields null, so a closed popup takes the same branch as a layer of
    // another type. "Skins" is then null, which differs from an open popup with an empty
    // "SkinIds".
    const auto* popup = dynamic_cast<const SkinInfoUI*>(DetailLayer());
    if (popup == nullptr) {
        values["Skins"] = nullptr;
        return values;
    }
    boost::json::array ids;
    for (const int32_t id : popup->SkinIds())
        ids.emplace_back(id);
    values["Skins"] =
        boost::json::object{{"SkinIds", std::move(ids)}, {"CurrentSkinId", popup->CurrentSkinId()}};
    return values;
}

void CommandInfoScreen::Open(ScreenRunner& runner)
{
    DetailScreenBase::Open(runner);
    const LobbyUI* lobby = LobbyScreen::Layer();
    DeckUI* deck = lobby != nullptr ? lobby->GetTab<DeckUI>() : nullptr;
    if (deck == nullptr)
        throw ScreenError("command-info: the lobby has no deck tab");
    // No test follows the press: when it opens nothing, DetailLayer returns null and the dump's
    // "Detail" is null.
    deck->OnCommandInfoButton();
}

// The layer above the lobby, when the button opened one.
const OstrelLib::Engine::LUILayerBase* CommandInfoScreen::DetailLayer() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const OstrelLib::Engine::LUILayerBase* top = manager != nullptr ? manager->TopLayerInNormal() : nullptr;
    // The popup is found by its place, not its type. Without the comparison the lobby itself,
    // being on top when no popup is open, would be dumped as the detail.
    return top != nullptr && top != LobbyScreen::Layer() ? top : nullptr;
}

}  // namespace Torka
