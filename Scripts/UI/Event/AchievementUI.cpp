/*
 * Builds a grid item for each listed achievement and fills it from the account's counters of
 * completed and rewarded steps. Init makes the items and keeps them by achievement id;
 * RefreshGridItem then republishes a single item, when it is made, after a reward and after a
 * failed request. Taking a reward sends the step to the server, and the reply's account is applied
 * before the item is refreshed, because the refresh reads the current account and not the reply.
 * Apart from the grid, opening the screen compares the account's completed steps with the game
 * service's list and reports those still locked there.
 */
#include "Scripts/UI/Event/AchievementUI.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Host/Analytics.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Achievement.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string>

namespace Torka {

using Nimbra::NimbraValue;

namespace {

// Without an account a default step info stands in, so callers need no null test of their own.
AchievementStepInfo StepInfo(int32_t id)
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->GetAchievementStepInfo(id) : AchievementStepInfo(0);
}

// Current / Required clamped to 0..1; a step that requires nothing is full.
float Gauge(const Achievement::Progress& progress)
{
    // Also keeps the division below from dividing by zero. The 0 / 0 progress used when there is
    // no account therefore shows a full gauge.
    if (progress.Required <= 0)
        return 1.0f;
    // Both sides are widened to double first, as integer division would give 0 for every
    // unfinished step. 3 of 4 gives 0.75, and 7 of 5 gives 1.4, which the clamp brings to 1.
    const double ratio = static_cast<double>(progress.Current) / static_cast<double>(progress.Required);
    return static_cast<float>(std::clamp(ratio, 0.0, 1.0));
}

}  // namespace

AchievementUI::AchievementUI() = default;

AchievementUI::AchievementUI(const AchievementUI& other) : Cloneable(other) {}

AchievementUI::~AchievementUI() = default;

// RefreshGridItem uses the number of rewarded steps as an index into this list, so the rows of an
// achievement must stand in the sheet in step order.
std::vector<std::shared_ptr<AchievementData>> AchievementUI::ShownSteps(int32_t id)
{
    std::vector<std::shared_ptr<AchievementData>> steps;
    if (const auto& data = GetGameData())
        for (const auto& row : data->AchievementData)
            if (row != nullptr && row->id == id && row->showInUI)
                steps.push_back(row);
    return steps;
}

void AchievementUI::Init(Nimbra::NimbraDatayard* dataParent)
{
    // 1.
    Host::Analytics::LogScreen(ScreenName, std::nullopt);
    // 2.
    mAchieveDatayard.clear();
    // The map is already empty at this point, so an early return leaves no items from a previous
    // Init behind.
    Nimbra::NimbraDatayard* under = dataParent != nullptr ? dataParent : NimbraRoot();
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    Host::Ref<AchievementUI> self = this;
    node.Set("Close", NimbraValue::Function([self] {
                 // The closing test keeps a second press during the closing from going back twice.
                 if (AchievementUI* layer = self.Get(); layer != nullptr && !layer->IsClosing())
                     layer->OnBackButton();
             }));
    // 3.
    Nimbra::NimbraGrid* grid = Nimbra::NimbraDatayardExt::FindGrid(node, GridName);
    // A missing grid skips the items but not the game-service synchronisation at the end.
    if (grid != nullptr) {
        // 4.
        if (const auto& data = GetGameData())
            for (const auto& row : data->AchievementData) {
                // The row of step 1 stands for the whole achievement: if it is hidden, no item is
                // made even when later steps are shown. The lookup drops a repeated step 1 row, so
                // the first one in the sheet wins.
                if (row == nullptr || row->step != 1 || !row->showInUI ||
                    mAchieveDatayard.find(row->id) != mAchieveDatayard.end())
                    continue;
                if (Nimbra::NimbraDatayard* item = grid->AddItem(0)) {
                    // Must be stored before the refresh, which finds the item through this map and
                    // would otherwise return without filling it.
                    mAchieveDatayard[row->id] = item;
                    RefreshGridItem(row->id);
                }
            }
        // Laid out once after the last item, not after each one.
        grid->Reposition();
    }
    // The game service catches up with the steps completed elsewhere each time the screen opens.
    SyncPlatformAchievement();
}

