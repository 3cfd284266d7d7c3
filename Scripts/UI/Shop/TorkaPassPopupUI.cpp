/*
 * Shows the Torka pass popup in two forms: Init adds a countdown when the player holds a pass,
 * while InitSpecialDeal presents a pass offered in a deal, without one. Both call Install first,
 * because PublishOffer and the countdown write to the node it creates. The countdown looks up the
 * held pass again at each tick and closes the popup when the time is up.
 */
#include "Scripts/UI/Shop/TorkaPassPopupUI.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Shop/CommanderPassPopupUI.h"

namespace Torka {

using Nimbra::NimbraValue;

namespace {

// The guide's value is ten per day of the pass.
constexpr int32_t kGuideValuePerDay = 10;

}  // namespace

TorkaPassPopupUI::TorkaPassPopupUI() = default;

TorkaPassPopupUI::TorkaPassPopupUI(const TorkaPassPopupUI& other) : Cloneable(other) {}

TorkaPassPopupUI::~TorkaPassPopupUI() = default;

// The pointer belongs to the faction record, so callers use it at once and fetch it again next
// time rather than keep it.
TorkaPass* TorkaPassPopupUI::HeldPass()
{
    const ILobbyUI* lobby = Lobby();
    const std::shared_ptr<Account>& account = GetAccount();
    AccountFaction* faction =
        lobby != nullptr && account != nullptr ? account->GetFactionData(lobby->CurrentFaction()) : nullptr;
    return faction != nullptr && faction->HaveTorkaPass() ? faction->TorkaPass.get() : nullptr;
}

void TorkaPassPopupUI::Install(Nimbra::NimbraDatayard* parent)
{
    // Without a parent the node hangs under the root; with neither, Install binds no node.
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    Host::Ref<TorkaPassPopupUI> self = this;
    // A click while the popup is already closing is ignored, and the Ref is tested in case the
    // popup no longer exists.
    node.Set("Close", NimbraValue::Function([self] {
                 if (TorkaPassPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
}

void TorkaPassPopupUI::PublishOffer(int32_t days)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // A 30-day pass gives 300 in the guide and 30 in the duration text.
    const OstrelLib::LStringParam guide("value", days * kGuideValuePerDay);
    node->Set("EffectGuide_01", TextOrId("Vip.Detail.EffectGuide_1", &guide));
    const OstrelLib::LStringParam duration("RemainTime", days);
    node->Set("RemainTimeHaveNotTorkaPass", TextOrId("Vip.Detail.Duration", &duration));
}

void TorkaPassPopupUI::Init(Nimbra::NimbraDatayard* parent)
{
    mIsSpecialDeal = false;
    Install(parent);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const auto& data = GetGameData();
    const TorkaPassData* row = data != nullptr ? data->TorkaPassData.get() : nullptr;
    PublishOffer(row != nullptr ? row->durationDays : 0);
    node->Set("RemainTimeHaveTorkaPass", std::string());
    // Started only with a held pass: without one the first tick would find 0 seconds left, fire an
    // account update and close the popup at once.
    if (HeldPass() != nullptr)
        mRemainTimeRoutine.Start(this, RemainTimeRoutine());
}

void TorkaPassPopupUI::InitSpecialDeal(Nimbra::NimbraDatayard* parent, int32_t passDays)
{
    mIsSpecialDeal = true;
    Install(parent);
    PublishOffer(passDays);
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("SpecialDealInfo", true);
}

bool TorkaPassPopupUI::UpdateRemainTime()
{
    const TorkaPass* pass = HeldPass();
    // An EndSec of 1000 at time 940 leaves 60 seconds; a pass that is no longer held counts as 0
    // and ends the countdown.
    const int64_t remaining = pass != nullptr ? pass->EndSec - int64_t{OstrelLib::LDateTime::Now()} : 0;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("RemainTimeHaveTorkaPass", CommanderPassPopupUI::RemainTimeText(remaining));
    if (remaining > 0)
        return true;
    // The account update goes out before the popup closes, and the false result stops the routine,
    // so this happens once.
    AccountEvents::FireLocalUpdate();
    Close(false);
    return false;
}

Host::Routine TorkaPassPopupUI::RemainTimeRoutine()
{
    // Updates before the first wait, so the remaining time doesn't appear a second late.
    while (UpdateRemainTime())
        co_yield Host::Wait::Seconds(1.0f);
}

}  // namespace Torka
