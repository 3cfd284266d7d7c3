/*
 * Lets the player choose a commander category of one faction and one of its deck presets, shows
 * that deck in a commander panel and hands the pair to the opener's callback. Init comes first: it
 * fixes the faction and its data for the popup's lifetime and puts the button functions on the
 * node. A category tap ends in the preset handler, which stores the choice and republishes headers
 * and deck from the shared mCmdrCategory and mPresetIndex. Apply reads the same two members, runs
 * the callback and closes; a watched ad reaches Apply too, once the server's reply has updated the
 * account.
 */
#include "Scripts/UI/Deck/InstantDeckSelectorPopupUI.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/DetailInfo/CmdrPanel2.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// The notice of the system message, with the fail sound.
void RefuseWithMessage(const std::string& key)
{
    // The key is only the tail of the text id: "LockCmdrCategory" looks up
    // "System.Message.LockCmdrCategory".
    LobbyUtil::ShowNotify(TextOrId("System.Message." + key), true);
}

}  // namespace

InstantDeckSelectorPopupUI::InstantDeckSelectorPopupUI() = default;

// Copies the base part only. The popup's own members start at their defaults, so a copy has no
// node, callback or panel until Init runs on it.
InstantDeckSelectorPopupUI::InstantDeckSelectorPopupUI(const InstantDeckSelectorPopupUI& other)
    : Cloneable(other)
{
}

InstantDeckSelectorPopupUI::~InstantDeckSelectorPopupUI() = default;

