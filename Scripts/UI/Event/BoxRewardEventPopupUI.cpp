/*
 * Runs the pop-up of a point event whose steps pay gold, gems or crates. Init takes the faction's
 * valid event, collects the reward rows that fit its arena and sorts them by step; the gauge and
 * the slots are both built from that sorted list, so the sort has to come first. A pressed slot
 * either claims its step from the server or opens an information pop-up about the reward. A
 * claim's reply is applied to the account, and account updates redraw the slots. A routine
 * rewrites the remaining time about once a second and closes the pop-up when the claim period is
 * over.
 */
#include "Scripts/UI/Event/BoxRewardEventPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Event/AttendanceBoxInfoPopupUI.h"
#include "Scripts/UI/Event/AttendanceGoldGemInfoPopUpUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardPanel.h"
#include "Scripts/UI/UIHighlight.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace Torka {

using Nimbra::NimbraValue;

namespace {

// Null means no faction, no event info or no entry for this event. The pointer leads into the
// faction's own map, so callers look it up anew instead of keeping it across account updates.
const BoxEventItem* EventItem(const std::string& eventId)
{
    const AccountFaction* faction = LobbyUtil::LobbyOrCurrentFactionData();
    if (faction == nullptr || faction->BoxEventInfo == nullptr)
        return nullptr;
    const auto found = faction->BoxEventInfo->BoxEvents.find(eventId);
    return found != faction->BoxEventInfo->BoxEvents.end() ? &found->second : nullptr;
}

// The crate count after "*", 1 when it is not a number.
int32_t CountOr1(std::string_view text)
{
    text = OstrelLib::LNumberParse::TrimBlanks(text);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed: "3" gives 3, while "3a", an empty text or a number too
    // large for int32_t gives 1. A parsed 0 or negative number is returned as it is.
    return !text.empty() && error == std::errc{} && end == text.data() + text.size() ? value : 1;
}

std::string EventRemainText(int32_t seconds)
{
    TorkaString* strings = String();
    // Without the string table the bare number of seconds is shown.
    return strings != nullptr ? strings->RemainTimeStr(seconds, false) : std::to_string(seconds);
}

}  // namespace

// ---- Slot

void BoxRewardEventGridItem::Init(Nimbra::NimbraDatayard* itemDatayard,
                                  std::shared_ptr<BoxEventRewardData> rewardData)
{
    mDatayard = itemDatayard;
    mRewardData = std::move(rewardData);
    if (itemDatayard == nullptr || mRewardData == nullptr)
        return;
    // weak_from_this needs the slot to be owned by a shared_ptr already, which is why BuildSlots
    // uses make_shared before Init. The weak pointer keeps the node's action from holding the slot
    // alive; a press after the slot is gone does nothing.
    std::weak_ptr<BoxRewardEventGridItem> self = weak_from_this();
    itemDatayard->Set("Claim", NimbraValue::Function([self] {
                          if (const auto item = self.lock())
                              item->OnClaim();
                      }));
    // The reward comes from the fixed row and is set once here, while Refresh holds what changes
    // with the account and runs again on updates. SetReward uses the node and the row unchecked
    // and relies on the test above.
    SetReward();
    Refresh();
}

