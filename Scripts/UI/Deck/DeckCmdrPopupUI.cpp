/*
 * Builds the unlock popup for a locked skill line or depth and carries a confirmed unlock to the
 * server. Both Show functions go through OpenUnlockPopup, which finds the price row, fills the
 * popup's datayard and binds the unlock click; they then add the skill's own values. The click
 * runs OnClickUnlock, which compares gold with the price and calls ExecuteOpenCmdr directly or
 * puts a gem popup in between. The caller's unlock action is handed along this path and runs only
 * after a successful reply. The class keeps no state, so callbacks that run later hold Host::Ref
 * handles and resolve them at that moment.
 */
#include "Scripts/UI/Deck/DeckCmdrPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/DetailInfo/DetailInfoUI.h"
#include "Scripts/UI/Gem_PopupUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <fmt/format.h>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// The popup "Unlock" under parent with the row's level and price and its unlock action; none without a row
// or a layer manager.
PopupUI* OpenUnlockPopup(const std::string& prefix, int32_t number, const std::string& unlockType,
                         const std::string& cmdrCategory, Nimbra::NimbraDatayard* parent,
                         DeckCmdrPopupUI::Action onUnlockMotion)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    manager->PlayUISound1();
    const std::shared_ptr<CmdrOpenData> open = BattleUtil::GetCmdrOpenData(prefix, number);
    // The row is checked before AddLayer, so a missing row leaves no empty layer on screen.
    if (open == nullptr) {
        OstrelLib::LDebug::Warn("CmdrOpenData has no row \"{}_{}\": the unlock popup of {} is not shown",
                                prefix, number, cmdrCategory);
        return nullptr;
    }
    auto* popup = manager->AddLayer<PopupUI>("Popup");
    Nimbra::NimbraDatayard* node = popup->Init("Unlock", parent != nullptr ? parent : NimbraRoot());
    // The layer already exists here, so it is returned even without a datayard. Callers therefore
    // have to test Datayard() as well as the popup itself.
    if (node == nullptr)
        return popup;
    node->Set("UnlockType", unlockType);
    node->Set("OpenLevel", open->openLevel);
    node->Set("NeedGold", open->needGold);
    // The "Level" parameter is the faction-level text followed by the number, so an openLevel of 5
    // gives that text, a space and "5".
    const OstrelLib::LStringParam level = OstrelLib::LStringParam::Create(
        "Level", fmt::format("{0} {1}", TextOrId("System.Text.FactionLevel"), open->openLevel));
    node->Set("UnlockDesc", TextOrId("System.Message.NotEnoughLevel", &level));
    // The click comes long after this function has returned, when the popup or its node may be
    // gone, hence references instead of raw pointers.
    Host::Ref<PopupUI> popupRef = popup;
    Host::Ref<Nimbra::NimbraDatayard> nodeRef = node;
    // The handler captures its own copy of the row, so the click is charged by the same values the
    // popup shows.
    const CmdrOpenData row = *open;
    node->Set("OnClickUnlock", NimbraValue::Function([popupRef, nodeRef, cmdrCategory, row, onUnlockMotion] {
                  PopupUI* layer = popupRef.Get();
                  // A tap that arrives while the popup is closing is dropped; otherwise a quick
                  // second tap could send a second request.
                  if (layer == nullptr || layer->IsClosing())
                      return;
                  DeckCmdrPopupUI::OnClickUnlock(nodeRef.Get(), layer, cmdrCategory, row, onUnlockMotion);
              }));
    return popup;
}

}  // namespace

