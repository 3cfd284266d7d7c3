/*
 * Edits a corps' settings on a working copy and sends them to the server as one request. Show adds
 * the layer and calls Init, which copies the core record, fills mSettings from it and binds the
 * buttons. The handlers for join rule, rank point, badge and region change only mSettings and then
 * Publish it to the datayard. The description stays in the input field and is read when
 * OnModifyButton builds the request. Replies may come after the popup is gone, so callbacks hold a
 * Host::Ref and test it before use.
 */
#include "Scripts/UI/Social/CorpsModifyPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Social/CorpsPickerPopups.h"
#include "Scripts/UI/Social/CorpsUtil.h"

#include <utility>

namespace Torka {

using Nimbra::NimbraValue;

CorpsModifyPopupUI::CorpsModifyPopupUI() = default;
// Copies only the base part. The members start empty, so a clone has no datayard, callback or
// settings until Init has run on it.
CorpsModifyPopupUI::CorpsModifyPopupUI(const CorpsModifyPopupUI& other) : Cloneable(other) {}
CorpsModifyPopupUI::~CorpsModifyPopupUI() = default;

CorpsModifyPopupUI* CorpsModifyPopupUI::Show(OstrelLib::Engine::LUILayerBase* detailInfoPopupUI,
                                             UpdateCorpsCore updateCorpsCore,
                                             Nimbra::NimbraDatayard* datayard, const CorpsCoreInfo& corpsData)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    CorpsModifyPopupUI* popup = manager->AddLayer<CorpsModifyPopupUI>();
    popup->Init(detailInfoPopupUI, std::move(updateCorpsCore), datayard, corpsData);
    return popup;
}

void CorpsModifyPopupUI::Init(OstrelLib::Engine::LUILayerBase* detailInfoPopupUI,
                              UpdateCorpsCore updateCorpsCore, Nimbra::NimbraDatayard* datayard,
                              const CorpsCoreInfo& corpsData)
{
    mDetailInfoPopupUI = detailInfoPopupUI;
    mUpdateCorpsCore = std::move(updateCorpsCore);
    // A copy, so the caller's record need not outlive this call. Edits never touch it;
    // OnModifyButton takes the corps id from it.
    mCorpsData = corpsData;
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), datayard != nullptr ? datayard : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "Close", *this, &LUILayerBase::OnBackButton);
    Nimbra::BindAction(node, "ClickModifyButton", *this, &CorpsModifyPopupUI::OnModifyButton);
    Nimbra::BindAction(node, "ShowBadgePopup", *this, &CorpsModifyPopupUI::OnShowBadgePopupButton);
    Nimbra::BindAction(node, "ShowCountryPopup", *this, &CorpsModifyPopupUI::OnShowCountryPopupButton);
    // The node keeps these actions, so they hold a Ref: once Get() returns null, a press does
    // nothing.
    Host::Ref<CorpsModifyPopupUI> self = this;
    node.Set("NextEnterCondition",
             NimbraValue::Function(CorpsUtil::GetAdjustButtonAction([self](bool reverse) {
                 if (CorpsModifyPopupUI* popup = self.Get())
                     popup->OnNextJoinTypeButton(reverse);
             })));
    node.Set("NextRankPoint", NimbraValue::Function(CorpsUtil::GetAdjustButtonAction([self](bool reverse) {
                 if (CorpsModifyPopupUI* popup = self.Get())
                     popup->OnNextRankPointButton(reverse);
             })));
    // These are the values the player edits. RequiredScore is held as LimitRankPoint here and
    // mapped back in OnModifyButton.
    mSettings.Region = corpsData.Region;
    mSettings.JoinType = corpsData.JoinType;
    mSettings.BadgeId = corpsData.BadgeId;
    mSettings.LimitRankPoint = corpsData.RequiredScore;
    mInputCorpsDesc =
        Nimbra::NimbraTagFindExt::FindNimbraTag<Host::InputField>(Owner(), "CorpsModifyInputBox");
    Host::InputField* input = mInputCorpsDesc.Get();
    // OnModifyButton reads a missing input as empty text, so an editor without this field could
    // not carry the current description.
    if (input == nullptr)
        throw OstrelLib::InvalidOperationError(
            "CorpsModifyPopupUI: the template has no input tagged \"CorpsModifyInputBox\"");
    input->SetValue(corpsData.Description);
    input->Placeholder = TextOrId("Corps.Text.DescLimit");
    // Comes after mSettings is filled, so the template shows the corps' present settings from the
    // start.
    Publish();
}

