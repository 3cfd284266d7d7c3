/*
 * Supplies the shared pass panel with the commander pass's keys, game data values and ownership
 * test, and opens its popup on a click.
 */
#include "Scripts/UI/Shop/ShopCommanderPassPanel.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Shop/CommanderPassPopupUI.h"

namespace Torka {

namespace {
// Null while the game data or its pass row is absent, so callers must check it.
const CommanderPassData* CommanderPassRow()
{
    const auto& data = GetGameData();
    return data != nullptr ? data->CommanderPassData.get() : nullptr;
}
}  // namespace

// A missing row publishes 0 for both duration and value. The ownership test captures nothing,
// which lets it convert to the plain function pointer the base stores.
ShopCommanderPassPanel::ShopCommanderPassPanel(ShopUI& shopUI, Nimbra::NimbraDatayard* shopDatayard)
    : ShopPassPanel(shopUI, shopDatayard,
                    {NodeName, "ShowCommanderPassPopupButton", "CommanderPassDuration",
                     "CommanderPassValueLabel", "ShowCommanderPassPanel"},
                    CommanderPassRow() != nullptr ? CommanderPassRow()->durationDays : 0,
                    CommanderPassRow() != nullptr ? CommanderPassRow()->commanderPassValue : 0,
                    [](const AccountFaction& faction) { return faction.HasCommanderPass(); })
{
}

// BeginOpen has already played the sound when the layer is added, so a failed AddLayer leaves a
// click sound without a popup.
void ShopCommanderPassPanel::OnShowCommanderPassPopupButton()
{
    if (OstrelLib::Engine::LUILayerManager* manager = BeginOpen())
        if (auto* popup = manager->AddLayer<CommanderPassPopupUI>(CommanderPassPopupUI::TemplateName))
            popup->Init(Datayard());
}

}  // namespace Torka