PopupUI* DeckCmdrPopupUI::ShowUnlockActivePopup(const std::string& cmdrCategory, const SkillPtr& skillData,
                                                Nimbra::NimbraDatayard* parent, Action onUnlockMotion)
{
    if (skillData == nullptr)
        return nullptr;
    PopupUI* popup = OpenUnlockPopup("activeLine", skillData->line, "Active", cmdrCategory, parent,
                                     std::move(onUnlockMotion));
    // A null popup and a popup without a datayard both end at the next check, and the caller gets
    // whichever of the two it was.
    Nimbra::NimbraDatayard* node = popup != nullptr ? popup->Datayard() : nullptr;
    if (node == nullptr)
        return popup;
    node->Set("SkillId", skillData->id);
    node->Set("SkillIcon", skillData->icon);
    node->Set("SkillCP", skillData->cpCost);
    Host::SceneObject* anchor =
        Nimbra::NimbraTagFindExt::FindNimbraTag(popup->Owner(), "SkillKeyPointAnchor");
    DetailInfoUI::ShowKeyPoint(*node, anchor != nullptr ? &anchor->GetTransform() : nullptr,
                               skillData->keyPoint, true);
    return popup;
}

PopupUI* DeckCmdrPopupUI::ShowUnlockPassivePopup(const std::string& cmdrCategory,
                                                 const std::vector<SkillPtr>& skillDataList,
                                                 Nimbra::NimbraDatayard* parent, Action onUnlockMotion)
{
    // Only the first entry has to exist, because its depth selects the row for the whole list.
    // Null entries further on are skipped in the loop.
    if (skillDataList.empty() || skillDataList.front() == nullptr)
        return nullptr;
    PopupUI* popup = OpenUnlockPopup("passiveDepth", skillDataList.front()->depth, "Passive", cmdrCategory,
                                     parent, std::move(onUnlockMotion));
    Nimbra::NimbraDatayard* node = popup != nullptr ? popup->Datayard() : nullptr;
    if (node == nullptr)
        return popup;
    for (size_t i = 0; i < skillDataList.size(); ++i) {
        if (skillDataList[i] == nullptr)
            continue;
        // Keys are numbered by list position from 1, and a null entry leaves a gap instead of
        // shifting the rest: with the second of three null, only the suffixes _1 and _3 are
        // written.
        const std::string n = std::to_string(i + 1);
        node->Set("SkillId_" + n, skillDataList[i]->id);
        node->Set("SkillIcon_" + n, skillDataList[i]->icon);
        // Descriptions start hidden, which also gives OnClickSkillInfo a bool to flip.
        node->Set("PassiveSkillInfoId_" + n, false);
    }
    Host::Ref<PopupUI> popupRef = popup;
    // The index is the same 1-based suffix as in the keys above, so index 2 toggles
    // "PassiveSkillInfoId_2".
    node->Set("OnClickSkillInfo", NimbraValue::Function([popupRef](int32_t index) {
                  PopupUI* layer = popupRef.Get();
                  Nimbra::NimbraDatayard* n = layer != nullptr ? layer->Datayard() : nullptr;
                  if (n == nullptr)
                      return;
                  layer->PlayUISound1();
                  const std::string key = "PassiveSkillInfoId_" + std::to_string(index);
                  const Nimbra::NimbraValue value = n->Get(key);
                  const bool* shown = value.Get<bool>();
                  // A missing value or one that is not a bool counts as hidden, so the tap shows
                  // the description.
                  n->Set(key, !(shown != nullptr && *shown));
              }));
    return popup;
}