Nimbra::NimbraDatayard* AchievementUI::Item(int32_t id) const
{
    const auto found = mAchieveDatayard.find(id);
    // Null has two causes: the id never got an item, or the item's node no longer exists.
    return found != mAchieveDatayard.end() ? found->second.Get() : nullptr;
}

std::vector<int32_t> AchievementUI::ItemIds() const
{
    std::vector<int32_t> ids;
    // The order holds because tsl::ordered_map iterates in order of insertion and Init inserts in
    // sheet order.
    for (const auto& [id, item] : mAchieveDatayard)
        ids.push_back(id);
    return ids;
}

void AchievementUI::RefreshGridItem(int32_t id)
{
    // 1.
    Nimbra::NimbraDatayard* item = Item(id);
    if (item == nullptr)
        return;
    // 2.
    const std::vector<std::shared_ptr<AchievementData>> steps = ShownSteps(id);
    if (steps.empty())
        return;
    // Counts shown steps, not the highest step number, and serves as the total in the "Step" text
    // and as the bound of the index below.
    const int32_t count = static_cast<int32_t>(steps.size());
    // 3.
    const AchievementStepInfo info = StepInfo(id);
    item->Set("conditionType",
              std::string(OstrelLib::LEnum<AchievementType>::ToString(steps.front()->condition)));
    // 4.
    const bool complete = info.RewardReceivedStep >= count && info.CompletedStep >= count;
    // With 3 shown steps this takes at least 3 completed and 3 rewarded. A complete item returns
    // before the step, reward and progress values, which keep whatever they held.
    item->Set("IsAchievementCompelete", complete);
    if (complete)
        return;
    // 5.
    item->Set("IsStepCompelete", info.RewardReceivedStep < info.CompletedStep);
    // 6. The first step not rewarded; every shown step rewarded (but not all completed) keeps the last.
    const int32_t index = std::clamp(info.RewardReceivedStep, 0, count - 1);
    const std::shared_ptr<AchievementData>& current = steps[static_cast<std::size_t>(index)];
    // 7.
    item->Set("Step", fmt::format("{0} / {1}", current->step, count));
    item->Set("RewardGold", current->getGold);
    item->Set("RewardGem", current->getGem);
    Host::Ref<AchievementUI> self = this;
    // The lambda copies the shared pointer, so the row outlives the local list. The button thus
    // claims the step shown when it was bound, until the next refresh binds a new one.
    item->Set("TakeAchieveReward", NimbraValue::Function([self, current] {
                  if (AchievementUI* layer = self.Get(); layer != nullptr && !layer->IsClosing())
                      layer->OnTakeAchieveRewardButton(current);
              }));
    // 8.
    const std::shared_ptr<Account>& account = GetAccount();
    // 0 of 0 without an account, which the gauge shows as full.
    const Achievement::Progress progress =
        account != nullptr ? Achievement::GetProgress(*account, *current) : Achievement::Progress(0, 0);
    item->Set("Progress", fmt::format("{0} / {1}", progress.Current, progress.Required));
    item->Set("ProgressGauge", Gauge(progress));
}

