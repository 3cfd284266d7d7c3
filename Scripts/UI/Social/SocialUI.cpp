/*
 * Switches the lobby's social page between three sub-tabs and keeps the binding node, the position
 * saved on the device and the entered tab in step. Init must come first, since it sets the lobby
 * and node that later calls use; the first OnAccountUpdated then builds the position list, and
 * until then ChangeTab does nothing. Taps, page entry, re-entry and corps changes all go through
 * ChangeTab, which saves the position, publishes the flags and, on the active page, runs the leave
 * and enter calls. mAllTabs owns the tab objects, while mSocialTabs and mActiveTab merely point at
 * them.
 */
#include "Scripts/UI/Social/SocialUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Room/ClientLobbyRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Social/CorpsGenerateTab.h"
#include "Scripts/UI/Social/CorpsInfoTab.h"
#include "Scripts/UI/Social/CorpsJoinPopupUI.h"
#include "Scripts/UI/Social/CorpsSearchTab.h"
#include "Scripts/UI/Social/FriendPopups.h"
#include "Scripts/UI/UIHighlight.h"

#include <algorithm>

namespace Torka {

namespace {

// A widget tagged `tag` on the page moved by its anchor offsets (left, bottom, right, top); skipped when
// missing.
void ShiftAnchor(const Host::Component& page, const char* tag, float bottom, float top)
{
    Host::SceneObject* object = Nimbra::NimbraTagFindExt::FindNimbraTag(page.Owner(), tag);
    Host::Widget* widget = object != nullptr ? object->GetComponent<Host::Widget>() : nullptr;
    if (widget == nullptr)
        return;
    // The amounts are added to the current offsets, so running AdjustResolutionAnchor twice on one
    // page would shift its widgets twice.
    widget->AnchorOffsets.y += bottom;
    widget->AnchorOffsets.w += top;
    widget->UpdateAnchors();
}

void ShiftBottomGroup(const Host::Component& page)
{
    ShiftAnchor(page, "iosX_Generate_Bottom", 50, 0);
    ShiftAnchor(page, "iosX_CorpsInfo_Bottom", 50, 0);
    ShiftAnchor(page, "iosX_Search_Bottom", 50, 0);
}

void PlayBuzz()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayBuzzSound();
}

void PlayFirstUISound()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound1();
}

}  // namespace

std::string SocialTabTypeName(SocialTabType type)
{
    switch (type) {
    case SocialTabType::none:
        return "none";
    case SocialTabType::friend_:
        return "friend";
    case SocialTabType::searchCorps:
        return "searchCorps";
    case SocialTabType::corps:
        return "corps";
    case SocialTabType::generateCorps:
        return "generateCorps";
    default:
        return {};
    }
}

SocialUI::SocialUI() = default;
// Just the base is copied; lobby, node, lists and index keep their defaults, so a copy needs its
// own Init before use.
SocialUI::SocialUI(const SocialUI& other) : Cloneable(other) {}
SocialUI::~SocialUI()
{
    // The registration is a bare pointer that does not keep the page alive, so it has to go before
    // the page does. The comparison leaves another page's registration in place, and makes this a
    // no-op when OnDestroy has already cleared it.
    if (ClientLobbyRoom::Screens() == this)
        ClientLobbyRoom::SetScreens(nullptr);
}

void SocialUI::OnDestroy()
{
    if (ClientLobbyRoom::Screens() == this)
        ClientLobbyRoom::SetScreens(nullptr);
    LobbyTabPage::OnDestroy();
}

void SocialUI::Init(LobbyUI& lobby, Nimbra::NimbraDatayard* dataParent)
{
    mLobby = &lobby;
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    // Tabs receive this node in their Init, so it must be set before GetOrCreateTab first runs.
    mDatayard = &node;
    Nimbra::BindAction(node, "SelectTab", *this, &SocialUI::OnSelectTabButton);
    mAllTabs.clear();
    AdjustResolutionAnchor();
    // The page lives as long as the lobby; the lobby room reaches the friends tab through it meanwhile.
    ClientLobbyRoom::SetScreens(std::shared_ptr<ISocialScreens>(std::shared_ptr<void>{}, this));
}