void DeckCmdrPopupUI::OnClickUnlock(Nimbra::NimbraDatayard* datayard, PopupUI* popup,
                                    const std::string& cmdrCategory, const CmdrOpenData& openData,
                                    Action onUnlockMotion)
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound1();
    const auto& account = GetAccount();
    // Without an account the gold counts as 0, so a row with a price takes the gem route.
    const int32_t gold = account != nullptr ? account->TotalGold : 0;
    // A price of 500 with 320 gold leaves 180 missing and leads to the gem popup. With 500 gold or
    // more the result is zero or negative and the request goes out directly.
    const int32_t missing = openData.needGold - gold;
    if (missing <= 0) {
        ExecuteOpenCmdr(popup, cmdrCategory, openData.condition, false, std::move(onUnlockMotion));
        return;
    }
    const int32_t gems = Gem_PopupUI::NeedGem(missing);
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    // Stopping here leaves the unlock popup open, since it is closed only after the gem popup has
    // been set up.
    if (gems <= 0 || manager == nullptr)
        return;
    // The gem popup answers after this popup has been told to close, so the answer must look it up
    // again.
    Host::Ref<PopupUI> popupRef = popup;
    auto* gemPopup = manager->AddLayer<Gem_PopupUI>();
    gemPopup->Init(datayard != nullptr ? datayard : NimbraRoot(), missing, gems,
                   [popupRef, cmdrCategory, condition = openData.condition, onUnlockMotion](bool useGem) {
                       // The popup may be null by now. ExecuteOpenCmdr accepts that, as it only
                       // wraps the pointer in a reference for the reply.
                       ExecuteOpenCmdr(popupRef.Get(), cmdrCategory, condition, useGem, onUnlockMotion);
                   });
    if (popup != nullptr && !popup->IsClosing())
        popup->Close(false);
}

void DeckCmdrPopupUI::ExecuteOpenCmdr(PopupUI* popup, const std::string& cmdrCategory,
                                      const std::string& condition, bool useGem, Action onUnlockMotion)
{
    ServerComm* comm = GetServerComm();
    // This check must stay ahead of BlockUI: returning after it would leave the interface blocked
    // with no request whose callback could release it.
    if (comm == nullptr)
        return;
    C_OpenCmdr request;
    request.CmdrCategory = cmdrCategory;
    request.CmdrOpenCondition = condition;
    request.UseGem = useGem;
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    comm->Send<S_OpenCmdr>(
        "OpenCmdr", request,
        [onUnlockMotion = std::move(onUnlockMotion)](const S_OpenCmdr& pkt, const std::any& userData) {
            // The account is updated before the unlock action runs, so the action already sees the
            // new state.
            OnOpenCmdrSuccess(pkt, userData);
            if (onUnlockMotion)
                onUnlockMotion();
        },
        &DeckCmdrPopupUI::OnOpenCmdrError, [](const std::any&) { LobbyFunc::UnblockUI(); },
        std::any(Host::Ref<PopupUI>(popup)));
}

void DeckCmdrPopupUI::OnOpenCmdrSuccess(const S_OpenCmdr& pkt, const std::any& userData)
{
    AccountExt::ApplyToTorkaAccount(pkt.Account);
    // The pointer form of any_cast gives null for empty or foreign user data instead of throwing.
    // On the gem route the popup is usually closing or gone already, which the inner check covers.
    if (const auto* ref = std::any_cast<Host::Ref<PopupUI>>(&userData))
        if (PopupUI* popup = ref->Get(); popup != nullptr && !popup->IsClosing())
            popup->Close(false);
    LobbyUtil::PlayUISound("cmdrUnlock");
}

std::string DeckCmdrPopupUI::OpenCmdrErrorMessage(int32_t error)
{
    switch (error) {
    case 1:
        return "OpenInOrder";
    case 2:
        return {};
    case 3:
        return "NotEnoughGold";
    case 4:
        return "NeedFactionLevel";
    default:
        // Zero and unlisted positive codes share the general message: 0 and 5 both give
        // "UnlockFailed", while -1 gives an empty string.
        return error >= 0 ? "UnlockFailed" : std::string();
    }
}

void DeckCmdrPopupUI::OnOpenCmdrError(int32_t error, const std::any& /*userData*/)
{
    // The popup is not touched on a refusal, so after a direct gold attempt it stays open for
    // another try. Code 3 shows the text "System.Message.NotEnoughGold".
    const std::string message = OpenCmdrErrorMessage(error);
    if (!message.empty())
        LobbyUtil::ShowNotify(TextOrId("System.Message." + message), true);
}

}  // namespace Torka