void AchievementUI::OnTakeAchieveRewardButton(const std::shared_ptr<AchievementData>& achievementData)
{
    // 1.
    if (achievementData == nullptr)
        return;
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    // 2.
    LobbyUtil::PlayUISound("achievementReward");
    // 3.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    C_Achieve request;
    request.AchievementId = achievementData->id;
    request.Step = achievementData->step;
    Host::Ref<AchievementUI> self = this;
    comm->Send<S_Achieve>(
        "Achieve", request,
        // 4.
        [self](const S_Achieve& reply, const std::any& carried) {
            // The row passed as the last argument of Send comes back as `carried`. This form of
            // any_cast gives null unless the stored type matches exactly, so both callbacks must
            // name the same shared pointer type that is passed in.
            const auto* row = std::any_cast<std::shared_ptr<AchievementData>>(&carried);
            if (AchievementUI* layer = self.Get(); layer != nullptr && row != nullptr && *row != nullptr) {
                layer->OnAchieved(**row, reply);
                return;
            }
            // The screen has gone: the reward still reaches the account.
            if (reply.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(reply.Account);
        },
        // 5. No message of the screen's own; negative codes are the server client's.
        [self](int32_t, const std::any& carried) {
            // After a refusal the item is published again from the current account, so it shows
            // the state the client really holds.
            const auto* row = std::any_cast<std::shared_ptr<AchievementData>>(&carried);
            if (AchievementUI* layer = self.Get(); layer != nullptr && row != nullptr && *row != nullptr)
                layer->RefreshGridItem((*row)->id);
        },
        // 6.
        [](const std::any&) { LobbyFunc::UnblockUI(); }, achievementData);
}

// Applies the account first, because the refresh below reads its step counters from the current
// account. The item's anchor position is taken before the refresh, while the item still shows the
// claimed step.
void AchievementUI::OnAchieved(const AchievementData& row, const S_Achieve& reply)
{
    if (reply.Account != nullptr)
        AccountExt::ApplyToTorkaAccount(reply.Account);
    // Without an item there is nowhere to fly the coins from, and the method ends with the account
    // updated but no motion, refresh or report.
    Nimbra::NimbraDatayard* item = Item(row.id);
    if (item == nullptr)
        return;
    // The origin serves as the starting point when the item has no anchor.
    Host::Vector3 from{};
    if (Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(item->Owner(), RewardAnchorTag))
        from = anchor->GetTransform().Position();
    if (LobbyMotion* motion = GetLobbyMotion()) {
        if (reply.RewardGold > 0)
            motion->PlayGoldMotion(reply.RewardGold, from);
        if (reply.RewardGem > 0)
            motion->PlayGemMotion(reply.RewardGem, from);
    }
    RefreshGridItem(row.id);
    if (!row.storeAchievementId.empty())
        if (const auto& platform = GetPlatform())
            platform->ReportAchievement(row.storeAchievementId, 100);
}

void AchievementUI::SyncPlatformAchievement()
{
    // Both are needed: the sheet maps store ids to steps, and the platform is what gets asked and
    // told.
    const auto& platform = GetPlatform();
    const auto& data = GetGameData();
    if (platform == nullptr || data == nullptr)
        return;
    // 1. Store id -> its step completed; a later row of the same store id decides.
    std::map<std::string, bool> completed;
    // Evaluated now, before the service answers, so the callback works on the account's state at
    // the time of the call. With 2 completed steps, the row of step 2 gives true and that of step
    // 3 false.
    for (const auto& row : data->AchievementData)
        if (row != nullptr && !row->storeAchievementId.empty())
            completed[row->storeAchievementId] = StepInfo(row->id).CompletedStep >= row->step;
    // 2., 3.
    platform->LoadAchievements(
        [completed = std::move(completed)](std::optional<std::map<std::string, bool>> unlocked) {
            // Fetched again because the platform may have changed or gone while the list was
            // loading. An empty optional means there is no list to compare with, so nothing is
            // reported.
            const auto& service = GetPlatform();
            if (!unlocked || service == nullptr)
                return;
            for (const auto& [id, isUnlocked] : *unlocked) {
                // The loop runs over the service's list, so a store id it does not know is never
                // reported, even if its step is completed.
                const auto found = completed.find(id);
                if (!isUnlocked && found != completed.end() && found->second)
                    service->ReportAchievement(id, 100);
            }
        });
}

}  // namespace Torka