SocialTab* SocialUI::TabAt(int32_t position) const
{
    if (!mSocialTabs || position < 0 || position >= static_cast<int32_t>(mSocialTabs->size()))
        return nullptr;
    return (*mSocialTabs)[static_cast<std::size_t>(position)];
}

Torka::FriendTab* SocialUI::FriendTab()
{
    return dynamic_cast<Torka::FriendTab*>(TabAt(0));
}

CorpsInfoTab* SocialUI::InfoTab() const
{
    return dynamic_cast<CorpsInfoTab*>(TabAt(1));
}

bool SocialUI::IsCorpsNotOpened() const
{
    const LobbyUI* lobby = mLobby.Get();
    return !BattleUtil::IsCorpsOpened(lobby != nullptr ? lobby->CurrentFactData().get() : nullptr);
}

// Finds a tab by its dynamic type, so there is at most one per class. The objects sit behind
// unique_ptr, so their addresses survive growth of mAllTabs and the raw pointers in mSocialTabs
// and mActiveTab stay valid. A new tab's Init runs before the tab is added to mAllTabs.
template <class T> T& SocialUI::GetOrCreateTab()
{
    for (const std::unique_ptr<SocialTab>& tab : mAllTabs)
        if (T* found = dynamic_cast<T*>(tab.get()))
            return *found;
    auto created = std::make_unique<T>();
    T& tab = *created;
    tab.Init(*this, mDatayard.Get());
    mAllTabs.push_back(std::move(created));
    return tab;
}

void SocialUI::UpdateTabList(bool isInit)
{
    // 1.
    if (isInit || !mSocialTabs)
        mSocialTabs = std::make_unique<std::vector<SocialTab*>>(TotalTabCount, nullptr);
    // 2. The search tab moves between positions 1 and 2; no tab is ever destroyed.
    std::vector<SocialTab*>& tabs = *mSocialTabs;
    tabs[0] = &GetOrCreateTab<Torka::FriendTab>();
    const LobbyUI* lobby = mLobby.Get();
    const bool haveCorps = lobby != nullptr && lobby->HaveCorps();
    if (haveCorps) {
        tabs[1] = &GetOrCreateTab<CorpsInfoTab>();
        tabs[2] = &GetOrCreateTab<CorpsSearchTab>();
    } else {
        tabs[1] = &GetOrCreateTab<CorpsSearchTab>();
        tabs[2] = &GetOrCreateTab<CorpsGenerateTab>();
    }
    // 3. A corps change while a corps tab is selected lands on position 1.
    const std::shared_ptr<LocalData>& local = GetLocalData();
    // From position 0 the stored position is used; from 1 or 2 the result is 1, because position 2
    // holds a different tab after a corps change.
    const int32_t index = mIndex <= 0 ? (local != nullptr ? local->LastSocialTabIndex : 0) : 1;
    // 4. The corps tab is preselected without changing the remembered position.
    if (isInit && haveCorps) {
        // ChangeTab(1) saves 1 as the last position, so the earlier value is written back
        // afterwards. With 0 stored, the device goes 0, 1, 0, and the next OnTabEnter still opens
        // position 0.
        ChangeTab(1);
        if (local != nullptr) {
            local->LastSocialTabIndex = index;
            local->Save();
        }
    } else {
        ChangeTab(index);
    }
    // 5.
    PublishCaptions();
}