void CorpsModifyPopupUI::Publish()
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        mSettings.Publish(*node);
}

void CorpsModifyPopupUI::OnNextJoinTypeButton(bool reverse)
{
    mSettings.NextJoinType(reverse);
    Publish();
}

void CorpsModifyPopupUI::OnNextRankPointButton(bool reverse)
{
    mSettings.NextRankPoint(reverse);
    Publish();
}

void CorpsModifyPopupUI::OnShowBadgePopupButton()
{
    PlayUISound1();
    Host::Ref<CorpsModifyPopupUI> self = this;
    // Show returns at once and the choice arrives later through the callback. It changes only the
    // working copy; nothing is sent before OnModifyButton.
    CorpsBadgePopupUI::Show(mDatayard.Get(), [self](int32_t badgeId) {
        if (CorpsModifyPopupUI* popup = self.Get()) {
            popup->mSettings.BadgeId = badgeId;
            popup->Publish();
        }
    });
}

void CorpsModifyPopupUI::OnShowCountryPopupButton()
{
    PlayUISound1();
    Host::Ref<CorpsModifyPopupUI> self = this;
    // false leaves the RegionAll row out of the list, so this picker cannot set the corps' region
    // to the search filter.
    CorpsRegionPopupUI::Show(mDatayard.Get(), false, [self](const std::string& region) {
        if (CorpsModifyPopupUI* popup = self.Get()) {
            popup->mSettings.Region = region;
            popup->Publish();
        }
    });
}

void CorpsModifyPopupUI::OnModifyButton()
{
    const Host::InputField* input = mInputCorpsDesc.Get();
    // Cleaned before the banned word check, so the text checked is exactly the text sent.
    const std::string desc = CorpsDescriptionToSend(input != nullptr ? input->Value() : std::string());
    // 1.
    if (LobbyUtil::HaveBanWord(desc)) {
        LobbyUtil::ShowNotify(SystemTextOrId("HaveBanWord"), true);
        return;
    }
    // 2.
    ServerComm* comm = GetServerComm();
    // Must come before BlockUI: a return after it would leave the UI blocked with no callback to
    // release it.
    if (comm == nullptr)
        return;
    // Carries every setting, changed or not.
    C_ModifyCorps request;
    request.Id = mCorpsData.Id;
    request.BadgeId = mSettings.BadgeId;
    request.Description = desc;
    request.JoinType = mSettings.JoinType;
    request.Region = mSettings.Region;
    request.RequiredScore = mSettings.LimitRankPoint;
    // Paired with UnblockUI in the last callback given to Send.
    LobbyFunc::BlockUI(WaitLabelDelay);
    Host::Ref<CorpsModifyPopupUI> self = this;
    comm->Send<S_ModifyCorps>(
        "ModifyCorps", request,
        // 3.
        [self](const S_ModifyCorps& reply, const std::any&) {
            // May be null by now. The cache update and the account event below still run, since
            // they do not depend on the popup.
            CorpsModifyPopupUI* popup = self.Get();
            if (reply.CorpsCoreInfo != nullptr) {
                if (popup != nullptr && popup->mUpdateCorpsCore)
                    if (const LUILayerBase* detail = popup->mDetailInfoPopupUI.Get();
                        detail != nullptr && !detail->IsClosing())
                        popup->mUpdateCorpsCore(*reply.CorpsCoreInfo);
                // Done before FireLocalUpdate, so a listener that reads the cache finds the new
                // record.
                CorpsCache::Update(*reply.CorpsCoreInfo);
            }
            AccountEvents::FireLocalUpdate();
            if (popup != nullptr && !popup->IsClosing())
                popup->Close(false);
        },
        // 4. The popup stays open.
        [](int32_t error, const std::any&) {
            // Negative codes show no message here.
            if (error >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

}  // namespace Torka