void BoxRewardEventGridItem::SetReward()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const BoxEventRewardData& row = *mRewardData;
    // 1.
    mRewardType = RewardType::None;
    mAmount = 0;
    // One reward is shown per row, in the order gold, gem, crate: a row with gold 100 and gem 5
    // shows 100 gold.
    if (row.gold > 0) {
        mRewardType = RewardType::Gold;
        mAmount = row.gold;
    } else if (row.gem > 0) {
        mRewardType = RewardType::Gem;
        mAmount = row.gem;
    } else if (!row.box.empty()) {
        mRewardType = RewardType::Box;
        const std::string_view box = row.box;
        // The crate text is a grade with an optional count. "silver * 2" has its star at 7, giving
        // "silver" after trimming and a count of 2. Without a star, substr takes the whole text
        // and the amount is 1.
        const std::size_t star = box.find('*');
        mRewardBoxId = std::string(OstrelLib::LNumberParse::TrimBlanks(box.substr(0, star)));
        mAmount = star == std::string_view::npos ? 1 : CountOr1(box.substr(star + 1));
        mRewardId = row.icon;
        if (Host::SceneObject* mesh = Nimbra::NimbraTagFindExt::FindNimbraTag(node->Owner(), "BoxMesh"))
            mesh->GetTransform().SetLocalScale(Host::Vector3{row.boxScale, row.boxScale, row.boxScale});
    }
    // 2.
    mImageObj = Nimbra::NimbraTagFindExt::FindNimbraTag(node->Owner(), "Image");
    auto* model = Nimbra::NimbraTagFindExt::FindNimbraTag<RewardBoxUI>(node->Owner(), "BoxRewardBoxUI");
    // Model and image are both reset before one is filled, so a slot never shows the two together.
    if (model != nullptr)
        model->Clear();
    if (Host::SceneObject* image = mImageObj.Get())
        image->SetActive(false);
    // 3.
    if (mRewardType != RewardType::Box) {
        node->Set("Image", mRewardType == RewardType::None ? std::string() : row.icon);
        if (Host::SceneObject* image = mImageObj.Get())
            image->SetActive(true);
    } else {
        // 4.
        const auto& data = GetGameData();
        // The crate's own grade decides whether the row is usable; the grade named by the row's
        // icon then replaces it for display if it exists. An unknown grade falls back to "silver",
        // and mRewardBoxId changes with it so that the information pop-up opened by OnClaim
        // matches the crate shown. If that entry is missing too, grade stays null and the model
        // remains cleared.
        const BoxGradeData* grade = nullptr;
        if (data != nullptr) {
            auto found = data->BoxGradeData.find(mRewardBoxId);
            if (found == data->BoxGradeData.end() || found->second == nullptr) {
                mRewardBoxId = "silver";
                found = data->BoxGradeData.find(mRewardBoxId);
            } else if (const auto icon = data->BoxGradeData.find(mRewardId);
                       icon != data->BoxGradeData.end() && icon->second != nullptr) {
                found = icon;
            }
            if (found != data->BoxGradeData.end())
                grade = found->second.get();
        }
        const AccountFaction* faction = LobbyUtil::LobbyOrCurrentFactionData();
        if (model != nullptr && grade != nullptr) {
            // With no faction at hand the crate is drawn as one of arena_0.
            model->SetBox(grade, faction != nullptr ? faction->ArenaNum : ArenaType::arena_0, "Opened");
            model->SetEffectScale(0.5f);
        }
    }
    // 5.
    node->Set("Amount", fmt::format("X {}", mAmount));
}

void BoxRewardEventGridItem::Refresh()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // Slots for which the template had no node are kept in the list without node or row, so this
    // test is reached in normal use.
    if (node == nullptr || mRewardData == nullptr)
        return;
    const BoxEventItem* item = EventItem(mRewardData->eventId);
    node->Set("NeedPoint", mRewardData->eventPoint);
    // The account stores one step number, not a flag per step: with ClaimedRewardStep at 3, steps
    // 1 to 3 show as claimed. No entry for the event means nothing is claimed yet.
    node->Set("Claimed", item != nullptr && item->ClaimedRewardStep >= mRewardData->rewardStep);
    node->Set("CanClaim", CanClaim());
    const OstrelLib::LStringParam step("value1", std::to_string(mRewardData->rewardStep));
    node->Set("GradeTitle", TextOrId("Event.BoxGetEvent.Grade_Info", &step));
}

// Reads the account anew at each call, so Refresh and OnClaim judge by the same rule but each by
// the state of its own moment.
bool BoxRewardEventGridItem::CanClaim() const
{
    const AccountFaction* faction = LobbyUtil::LobbyOrCurrentFactionData();
    return mRewardData != nullptr && faction != nullptr && faction->BoxEventInfo != nullptr &&
           faction->BoxEventInfo->CanClaimReward(mRewardData->eventId, mRewardData->rewardStep,
                                                 faction->ArenaNum);
}