void SocialUI::PublishCaptions()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || !mSocialTabs)
        return;
    node->Set("TabName0", TextOrId("Social.Friend.Name"));
    // Captions follow the tab now at the position: one of type searchCorps at position 2 sets
    // "TabName2" from "Corps.Button.searchCorps".
    for (int32_t position = 1; position < TotalTabCount; ++position)
        if (const SocialTab* tab = TabAt(position))
            node->Set("TabName" + std::to_string(position),
                      TextOrId("Corps.Button." + SocialTabTypeName(tab->Type())));
}

void SocialUI::ChangeTab(int32_t index)
{
    // A remembered position outside the list (a damaged device file) selects the first one.
    if (index < 0 || index >= TotalTabCount)
        index = 0;
    // Without a list there is no tab here, and returning before step 1 leaves mIndex and the saved
    // position untouched.
    SocialTab* item = TabAt(index);
    if (item == nullptr)
        return;
    // 1.
    mIndex = index;
    if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
        local->LastSocialTabIndex = index;
        local->Save();
    }
    // 2.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        const SocialTabType type = item->Type();
        // The flags come from the tab's type, not its position, since positions 1 and 2 change
        // their meaning with the corps.
        node->Set("ShowFriendUI", type == SocialTabType::friend_);
        node->Set("ShowGenerateUI", type == SocialTabType::generateCorps);
        node->Set("ShowCorpsListUI", type == SocialTabType::corps);
        node->Set("ShowSearchUI", type == SocialTabType::searchCorps);
        node->Set("TabIndex", index);
        node->PropagateChanges(true);
    }
    // 3. Selecting the active tab again leaves and enters it again.
    if (IsActivePage()) {
        SocialTab* previous = mActiveTab;
        // Set before the two calls, so IsActiveTab already answers for the new tab while the old
        // one is leaving.
        mActiveTab = item;
        if (previous != nullptr)
            previous->OnLeaveTab();
        item->OnEnterTab();
    }
    // 4.
    CheckCorpsKicked();
}

void SocialUI::OnSelectTabButton(int32_t index)
{
    // Checked here because ChangeTab would turn a bad position into 0 and switch to the friends
    // tab instead of refusing.
    if (index < 0 || index >= TotalTabCount) {
        PlayBuzz();
        return;
    }
    if (index != 0 && IsCorpsNotOpened()) {
        PlayBuzz();
        LobbyUtil::ShowNotify(TextOrId("Corps.Text.NeedClearTutorial"), true);
        return;
    }
    PlayFirstUISound();
    ChangeTab(index);
}

void SocialUI::OnTabEnter()
{
    const std::shared_ptr<LocalData>& local = GetLocalData();
    ChangeTab(local != nullptr ? local->LastSocialTabIndex : 0);
    CorpsJoinPopupUI::CheckCorpsInvited();
}

void SocialUI::OnTabLeave()
{
    if (mActiveTab == nullptr)
        return;
    mActiveTab->OnLeaveTab();
    // Null marks the page as left: a second leave, OnTabReenter and CheckCorpsKicked then do
    // nothing.
    mActiveTab = nullptr;
}

void SocialUI::OnTabReenter()
{
    if (mActiveTab == nullptr || IsCorpsNotOpened())
        return;
    ChangeTab(mIndex == 0 ? 1 : 0);
}

void SocialUI::OnAccountUpdated()
{
    const LobbyUI* lobby = mLobby.Get();
    if (lobby == nullptr)
        return;
    // 1.
    if (lobby->CorpsChanged() || !mSocialTabs) {
        // The first update passes true, later corps changes false. Reset comes after the rebuild,
        // so tabs created by it are reset as well.
        UpdateTabList(!mSocialTabs);
        Reset();
    }
    // 2.
    const bool opened = !IsCorpsNotOpened();
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("CorpsOpened", opened);
    // 3.
    if (!opened) {
        // With corps content locked, the friends tab is still updated and the corps tabs are
        // skipped.
        if (Torka::FriendTab* friends = FriendTab())
            friends->OnAccountUpdated();
        return;
    }
    // Goes through the three listed positions, so a tab kept in mAllTabs but currently unlisted
    // gets no update.
    for (int32_t position = 0; position < TotalTabCount; ++position)
        if (SocialTab* tab = TabAt(position))
            tab->OnAccountUpdated();
    CheckCorpsKicked();
}

