/*
 * Supplies the Torka-pass variant of the shop's pass panel by handing the base class the names to
 * publish under, two numbers from the game data and a test for whether the faction holds the pass.
 */
#include "Scripts/UI/Shop/ShopTorkaPassPanel.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Shop/TorkaPassPopupUI.h"

namespace Torka {

namespace {
// Null while the game data or its pass row is missing; the constructor then passes 0 for both
// numbers.
const TorkaPassData* TorkaPassRow()
{
    const auto& data = GetGameData();
    return data != nullptr ? data->TorkaPassData.get() : nullptr;
}
}  // namespace

ShopTorkaPassPanel::ShopTorkaPassPanel(ShopUI& shopUI, Nimbra::NimbraDatayard* shopDatayard)
    : ShopPassPanel(shopUI, shopDatayard,
                    {NodeName, "ShowTorkaPassPopupButton", "TorkaPassDuration", "TorkaPassValueLabel",
                     "ShowTorkaPassPanel"},
                    TorkaPassRow() != nullptr ? TorkaPassRow()->durationDays : 0,
                    TorkaPassRow() != nullptr ? TorkaPassRow()->torkaPassValue : 0,
                    [](const AccountFaction& faction) { return faction.HaveTorkaPass(); })
{
}

void ShopTorkaPassPanel::OnShowTorkaPassPopupButton()
{
    // A null manager from BeginOpen ends the press with no popup.
    if (OstrelLib::Engine::LUILayerManager* manager = BeginOpen())
        if (auto* popup = manager->AddLayer<TorkaPassPopupUI>(TorkaPassPopupUI::TemplateName))
            popup->Init(Datayard());
}

}  // namespace Torka
