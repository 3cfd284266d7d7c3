#include "Scripts/UI/LobbyUI.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/UI/LobbyNeighbours.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

void LobbyTabPage::Init(LobbyUI& /*lobby*/, Nimbra::NimbraDatayard* /*dataParent*/) {}

bool LobbyTabPage::IsActivePage() const
{
    return false;
}

void NavBarUI::Init(int32_t /*panelDepth*/, std::function<void(LobbyTab)> onTabChange)
{
    mOnTabChange = std::move(onTabChange);
}
void NavBarUI::SyncTabIndex(LobbyTab /*tab*/) {}
void NavBarUI::SetVisible(bool /*visible*/) {}
void NavBarUI::AdjustResolutionAnchor() {}
void NavBarUI::OnSelectTab(const std::string& /*index*/) {}

LobbyUI::LobbyUI() = default;
LobbyUI::LobbyUI(const LobbyUI& other) : Cloneable(other) {}
LobbyUI::~LobbyUI() = default;

std::vector<std::string> LobbyUI::GetPreloadResources()
{
    return {"Widgets/Lobby",  "Widgets/Shop",           "Widgets/Deck", "Widgets/Battle",
            "Widgets/Social", "Widgets/ChallengeLobby", "Widgets/Match"};
}

Host::Routine LobbyUI::InitAsync()
{
    co_yield nullptr;
}

void LobbyUI::AfterLogin(const S_Login& /*loginPkt*/)
{
    mInitialized = true;
}

bool LobbyUI::ChangeTab(LobbyTab /*tab*/)
{
    return false;
}
LobbyTabPage* LobbyUI::GetTab(LobbyTab tab) const
{
    const auto index = static_cast<std::size_t>(tab);
    return index < mTabs.size() ? mTabs[index].Get() : nullptr;
}
bool LobbyUI::IsActivePage(const LobbyTabPage& page) const
{
    return ActiveTabPage() == &page;
}
LobbyTabPage* LobbyUI::ActiveTabPage() const
{
    return mActiveTabIndex >= 0 ? GetTab(static_cast<LobbyTab>(mActiveTabIndex)) : nullptr;
}
void LobbyUI::SetBattleMode(bool battleMode)
{
    mBattleMode = battleMode;
}
void LobbyUI::OnCompleteFactionLevelUp()
{
    mPrevFactData = mCurrentFactData;
}
const CorpsBasicInfo* LobbyUI::GetCorpsInfo() const
{
    return nullptr;
}
void LobbyUI::SetGoldValue(int32_t /*value*/) {}
void LobbyUI::SetGemValue(int32_t /*value*/) {}
void LobbyUI::SetSkillScoreValue(int32_t /*value*/) {}
void LobbyUI::SetFactionLevelValue(int32_t /*value*/) {}
void LobbyUI::OnTabChangeButton(LobbyTab tab)
{
    ChangeTab(tab);
}
void LobbyUI::OnSettingButton() {}
void LobbyUI::OnGoToShopButton(const std::string& /*itemType*/) {}
void LobbyUI::OnStartTrainingButton() {}
void LobbyUI::OnAccountUpdated() {}
void LobbyUI::OnBackButton() {}
void LobbyUI::LocalizeDynamic() {}
void LobbyUI::OnResetAccount()
{
    mCurrentFaction = Faction::none;
}
void LobbyUI::OnEnable() {}
void LobbyUI::OnDisable() {}

}  // namespace Torka
