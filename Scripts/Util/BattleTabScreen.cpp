#include "Scripts/Util/BattleTabScreen.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"
#include "Scripts/Util/LobbyScreen.h"

namespace Torka {

namespace {

// The tab's published keys read back by Values.
constexpr const char* kTabKeys[] = {
    "ArenaNum",         "ArenaName",           "MapIndex",           "HideMapName",
    "IsLeague",         "LeagueLevel",         "CmdrPresetIndex",    "CorpsName",
    "CorpsBadge",       "ServerDownNotified",  "CrossPromotionOpen", "HideEvents",
    "IsShowGoodsEvent", "IsVisibleAttendance", "MedalBoxRewardPoint"};

}  // namespace

void BattleTabScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    if (LobbyUI* lobby = Layer())
        lobby->ChangeTab(LobbyTab::Battle);
    if (Tab() == nullptr)
        throw ScreenError("battle-tab: the lobby has no battle tab");
}

BattleUI* BattleTabScreen::Tab() const
{
    const LobbyUI* lobby = Layer();
    return lobby != nullptr ? lobby->GetTab<BattleUI>() : nullptr;
}

bool BattleTabScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    if (action != "start" && action != "menu" && action != "cancel")
        return LobbyScreen::Do(action, arg);
    BattleUI* tab = Tab();
    if (tab == nullptr)
        throw ScreenError("--do " + action + ": the lobby has closed");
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
        for (const char* key : kTabKeys)
            if (const auto found = node->Data()->GetItems().find(key);
                found != node->Data()->GetItems().end())
                keys[key] = LobbyScreen::ValueJson(found->second);
        values["BattleTab"] = std::move(keys);
    }
    values["MenuStatus"] = std::string(OstrelLib::LEnum<EMenuStatus>::ToString(tab->MenuStatus()));
    return values;
}

}  // namespace Torka
