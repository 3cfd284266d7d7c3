// The main battle HUD installed in a stepped host world over the built-in assets, and battles started
// with a renderer seen by their first player.
#pragma once

#include "Battle/ProjectFiles.h"
#include "Tests/Battle/BattleTestFixture.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Host/AssetStore.h"
#include "Host/Lighting.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/BattleRender/BattleSceneView.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Nimbra/NimbraComponents.h"
#include "Scripts/UI/Tutorial/Tutorial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Torka::Test {

// Eight scout cards "C_Hand1" to "C_Hand8" costing 1 to 8, added to the sheet, in cost order.
inline std::vector<std::shared_ptr<CardData>> AddHandCards(BattleDatasheet& sheet)
{
    std::vector<std::shared_ptr<CardData>> cards;
    for (int32_t cost = 1; cost <= 8; ++cost) {
        auto data = std::make_shared<CardData>();
        data->id = "C_Hand" + std::to_string(cost);
        data->unit = "US_Scout";
        data->mpCost = cost;
        sheet.CardData[data->id] = data;
        cards.push_back(data);
    }
    return cards;
}

class HudUITest : public ::testing::Test
{
public:
    Host::ManualClock clock;
    Host::World world{clock};
    std::unique_ptr<BattleSceneView> view;
    std::shared_ptr<BattleDatasheet> sheet = MakeDatasheet();

    HudUITest()
    {
        OstrelLib::Engine::LAssetBundle::ClearBundles();
        Host::ShaderGlobals::Clear();
        Host::AssetStore::SetBuiltInRoot(kDataDir / "Assets");
        Nimbra::RegisterTemplateComponents();
        view = std::make_unique<BattleSceneView>(world);
        hud = &HudUI::Install();
    }
    ~HudUITest() override
    {
        HudContext::SetHooks({});
        ScreenHooks::Reset();
        SetTutorial(nullptr);
        SetHud(nullptr);
    }
    // A machine of the match with a renderer seen by its first player, through its battle's start.
    struct Battle
    {
        std::unique_ptr<BattleMachine> bm;
        std::unique_ptr<ClientBattleRenderer> renderer;
    };
    Battle Start(MatchInfoData match)
    {
        Battle b;
        b.bm = std::make_unique<BattleMachine>(sheet);
        b.bm->SetMatchInfo(std::move(match));
        b.renderer = std::make_unique<ClientBattleRenderer>(b.bm.get());
        b.renderer->SetPlayer(b.bm->GetPlayer(0));
        b.renderer->OnBattleStart();
        b.renderer->OnPlayerInitialized();
        return b;
    }

    HudUI* hud = nullptr;
};

}  // namespace Torka::Test
