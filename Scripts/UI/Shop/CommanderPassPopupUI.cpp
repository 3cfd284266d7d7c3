/*
 * Shows what the commander pass offers, either as the normal offer (Init) or as part of a special
 * deal with its own number of days (InitSpecialDeal). Both go through Install first, which creates
 * the node that the other methods write to. For a held pass, Init also starts a routine that
 * publishes the remaining time each second and closes the popup when it runs out. The card picture
 * comes from the pass record or from the choice popup, which reports the new ids through
 * PickUpCardSetting.
 */
#include "Scripts/UI/Shop/CommanderPassPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Shop/CommanderPassPickUpPopUpUI.h"

#include <algorithm>
#include <climits>

namespace Torka {

using Nimbra::NimbraValue;

CommanderPassPopupUI::CommanderPassPopupUI() = default;

CommanderPassPopupUI::CommanderPassPopupUI(const CommanderPassPopupUI& other) : Cloneable(other) {}

CommanderPassPopupUI::~CommanderPassPopupUI() = default;

// Looks the pass up afresh for the lobby's current faction at each call, and gives null without a
// lobby, account, faction record or pass. The account's record keeps ownership, so callers use the
// pointer at once and do not store it.
CommanderPass* CommanderPassPopupUI::HeldPass()
{
    const ILobbyUI* lobby = Lobby();
    const std::shared_ptr<Account>& account = GetAccount();
    AccountFaction* faction =
        lobby != nullptr && account != nullptr ? account->GetFactionData(lobby->CurrentFaction()) : nullptr;
    return faction != nullptr && faction->HasCommanderPass() ? faction->CommanderPass.get() : nullptr;
}

std::string CommanderPassPopupUI::RemainTimeText(int64_t remaining)
{
    // Clamped while still 64 bits wide, because the cast alone could turn a large value into a
    // wrong or negative one: -5 becomes 0, and anything above INT32_MAX becomes INT32_MAX.
    const int32_t clamped = static_cast<int32_t>(std::clamp<int64_t>(remaining, 0, INT32_MAX));
    TorkaString* strings = String();
    const OstrelLib::LStringParam param(
        "RemainTime", strings != nullptr ? strings->RemainTimeStr(clamped, false) : std::to_string(clamped));
    return strings != nullptr ? strings->SystemText("adUnable", &param) : std::string();
}

void CommanderPassPopupUI::Install(Nimbra::NimbraDatayard* parent)
{
    // A given parent wins over the binding root. With neither, no node is installed, which is why
    // both Init methods test mDatayard afterwards.
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    Host::Ref<CommanderPassPopupUI> self = this;
    node.Set("Close", NimbraValue::Function([self] {
                 if (CommanderPassPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
    const auto& data = GetGameData();
    const CommanderPassData* row = data != nullptr ? data->CommanderPassData.get() : nullptr;
    const OstrelLib::LStringParam chestKey("value", row != nullptr ? row->dailyChestKey : 0);
    node.Set("Guide_2", TextOrId("Vip2.Detail.EffectGuide_2", &chestKey));
    const OstrelLib::LStringParam cardCount("value", row != nullptr ? row->pickUpCardCount : 0);
    node.Set("Guide_3", TextOrId("Vip2.Detail.EffectGuide_3", &cardCount));
}

void CommanderPassPopupUI::Init(Nimbra::NimbraDatayard* parent)
{
    mIsSpecialDeal = false;
    Install(parent);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    Host::Ref<CommanderPassPopupUI> self = this;
    node->Set("OnClickSelect", NimbraValue::Function([self] {
                  if (CommanderPassPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                      popup->OnClickSelect();
              }));
    const auto& data = GetGameData();
    const CommanderPassData* row = data != nullptr ? data->CommanderPassData.get() : nullptr;
    const OstrelLib::LStringParam days("RemainTime", row != nullptr ? row->durationDays : 0);
    node->Set("RemainTimeHaveNotCommanderPass", TextOrId("Vip2.Detail.Duration", &days));
    node->Set("RemainTimeHaveCommanderPass", std::string());
    PickUpCardSetting("");
    // Started only for a held pass: without one, the first check would find 0 seconds left and
    // close the offer at once.
    if (HeldPass() != nullptr)
        mRemainTimeRoutine.Start(this, RemainTimeRoutine());
}

// Binds no card choice and starts no countdown; the duration shown comes from the deal's passDays
// instead of the game data.
void CommanderPassPopupUI::InitSpecialDeal(Nimbra::NimbraDatayard* parent, int32_t passDays)
{
    mIsSpecialDeal = true;
    Install(parent);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const OstrelLib::LStringParam days("RemainTime", passDays);
    node->Set("RemainTimeHaveNotCommanderPass", TextOrId("Vip2.Detail.Duration", &days));
    node->Set("SpecialDealInfo", true);
}

// Publishes the time left and tells the routine whether to go on. With EndSec 1000, a time of 940
// leaves 60 and returns true; at 1000 the rest is 0, so the local account update is raised, the
// popup closes and the result is false. A pass that disappears meanwhile also counts as 0.
bool CommanderPassPopupUI::UpdateRemainTime()
{
    const CommanderPass* pass = HeldPass();
    const int64_t remaining = pass != nullptr ? pass->EndSec - int64_t{OstrelLib::LDateTime::Now()} : 0;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("RemainTimeHaveCommanderPass", RemainTimeText(remaining));
    if (remaining > 0)
        return true;
    AccountEvents::FireLocalUpdate();
    Close(false);
    return false;
}

Host::Routine CommanderPassPopupUI::RemainTimeRoutine()
{
    // The check comes before the wait, so the text is filled without a second's delay, and the
    // loop ends once the popup has been told to close.
    while (UpdateRemainTime())
        co_yield Host::Wait::Seconds(1.0f);
}

// Shows the first non-empty id of the list: ",a,b" shows a. Empty cardIds mean the held pass's own
// ids. If that first id has no card data, later ids are not tried and the random-card picture is
// used, as it is without a pass or ids.
void CommanderPassPopupUI::PickUpCardSetting(const std::string& cardIds)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    if (const CommanderPass* pass = HeldPass()) {
        const std::string& list = cardIds.empty() ? pass->PickupCardIds : cardIds;
        for (const std::string_view id : OstrelLib::LExtenstion::Split(list, ',')) {
            if (id.empty())
                continue;
            const std::shared_ptr<CardData> card = CardItemData(std::string(id)).OrgCardData();
            if (card != nullptr) {
                node->Set("PickupImage", card->image);
                // The published grade is one below the rarity value, so rarity 3 gives grade 2.
                node->Set("PickupGrade", static_cast<int32_t>(card->rarity) - 1);
                return;
            }
            break;
        }
    }
    node->Set("PickupImage", std::string(RandomCardImage));
    node->Set("PickupGrade", 0);
}

void CommanderPassPopupUI::OnClickSelect()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    Host::Ref<CommanderPassPopupUI> self = this;
    // The choice popup may call this action twice, with the new ids and again with the previous
    // ones after a refusal. That can be after this offer has closed, hence the test on self.
    if (auto* popup = manager->AddLayer<CommanderPassPickUpPopUpUI>())
        popup->Init2([self](const std::string& ids) {
            if (CommanderPassPopupUI* offer = self.Get(); offer != nullptr && !offer->IsClosing())
                offer->PickUpCardSetting(ids);
        });
}

}  // namespace Torka
