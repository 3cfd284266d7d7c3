/*
 * Shows the crate result layer over the lobby for a crate built in code, so the screen needs no
 * crate to be opened first. Open fills in the crate, adds the layer at the depth named by
 * RewardBoxEnvironment and hands it the lobby's node and the crate. Values later finds the layer
 * again through the manager and reads its node.
 */
#include "Scripts/Util/CrateResultScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Reward/RewardBoxEnvironment.h"
#include "Scripts/UI/Reward/RewardBoxResultUI.h"

#include <memory>

namespace Torka {

RewardBoxResultUI* CrateResultScreen::Result() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<RewardBoxResultUI>() : nullptr;
}

void CrateResultScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    LobbyUI* lobby = Layer();
    if (manager == nullptr || lobby == nullptr)
        throw ScreenError("crate-result: the lobby did not open");
    // The values are constants, so each run shows the same crate. It is filled in completely
    // before Init receives it, and this function's own reference ends when Open returns.
    auto crate = std::make_shared<RewardBoxTakeResult>();
    crate->UniqueId = 1;
    crate->Faction = Faction::US;
    crate->Key = "arena_1_rare";
    crate->Gold = 150;
    crate->Gem = 20;
    crate->CorpsMedal = 4;
    crate->SkinId = 1;
    crate->Cards = {{"US_Rifleman", 6}, {"US_Gunner", 3}, {"US_Jeep", 2}, {"US_Howitzer", 1}};
    manager->AddLayer<RewardBoxResultUI>(RewardBoxEnvironment::ResultUIDepth, "")
        ->Init(lobby->Datayard(), crate, nullptr);
}

boost::json::object CrateResultScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const RewardBoxResultUI* result = Result();
    const Nimbra::NimbraDatayard* node = result != nullptr ? result->Datayard() : nullptr;
    // Null stands both for a layer that is gone and for one that has no node.
    values["RewardBoxResult"] =
        node != nullptr ? boost::json::value(NodeValues(node)) : boost::json::value(nullptr);
    return values;
}

}  // namespace Torka