void BoxRewardEventGridItem::OnClaim()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || mRewardData == nullptr)
        return;
    // Asked again at the press, since the published "CanClaim" may be older than the account. A
    // step that can't be claimed, whether not yet reached or already taken, goes on to the
    // information pop-up below.
    if (CanClaim()) {
        ServerComm* comm = GetServerComm();
        const AccountFaction* faction = LobbyUtil::LobbyOrCurrentFactionData();
        // Both are tested before BlockUI, so leaving here can't keep the input blocked.
        if (comm == nullptr || faction == nullptr)
            return;
        LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
        // The start point of the reward motion is copied now, because the node may be gone when
        // the reply comes. The handlers capture no slot either, so the reward is still presented
        // after the pop-up closes.
        const Host::Vector3 from = node->GetTransform().Position();
        comm->Send<S_ClaimBoxReward>(
            "ClaimBoxReward",
            C_ClaimBoxReward{faction->Faction, mRewardData->eventId, mRewardData->rewardStep},
            [from](const S_ClaimBoxReward& reply, const std::any&) { OnClaimed(reply, from); },
            [](int32_t code, const std::any&) {
                // Negative codes show no message from here.
                if (code >= 0)
                    LobbyUtil::ShowGenericError();
            },
            [](const std::any&) { LobbyFunc::UnblockUI(); });
        return;
    }
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    // A row of kind None matches neither branch, so pressing it opens nothing.
    if (mRewardType == RewardType::Gold || mRewardType == RewardType::Gem) {
        LobbyUtil::PlayUISound(mRewardType == RewardType::Gold ? "shopGoldPopup" : "shopGemPopup");
        if (auto* info =
                manager->AddLayer<AttendanceGoldGemInfoPopUpUI>(AttendanceGoldGemInfoPopUpUI::TemplateName))
            info->Init(node, mRewardData->icon, mAmount, mRewardType);
    } else if (mRewardType == RewardType::Box) {
        if (auto* info =
                manager->AddLayer<AttendanceBoxInfoPopupUI>(AttendanceBoxInfoPopupUI::EventTemplateName))
            info->Init(node, mRewardBoxId);
    }
}

// Works from the reply and the saved position alone, without a slot. The account is applied first,
// so the slots are already up to date when the reward motion starts.
void BoxRewardEventGridItem::OnClaimed(const S_ClaimBoxReward& reply, Host::Vector3 from)
{
    // The account update refreshes every open pop-up's slots.
    if (reply.Account != nullptr)
        AccountExt::ApplyToTorkaAccount(reply.Account);
    const BoxEventRewardResult* result = reply.TakeResult.get();
    // A reply without a result still updates the account but presents nothing.
    if (result == nullptr)
        return;
    LobbyMotion* motion = GetLobbyMotion();
    if (result->Box != nullptr) {
        if (motion != nullptr)
            motion->QueueRewardBox(result->Box, false);
        // Raised and confirmed even when there is no lobby motion to queue the crate in; the
        // motion affects just the display.
        RewardPanel::OnTakeResultQueued().Raise(*result->Box);
        // The server keeps a claimed crate as the last result until it is confirmed.
        RewardPanel::ConfirmRewardBox(result->Box);
    } else if (result->Gold > 0) {
        LobbyUtil::PlayUISound("buyGold");
        if (motion != nullptr)
            motion->PlayGoldMotion(result->Gold, from);
    } else if (result->Gem > 0) {
        LobbyUtil::PlayUISound("buyGem");
        if (motion != nullptr)
            motion->PlayGemMotion(result->Gem, from);
    }
}

// ---- Pop-up

BoxRewardEventPopupUI::BoxRewardEventPopupUI() = default;

BoxRewardEventPopupUI::BoxRewardEventPopupUI(const BoxRewardEventPopupUI& other) : Cloneable(other) {}

BoxRewardEventPopupUI::~BoxRewardEventPopupUI() = default;

// Gives how much of the stretch from before to point is filled, held within 0 to 1: 150 points
// between 100 and 200 give 0.5. A stretch of no length would divide by zero, so it counts as full
// or empty depending on whether point is reached. The subtraction is done in double, so int32_t
// can't overflow.
float BoxRewardEventPopupUI::SegmentRatio(int32_t points, int32_t before, int32_t point)
{
    if (point <= before)
        return points >= point ? 1.0f : 0.0f;
    const double ratio = (static_cast<double>(points) - before) / (static_cast<double>(point) - before);
    return static_cast<float>(std::clamp(ratio, 0.0, 1.0));
}

// The width grows in proportion until total reaches one StepShare, then stays at GradationWidth.
// Half a StepShare gives half the width.
float BoxRewardEventPopupUI::GradationSize(float total)
{
    return total >= StepShare ? GradationWidth : total / StepShare * GradationWidth;
}