void SocialUI::Reset()
{
    // Covers unlisted tabs too; otherwise one could return after a later corps change with its old
    // state.
    for (const std::unique_ptr<SocialTab>& tab : mAllTabs)
        tab->Reset();
}

void SocialUI::LocalizeDynamic()
{
    PublishCaptions();
    for (const std::unique_ptr<SocialTab>& tab : mAllTabs)
        tab->LocalizeDynamic();
}

void SocialUI::CheckCorpsKicked()
{
    // 1.
    if (!IsActivePage() || mActiveTab == nullptr || mActiveTab->Type() == SocialTabType::friend_)
        return;
    const LobbyUI* lobby = mLobby.Get();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    const std::shared_ptr<LocalData>& local = GetLocalData();
    // An empty list leaves before the stored time is touched, so a first check stays a first check
    // until there is an expulsion to look at.
    if (faction == nullptr || faction->KickedCorps.empty() || local == nullptr)
        return;
    PerFactionData* perFaction = local->CurrFactData(lobby->CurrentFaction());
    if (perFaction == nullptr)
        return;
    // 2. Expulsions of the last hour count on the first check.
    const int32_t now = OstrelLib::LDateTime::Now();
    // The time is kept per faction, and 0 means no check was stored yet. With now 10000 the limit
    // becomes 6400: an expulsion at 7000 is told and 10000 stored, while one at 6400 is not told
    // and 6400 is stored.
    int32_t lastCheck = perFaction->KickedCorpsNotifiedTime;
    if (lastCheck == 0)
        lastCheck = now - FirstKickedCheckWindow;
    // 3.
    if (std::any_of(faction->KickedCorps.begin(), faction->KickedCorps.end(),
                    [lastCheck](const auto& entry) { return entry.second > lastCheck; })) {
        LobbyUtil::ShowNotify(TextOrId("Corps.Text.BannedCorps"), true);
        lastCheck = now;
    }
    // 4.
    if (lastCheck != perFaction->KickedCorpsNotifiedTime) {
        // Saving on a change alone avoids a device write at every tab switch and account update.
        perFaction->KickedCorpsNotifiedTime = lastCheck;
        local->Save();
    }
}

void SocialUI::AdjustResolutionAnchor()
{
    switch (LobbyUtil::IsDiffrentFromSafeArea()) {
    case LobbyUtil::ENotchType::Top:
        ShiftAnchor(*this, "iosX_Top", 0, -70);
        break;
    case LobbyUtil::ENotchType::Bottom:
        ShiftBottomGroup(*this);
        break;
    // Both edges: the top widget moves by -70 and the bottom group by 50 as in the single cases,
    // and the two "Both" widgets are moved besides.
    case LobbyUtil::ENotchType::Both:
        ShiftAnchor(*this, "iosX_Generate_Both", 50, -70);
        ShiftAnchor(*this, "iosX_CorpsInfo_Both", 50, 0);
        ShiftAnchor(*this, "iosX_Top", 0, -70);
        ShiftBottomGroup(*this);
        break;
    default:
        break;
    }
}

bool SocialUI::RefreshRequestPopup()
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    FriendRequestPopupUI* popup = manager != nullptr ? manager->GetLayer<FriendRequestPopupUI>() : nullptr;
    // A closing popup counts as absent, so true means that an open popup was redrawn.
    if (popup == nullptr || popup->IsClosing())
        return false;
    popup->RefreshRequests();
    return true;
}

void SocialUI::RefreshHighlights()
{
    if (const LobbyUI* lobby = mLobby.Get())
        if (UIHighlight* highlight = lobby->GetUIHighlight())
            highlight->Refresh();
}

}  // namespace Torka