// The steps build on each other: the faction comes from cmdr, the faction data from the faction,
// and the preset check, the panel and the first SetupDeck all read that data.
void InstantDeckSelectorPopupUI::Init(Nimbra::NimbraDatayard* parent, const std::string& cmdr, int32_t preset,
                                      std::vector<SharedCardUnitFaction> sharedCardUnitFactions,
                                      ApplyAction onApplyAction, BattleModeBits battleModeBits,
                                      const std::string& challengeId, bool showActiveAce)
{
    // 1.
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    mDatayard = &node;
    mOnApplyAction = std::move(onApplyAction);
    mChallengeId = challengeId;
    mCmdrCategory = cmdr;

    // 2.
    mFaction = BattleUtil::GetCmdrFaction(cmdr);
    const std::shared_ptr<Account>& account = GetAccount();
    // Stays null without an account or without an entry for this faction. FindCmdr then finds
    // nothing, the preset falls back to 0 and "PresetOpened" is published as false.
    mFactData = nullptr;
    if (account != nullptr)
        if (const auto found = account->Factions.find(mFaction); found != account->Factions.end())
            mFactData = found->second;
    if (mFaction == Faction::none)
        OstrelLib::LDebug::Warn("InstantDeckSelectorPopupUI: the commander category \"{}\" has no faction",
                                cmdr);
    // The preset shown and applied is always one the commander has.
    mPresetIndex = HasPreset(cmdr, preset) ? preset : 0;

    // 3.
    mCmdrDatayard = Nimbra::NimbraTagFindExt::FindDatayard(node, "InstantCmdrPanel");
    if (mCmdrDatayard.Get() == nullptr)
        OstrelLib::LDebug::Warn(
            "InstantDeckSelectorPopupUI: the template has no node \"InstantCmdrPanel\": no deck is shown");
    mCmdrPanel = std::make_shared<CmdrPanel2>(mFactData, std::move(sharedCardUnitFactions),
                                              mCmdrDatayard.Get(), battleModeBits);

    // 4.
    mShowActiveAce = showActiveAce;
    node.Set("friendlyBattle", OstrelLib::LUtil::ContainsBit(battleModeBits, BattleModeBits::friendly));

    // 5.
    node.Set("CurrentCategory", mCmdrCategory);
    node.Set("CmdrPresetIndex", mPresetIndex);
    node.Set("ShowHeaders", true);
    node.Set("PresetOpened", mFactData != nullptr && BattleUtil::IsCmdrPresetOpened(mFactData.get()));
    node.Set("Faction", std::string(OstrelLib::LEnum<Faction>::ToString(mFaction)));
    // The node keeps these functions, and one may be called when the popup is gone or already
    // closing. Each therefore captures a Ref instead of this and checks it at the time of the
    // call.
    Host::Ref<InstantDeckSelectorPopupUI> self = this;
    const auto bind = [&node, self](const char* key, void (InstantDeckSelectorPopupUI::*action)()) {
        node.Set(key, NimbraValue::Function([self, action] {
                     if (InstantDeckSelectorPopupUI* popup = self.Get();
                         popup != nullptr && !popup->IsClosing())
                         (popup->*action)();
                 }));
    };
    bind("Close", &InstantDeckSelectorPopupUI::OnBackButton);
    bind("Apply", &InstantDeckSelectorPopupUI::OnApply);
    bind("ShowAdsButton", &InstantDeckSelectorPopupUI::OnShowAdsButton);
    node.Set("SelectCategory", NimbraValue::Function([self](const std::string& category) {
                 if (InstantDeckSelectorPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnSelectCategory(category);
             }));
    node.Set("SelectPreset", NimbraValue::Function([self](int32_t presetIndex) {
                 if (InstantDeckSelectorPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnSelectPreset(presetIndex);
             }));

    // 6.
    SetupHeaders();
    // Must follow the creation of mCmdrPanel and the setting of mShowActiveAce, since it passes
    // the flag to the panel.
    SetupDeck();
}

std::shared_ptr<CmdrData> InstantDeckSelectorPopupUI::FindCmdr(const std::string& category) const
{
    return mFactData != nullptr ? mFactData->GetCmdr(category) : nullptr;
}

// Asks only whether the deck exists, not whether it has Cards; OnSelectCategory tests that itself
// for the first deck. An unknown category or missing faction data gives false.
bool InstantDeckSelectorPopupUI::HasPreset(const std::string& category, int32_t presetIndex) const
{
    const std::shared_ptr<CmdrData> cmdr = FindCmdr(category);
    return cmdr != nullptr && cmdr->GetDeckData(presetIndex) != nullptr;
}

void InstantDeckSelectorPopupUI::SetupHeaders()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto* categories = BattleUtil::GetFactionCategories(mFaction);
    if (node == nullptr || categories == nullptr)
        return;
    int32_t n = 1;
    for (const auto& row : *categories) {
        if (row == nullptr)
            continue;
        // The number advances only for rows that exist, so the suffixes have no gaps: rows A,
        // null, B become Category_1 = A and Category_2 = B.
        const std::string suffix = std::to_string(n++);
        node->Set("Category_" + suffix, row->category);
        node->Set("Selected_" + suffix, row->category == mCmdrCategory);
        node->Set("IsLocked_" + suffix, false);
    }
}

void InstantDeckSelectorPopupUI::SetupDeck()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set("CurrentCategory", mCmdrCategory);
    node->Set("CmdrPresetIndex", mPresetIndex);
    if (mCmdrPanel != nullptr)
        mCmdrPanel->UpdateData(mFactData, mCmdrCategory, mPresetIndex, mShowActiveAce, false);
    // Propagation is reserved last, after the values are set and the panel is updated, and for the
    // panel's node as well as the popup's own.
    node->ReservePropagate(false);
    if (Nimbra::NimbraDatayard* panel = mCmdrDatayard.Get())
        panel->ReservePropagate(false);
}