// Maps total from 0..1 onto -BarHalfWidth..BarHalfWidth. Both branches lie on the same straight
// line and meet at 0 for a total of 0.5; 0.25 gives minus half of BarHalfWidth and 0.75 plus half.
float BoxRewardEventPopupUI::ProgressBarPosition(float total)
{
    if (total >= 0.5f)
        return (total - 0.5f) * 2.0f * BarHalfWidth;
    return -BarHalfWidth + total * 2.0f * BarHalfWidth;
}

// Places count from 1, like the numbers in the "RewardSlot_" tags, so place 1 is index 0. Zero,
// negative and too large places give null.
BoxRewardEventGridItem* BoxRewardEventPopupUI::Item(int32_t place) const
{
    return place >= 1 && static_cast<std::size_t>(place) <= mRewardItems.size()
               ? mRewardItems[static_cast<std::size_t>(place - 1)].get()
               : nullptr;
}

void BoxRewardEventPopupUI::Init(Nimbra::NimbraDatayard* parent)
{
    // 1.
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    // Without a node to stand under, nothing is built and the time routine isn't started.
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    Host::Ref<BoxRewardEventPopupUI> self = this;
    node.Set("Close", NimbraValue::Function([self] {
                 if (BoxRewardEventPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
    // 2.
    const AccountFaction* faction = LobbyUtil::LobbyOrCurrentFactionData();
    const BoxEventItem* item = faction != nullptr && faction->BoxEventInfo != nullptr
                                   ? faction->BoxEventInfo->GetValidItemOrNull()
                                   : nullptr;
    // Past this test faction is known to be non-null as well, since item can only come from it;
    // the arena below is read on that ground.
    if (item == nullptr) {
        Close(true);
        return;
    }
    mEventId = item->Id;
    // 3.
    mGaugePointGrid = Nimbra::NimbraDatayardExt::FindGrid(node, GaugePointGridName);
    // BuildSlots appends, so slots of an earlier Init have to go first or the places would no
    // longer match the rows.
    mRewardItems.clear();
    // 4.
    mRewardDatas.clear();
    const int32_t arena = static_cast<int32_t>(faction->ArenaNum);
    if (const auto& data = GetGameData())
        for (const auto& [key, row] : data->BoxEventRewardData)
            if (row != nullptr && row->eventId == mEventId && row->arena.min <= arena &&
                arena <= row->arena.max)
                mRewardDatas.push_back(row);
    // Gauge and slots compare each row with the one before it, so they need step order, not the
    // table's. Rows with the same step keep their table order.
    std::stable_sort(mRewardDatas.begin(), mRewardDatas.end(),
                     [](const auto& a, const auto& b) { return a->rewardStep < b->rewardStep; });
    // 5.
    BuildGauge(item->EventPoints);
    BuildSlots(item->EventPoints);
    // 6.
    mTimeRoutine.Stop();
    // Stopping first keeps a repeated Init from leaving two routines writing to the node. The
    // routine gets a Ref instead of a plain pointer, so it can notice that the pop-up is gone.
    mTimeRoutine.Start(this, TimeRoutine(self));
    // 7.
    if (const auto& local = GetLocalData();
        local != nullptr && LocalBitFlagsExt::IsOff(*local, LocalBitFlags::Complete_BoxEventClick)) {
        // The flag is set at the first opening and the lobby's badges are refreshed just then;
        // later openings skip both.
        LocalBitFlagsExt::Set(*local, LocalBitFlags::Complete_BoxEventClick, true);
        if (const auto* lobby = dynamic_cast<LobbyUI*>(Lobby()); lobby != nullptr)
            if (UIHighlight* badges = lobby->GetUIHighlight())
                badges->Refresh();
    }
}

void BoxRewardEventPopupUI::BuildGauge(int32_t points)
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    Nimbra::NimbraGrid* grid = mGaugePointGrid.Get();
    // 1.
    if (grid != nullptr)
        grid->ClearItems();
    // Each step is worth the same StepShare of the bar, however far apart the points lie. With
    // steps at 100 and 200 and 150 points, total is one full share plus half a share. The sum is
    // kept outside the grid test, so the bar is right even without a grid.
    float total = 0;
    int32_t before = 0;
    for (std::size_t i = 0; i < mRewardDatas.size(); ++i) {
        const int32_t point = mRewardDatas[i]->eventPoint;
        if (Nimbra::NimbraDatayard* gaugePoint = grid != nullptr ? grid->AddItem(0) : nullptr) {
            gaugePoint->Set("HasEnoughPoint", points >= point);
            gaugePoint->Set("RewardLevel", static_cast<int32_t>(i + 1));
            gaugePoint->Set("Point", point);
        }
        total += SegmentRatio(points, before, point) * StepShare;
        before = point;
    }
    // 2.
    if (grid != nullptr)
        grid->Reposition();
    node.Set("TotalPointRatio", total);
    node.Set("CurrentPoint", points);
    // 3. and 4.
    node.Set("GradationSize", GradationSize(total));
    node.Set("ProgressBarPosition", ProgressBarPosition(total));
}

void BoxRewardEventPopupUI::BuildSlots(int32_t points)
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    for (std::size_t i = 0; i < mRewardDatas.size(); ++i) {
        const std::string place = std::to_string(i + 1);
        auto slot = std::make_shared<BoxRewardEventGridItem>();
        Nimbra::NimbraDatayard* slotNode =
            Nimbra::NimbraTagFindExt::FindDatayard(node, "RewardSlot_" + place);
        // The template holds one slot per step; a step without one is left out of the slots.
        if (slotNode != nullptr)
            slot->Init(slotNode, mRewardDatas[i]);
        // Stored even when the template has no node for it, so that place n in Item still means
        // row n.
        mRewardItems.push_back(std::move(slot));
        // The key i stands for the stretch between slots i and i + 1, so the first row publishes
        // none. With steps at 100 and 200 and 150 points, "PointRatio_1" is 0.5.
        if (i >= 1)
            node.Set("PointRatio_" + std::to_string(i),
                     SegmentRatio(points, mRewardDatas[i - 1]->eventPoint, mRewardDatas[i]->eventPoint));
    }
}

void BoxRewardEventPopupUI::OnAccountUpdated()
{
    for (const auto& item : mRewardItems)
        item->Refresh();
}

void BoxRewardEventPopupUI::Close(bool immediate)
{
    // Stopped before the base class closes the layer, so no further tick writes to a node on its
    // way out.
    mTimeRoutine.Stop();
    LUILayerBase::Close(immediate);
}

Host::Routine BoxRewardEventPopupUI::TimeRoutine(Host::Ref<BoxRewardEventPopupUI> self)
{
    // 1.
    int32_t end = 0;
    // The dates are read once, before the loop. If no row matches the event both stay 0, and the
    // first check closes the pop-up as soon as the clock is above 0.
    int32_t claimEnd = 0;
    if (BoxRewardEventPopupUI* popup = self.Get())
        if (const auto& data = GetGameData())
            for (const auto& [key, row] : data->BoxEventCommonData)
                if (row != nullptr && row->eventId == popup->mEventId) {
                    end = OstrelLib::LDateTime::DateNumToSec(row->endDate, 0);
                    claimEnd = OstrelLib::LDateTime::DateNumToSec(row->rewardEndDate, 0);
                    break;
                }
    // The Ref is resolved again after each wait, because the pop-up may have been destroyed
    // meanwhile; the loop then simply ends.
    while (BoxRewardEventPopupUI* popup = self.Get()) {
        // 2.
        const int32_t now = OstrelLib::LDateTime::Now();
        // The comparison is strict, so the second equal to claimEnd still shows a remaining time
        // of 0. Close stops this routine through mTimeRoutine, hence the immediate return.
        if (claimEnd < now) {
            if (!popup->IsClosing())
                popup->Close(false);
            co_return;
        }
        // 3.
        if (Nimbra::NimbraDatayard* node = popup->mDatayard.Get()) {
            // Two periods follow each other: with end at 1000 and claimEnd at 1500, a clock of 900
            // shows 100 seconds of event left, and 1200 shows 300 seconds left to claim.
            if (now < end) {
                const OstrelLib::LStringParam remain("RemainTime", EventRemainText(end - now));
                node->Set("RemainedTime", TextOrId("Vip.Detail.EventRemainTime", &remain));
            } else {
                const OstrelLib::LStringParam remain("RemainTime", EventRemainText(claimEnd - now));
                node->Set("RemainedTime", TextOrId("Event.BoxGetEvent.RewardEnd_In", &remain));
            }
        }
        // 4.
        co_yield Host::Wait::Seconds(1.0f);
    }
}

}  // namespace Torka
