/*
 * Drives the lobby's battle tab from the command line: it opens the tab, turns actions into calls
 * of the tab's button handlers and dumps what the tab and its crates publish. While it is open,
 * two subscriptions tell the runner about crate requests as they are sent and about take results
 * as they are queued; the destructor ends both. Do and Values find the tab again through Tab(),
 * which gives null once the lobby has closed: Do then throws, while Values returns just the
 * lobby's part.
 */
#include "Scripts/Util/BattleTabScreen.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LJson.h"
#include "Host/SceneObject.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardPanel.h"
#include "Scripts/Util/LobbyScreen.h"

#include <fmt/format.h>

#include <charconv>

namespace Torka {

namespace {

// The tab's published keys read back by Values.
constexpr const char* kBattleTabKeys[] = {
    "ArenaNum",         "ArenaName",           "MapIndex",           "HideMapName",
    "IsLeague",         "LeagueLevel",         "CmdrPresetIndex",    "CorpsName",
    "CorpsBadge",       "ServerDownNotified",  "CrossPromotionOpen", "HideEvents",
    "IsShowGoodsEvent", "IsVisibleAttendance", "MedalBoxRewardPoint"};

std::string FactionText(Faction faction)
{
    return std::string(OstrelLib::LEnum<Faction>::ToString(faction));
}

std::string CrateRequest(const std::string& path, const std::any& request)
{
    // The path picks which record type is looked for, and a request that does not hold that type
    // falls through to the empty text at the end. Doubled braces are fmt's escape for a literal
    // brace, so box 2 without gems ends in "BoxIndex":2,"UseGem":false}.
    if (const auto* take =
            path == "TakeVictoryReward" ? ServerComm::SentRecord<C_TakeVictoryReward>(request) : nullptr)
        return fmt::format(R"({{"Faction":"{}","BoxIndex":{},"UseGem":{}}})", FactionText(take->Faction),
                           take->BoxIndex, take->UseGem);
    if (const auto* key = path == "TakeVictoryRewardCommanderPass"
                              ? ServerComm::SentRecord<C_TakeVictoryRewardCommanderPass>(request)
                              : nullptr)
        return fmt::format(R"({{"Faction":"{}","BoxIndex":{}}})", FactionText(key->Faction), key->BoxIndex);
    if (const auto* free =
            path == "TakeFreeBoxReward" ? ServerComm::SentRecord<C_TakeFreeReward>(request) : nullptr)
        return fmt::format(R"({{"Faction":"{}"}})", FactionText(free->Faction));
    if (const auto* medal =
            path == "TakeMedalBoxReward" ? ServerComm::SentRecord<C_TakeMedalReward>(request) : nullptr)
        return fmt::format(R"({{"Faction":"{}"}})", FactionText(medal->Faction));
    if (const auto* confirm =
            path == "ConfirmReward" ? ServerComm::SentRecord<C_ConfirmReward>(request) : nullptr)
        return fmt::format(R"({{"RewardUniqueId":{}}})", confirm->RewardUniqueId);
    // Empty means that this is not a crate request, and the sending handler then prints nothing.
    return {};
}

// The crate model of the tag below the object: its asset and status ("" for a cleared model).
boost::json::object ModelValues(Host::SceneObject& object, const char* tag)
{
    boost::json::object values;
    // Without a model under the tag the object stays empty, which differs from a cleared model:
    // that one has both keys with empty texts.
    if (const auto* model = Nimbra::NimbraTagFindExt::FindNimbraTag<RewardBoxUI>(object, tag)) {
        values["BoxAsset"] = model->BoxAsset();
        values["OpenStatus"] = model->OpenStatus();
    }
    return values;
}

}  // namespace

BattleTabScreen::~BattleTabScreen()
{
    // Both events are shared and go on after this screen, and their handlers hold a pointer to the
    // runner, so they must not stay subscribed.
    ServerComm::OnSending().Remove(mSendingToken);
    RewardPanel::OnTakeResultQueued().Remove(mQueuedToken);
}

void BattleTabScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    if (LobbyUI* lobby = Layer())
        lobby->ChangeTab(LobbyTab::Battle);
    // Checked before subscribing, so a lobby without the tab fails with no handler added.
    if (Tab() == nullptr)
        throw ScreenError("battle-tab: the lobby has no battle tab");
    // The handlers capture the runner and not this screen, so the runner has to live until the
    // destructor removes them.
    const ScreenRunner* told = &runner;
    mSendingToken = ServerComm::OnSending().Add([told](const std::string& path, const std::any& request) {
        if (const std::string json = CrateRequest(path, request); !json.empty())
            told->Tell("send " + path + " " + json);
    });
    mQueuedToken = RewardPanel::OnTakeResultQueued().Add([told](const RewardBoxTakeResult& result) {
        told->Tell("queued take result " + OstrelLib::LJson::ToJson(result));
    });
}

