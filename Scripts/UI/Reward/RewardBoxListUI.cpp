/*
 * Builds the row of crate items for the opening show and runs its single motion. Init installs the
 * node, clears the grid, gathers the crates and adds an item for each distinct crate whose data
 * rows are found. mPendingBoxDatayardList ties crate ids to those items in strip order. Motion
 * reads that map to pick the clips and then takes the opened crate out of it, so Init has to run
 * before ShowMotion.
 */
#include "Scripts/UI/Reward/RewardBoxListUI.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"

#include <utility>

namespace Torka {

RewardBoxListUI::RewardBoxListUI() = default;

RewardBoxListUI::RewardBoxListUI(const RewardBoxListUI& other) : Cloneable(other) {}

RewardBoxListUI::~RewardBoxListUI() = default;

std::vector<uint32_t> RewardBoxListUI::ItemIds() const
{
    std::vector<uint32_t> ids;
    for (const auto& [id, node] : mPendingBoxDatayardList)
        ids.push_back(id);
    return ids;
}

Nimbra::NimbraDatayard* RewardBoxListUI::Item(uint32_t uniqueId) const
{
    // Null both for an id that has no item and for an item whose node is gone.
    const auto found = mPendingBoxDatayardList.find(uniqueId);
    return found != mPendingBoxDatayardList.end() ? found->second.Get() : nullptr;
}

void RewardBoxListUI::Init(Nimbra::NimbraDatayard* parent,
                           std::shared_ptr<RewardBoxTakeResult> rewardBoxTakeResult)
{
    // 1.
    mDatayard = &Nimbra::NimbraDatayard::Install(Owner(), parent);
    mPendingBoxDatayardList.clear();
    // Kept even when the grid is missing: the map is empty then, and Motion still waits and
    // reports completion.
    mRewardBoxTakeResult = std::move(rewardBoxTakeResult);
    // 2.
    if (!ClearBoxList())
        return;
    // 3., 4.
    UpdateBoxDatayard(GeneratePendingBoxList());
}

bool RewardBoxListUI::ClearBoxList()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    Nimbra::NimbraGrid* grid =
        node != nullptr ? Nimbra::NimbraDatayardExt::FindGrid(*node, GridName) : nullptr;
    if (grid == nullptr) {
        OstrelLib::LDebug::Warn("{}: no grid \"{}\": the pending-crate strip stays empty", TemplateName,
                                GridName);
        return false;
    }
    grid->ClearItems();
    mPendingBoxDatayardList.clear();
    return true;
}

// The opened crate goes first unless the account's first pending crate is the same one. Opening A
// with B, C pending gives A, B, C; with A, B pending the list is just A, B.
std::vector<std::shared_ptr<RewardBoxTakeResult>> RewardBoxListUI::GeneratePendingBoxList() const
{
    std::vector<std::shared_ptr<RewardBoxTakeResult>> list;
    const std::shared_ptr<Account>& account = GetAccount();
    const std::shared_ptr<RewardBoxTakeResult> first =
        account != nullptr ? account->FirstPendingBox() : nullptr;
    if (mRewardBoxTakeResult != nullptr && (first == nullptr || !first->IsSame(*mRewardBoxTakeResult)))
        list.push_back(mRewardBoxTakeResult);
    if (account != nullptr && account->PendingRewardBox)
        for (const std::shared_ptr<RewardBoxTakeResult>& box : *account->PendingRewardBox)
            if (box != nullptr)
                list.push_back(box);
    return list;
}

void RewardBoxListUI::UpdateBoxDatayard(
    const std::vector<std::shared_ptr<RewardBoxTakeResult>>& pendingBoxList)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    Nimbra::NimbraGrid* grid =
        node != nullptr ? Nimbra::NimbraDatayardExt::FindGrid(*node, GridName) : nullptr;
    if (grid == nullptr)
        return;
    for (const std::shared_ptr<RewardBoxTakeResult>& box : pendingBoxList) {
        const std::shared_ptr<RewardBoxData> row = DataUtil::GetRewardBoxDataByKey(box->Key);
        const std::shared_ptr<const BoxGradeData> grade =
            row != nullptr ? LobbyUtil::FindBoxGrade(row->grade) : nullptr;
        // Either lookup may fail: no crate row, or a crate row whose grade has no row. Both skip
        // only this crate.
        if (grade == nullptr) {
            OstrelLib::LDebug::Warn("Pending crate {}: {} has no row \"{}\"; it is left out of the strip",
                                    box->UniqueId, row == nullptr ? "RewardBoxList" : "BoxGradeData",
                                    row == nullptr ? box->Key : row->grade);
            continue;
        }
        // GeneratePendingBoxList compares the opened crate with the first pending one only, so a
        // repeated id can still arrive here. The first item wins.
        if (mPendingBoxDatayardList.contains(box->UniqueId))
            continue;
        Nimbra::NimbraDatayard* item = grid->AddItem(0);
        if (item == nullptr)
            continue;
        item->Set("BoxGrade", RewardBoxUI::BoxAssetOf(*grade, row.get()));
        mPendingBoxDatayardList.emplace(box->UniqueId, item);
    }
    // Once, after the loop, so that the layout covers the whole row.
    grid->Reposition();
}

Host::Routine RewardBoxListUI::ShowMotion(std::function<void()> onComplete)
{
    return Motion(this, std::move(onComplete));
}

// On a Ref: the show's Clear may close the strip while the routine waits.
Host::Routine RewardBoxListUI::Motion(Host::Ref<RewardBoxListUI> self, std::function<void()> onComplete)
{
    // 1.
    if (RewardBoxListUI* strip = self.Get()) {
        // With no opened crate the id falls back to 0, and items with other ids get the shift
        // clip.
        const uint32_t opened =
            strip->mRewardBoxTakeResult != nullptr ? strip->mRewardBoxTakeResult->UniqueId : 0;
        for (const auto& [id, node] : strip->mPendingBoxDatayardList) {
            Nimbra::NimbraDatayard* item = node.Get();
            Host::ClipPlayer* ani =
                item != nullptr ? item->Owner().GetComponent<Host::ClipPlayer>() : nullptr;
            if (ani != nullptr)
                ani->Play(id == opened ? PopClip : ShiftClip);
        }
    }
    // 2.
    co_yield Host::Wait::Seconds(MotionSec);
    // 3.
    RewardBoxListUI* strip = self.Get();
    // The strip was closed during the wait: the routine ends without calling onComplete.
    if (strip == nullptr)
        co_return;
    // The map must lose the opened crate before the test below, or a strip holding just that crate
    // would never count as empty. Its grid item is not removed here.
    if (strip->mRewardBoxTakeResult != nullptr)
        strip->mPendingBoxDatayardList.erase(strip->mRewardBoxTakeResult->UniqueId);
    if (strip->mPendingBoxDatayardList.empty() && onComplete)
        onComplete();
}

}  // namespace Torka