void InstantDeckSelectorPopupUI::OnSelectCategory(const std::string& category)
{
    const std::shared_ptr<CmdrData> cmdr = FindCmdr(category);
    if (cmdr == nullptr)
        return;
    const std::shared_ptr<DeckData> first = cmdr->GetDeckData(0);
    // A first deck without a Cards value marks the commander as locked. The refusal comes before
    // any member changes, so the previous choice stays shown and appliable.
    if (first == nullptr || !first->Cards.has_value()) {
        RefuseWithMessage("LockCmdrCategory");
        return;
    }
    // Has to be set before OnSelectPreset, which looks the commander up by this member. With
    // preset 2 shown and a new commander that has only decks 0 and 1, the call passes 0.
    mCmdrCategory = category;
    // The preset index carries over when the new commander has that deck; else its first preset.
    OnSelectPreset(HasPreset(category, mPresetIndex) ? mPresetIndex : 0);
}

void InstantDeckSelectorPopupUI::OnSelectPreset(int32_t presetIndex)
{
    // The chosen commander's decks decide: it is the one shown and applied.
    if (FindCmdr(mCmdrCategory) == nullptr)
        return;
    // Index 0 passes without a lookup, as it is the fallback used by Init and OnSelectCategory;
    // any other index needs an existing deck, or the current preset stays.
    if (presetIndex != 0 && !HasPreset(mCmdrCategory, presetIndex)) {
        RefuseWithMessage("FriendlyBattleError_6");
        return;
    }
    mPresetIndex = presetIndex;
    // The headers are rebuilt too, because the "Selected_" flags depend on the category that
    // OnSelectCategory may just have changed.
    SetupHeaders();
    SetupDeck();
}

void InstantDeckSelectorPopupUI::OnApply()
{
    Host::Ref<InstantDeckSelectorPopupUI> self = this;
    if (mOnApplyAction) {
        // Calls a local copy, so the callable stays alive even if the action destroys this popup.
        // For the same reason the popup is reached through self afterwards, and closed only if it
        // still exists and is not closing already.
        const ApplyAction action = mOnApplyAction;
        action(mCmdrCategory, mPresetIndex);
    }
    if (InstantDeckSelectorPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
        popup->OnBackButton();
}

void InstantDeckSelectorPopupUI::OnShowAdsButton()
{
    Host::Ref<InstantDeckSelectorPopupUI> self = this;
    // Two waits follow, the ad and then the server's reply, and the popup can go away during
    // either, so each callback checks self anew. An ad not watched to the end sends nothing.
    Advertisement::StartAds(AdvertiseZone::torkaads_challenge_mode, [self](bool watched) {
        InstantDeckSelectorPopupUI* popup = self.Get();
        if (!watched || popup == nullptr || popup->IsClosing())
            return;
        ServerComm* comm = GetServerComm();
        if (comm == nullptr)
            return;
        C_ViewAdsChallengeMode request;
        const ILobbyUI* lobby = Lobby();
        // The lobby's current faction takes precedence; the popup's own is used only when there is
        // no lobby.
        request.Faction = lobby != nullptr ? lobby->CurrentFaction() : popup->mFaction;
        request.ChallengeId = popup->mChallengeId;
        // Blocks input while the request runs; the last callback given to Send lifts the block.
        LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
        comm->Send<S_ViewAdsChallengeMode>(
            "ViewAdsChallengeMode", request,
            [self](const S_ViewAdsChallengeMode& reply, const std::any&) {
                if (reply.Account == nullptr) {
                    OstrelLib::LDebug::Warn("ViewAdsChallengeMode: the answer carries no account");
                    LobbyUtil::ShowGenericError();
                    return;
                }
                // Applied before the popup is checked, so the account is updated even if the popup
                // was closed while waiting; only the OnApply step is dropped then.
                AccountExt::ApplyToTorkaAccount(reply.Account);
                if (InstantDeckSelectorPopupUI* layer = self.Get(); layer != nullptr && !layer->IsClosing())
                    layer->OnApply();
            },
            [](int32_t code, const std::any&) {
                // Negative codes are the client's own (no network, a timeout): those show nothing here.
                if (code >= 0)
                    LobbyUtil::ShowGenericError();
            },
            [](const std::any&) { LobbyFunc::UnblockUI(); });
    });
}

}  // namespace Torka