BattleUI* BattleTabScreen::Tab() const
{
    const LobbyUI* lobby = Layer();
    // Looked up on each call and not stored, because the lobby can close between two actions.
    return lobby != nullptr ? lobby->GetTab<BattleUI>() : nullptr;
}

bool BattleTabScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    const bool crate =
        action == "OnClickVictoryReward" || action == "OnClickFreeReward" || action == "OnClickMedalReward";
    // Actions not known here go on to the lobby screen, which decides whether they are valid.
    if (action != "start" && action != "menu" && action != "cancel" && !crate)
        return LobbyScreen::Do(action, arg);
    BattleUI* tab = Tab();
    // The action is known but its tab is gone, so this is an error and is not handed to the lobby.
    if (tab == nullptr)
        throw ScreenError("--do " + action + ": the lobby has closed");
    if (crate) {
        RewardPanel* panel = tab->GetRewardPanel();
        if (panel == nullptr)
            throw ScreenError("--do " + action + ": the battle tab has no crate area");
        if (action == "OnClickFreeReward")
            panel->GetFreeBoxPanel()->OnClickFreeReward();
        else if (action == "OnClickMedalReward")
            panel->GetMedalBoxPanel()->OnClickMedalReward();
        else {
            int32_t index = -1;
            const std::string given = arg.value_or("");
            // The whole argument must be a number: "2" picks slot 2, while a missing argument, ""
            // or "2a" is refused.
            const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), index);
            if (given.empty() || error != std::errc() || end != given.data() + given.size())
                throw ScreenError("--do " + action + "=" + given + ": give the slot index, 0 to 3");
            panel->OnClickVictoryRewardButton(index);
        }
        return true;
    }
    // The check at the top let through just three actions besides the crate ones, so the last
    // branch is "cancel".
    if (action == "start")
        tab->OnStartBattleButton();
    else if (action == "menu")
        tab->OnShowMenuButton();
    else
        tab->OnCancelMatchingButton();
    return true;
}

boost::json::object BattleTabScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const BattleUI* tab = Tab();
    if (tab == nullptr)
        return values;
    if (const Nimbra::NimbraDatayard* node = tab->Datayard()) {
        boost::json::object keys;
        // Keys the tab has not published are left out, not given as null.
        for (const char* key : kBattleTabKeys)
            if (const auto found = node->Data()->GetItems().find(key);
                found != node->Data()->GetItems().end())
                keys[key] = LobbyScreen::ValueJson(found->second);
        values["BattleTab"] = std::move(keys);
    }
    values["MenuStatus"] = std::string(OstrelLib::LEnum<EMenuStatus>::ToString(tab->MenuStatus()));
    values["RewardBox"] = RewardBoxValues();
    return values;
}

boost::json::object BattleTabScreen::RewardBoxValues() const
{
    const BattleUI* tab = Tab();
    const RewardPanel* panel = tab != nullptr ? tab->GetRewardPanel() : nullptr;
    // No tab or no crate area gives an empty object, so "RewardBox" is present whenever the tab
    // is.
    if (panel == nullptr)
        return {};
    boost::json::object values = LobbyScreen::NodeValues(panel->Datayard());
    for (int32_t i = 0; i < RewardPanel::kSlotCount; ++i) {
        const Nimbra::NimbraDatayard* slot = panel->ItemDatayard(i);
        boost::json::object slotValues = LobbyScreen::NodeValues(slot);
        // The model is searched below the slot's own object, because the same tag is used for
        // every slot.
        if (slot != nullptr)
            slotValues["Model"] = ModelValues(slot->Owner(), "RewardBoxUI");
        // Names count from 1 while slots count from 0: the crate that OnClickVictoryReward=0
        // clicks is shown as "Reward_1".
        values["Reward_" + std::to_string(i + 1)] = std::move(slotValues);
    }
    // These crates have tags of their own, so they are searched from the panel's object and need
    // no slot.
    for (const char* tag : {"FreeRewardBoxUI1", "FreeRewardBoxUI2", "MedalRewardBoxUI"})
        values[tag] = ModelValues(panel->Owner(), tag);
    return values;
}

}  // namespace Torka
