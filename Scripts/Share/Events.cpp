// The operations of the joined events (EventInfo, declared with the faction part), the account-wide
// events and the box events.
#include "Scripts/Share/Events.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/CountMath.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>
#include <limits>

namespace Torka {

namespace {

using OstrelLib::LDateTime;

// Null without game data, for an unknown id and for an empty row alike. Joined ids are stored as
// text and can outlive their row, so callers must check the result.
std::shared_ptr<EventData> EventRow(const std::string& id)
{
    const auto& data = GetGameData();
    if (!data)
        return nullptr;
    const auto found = data->EventData.find(id);
    return found == data->EventData.end() ? nullptr : found->second;
}

// The table has another key, so this searches it and takes the first row of the event. The pointer
// belongs to the game data and must not be kept beyond it.
const BoxEventCommonData* BoxEventRow(const std::string& eventId)
{
    const auto& data = GetGameData();
    if (!data)
        return nullptr;
    for (const auto& [key, row] : data->BoxEventCommonData)
        if (row && row->eventId == eventId)
            return row.get();
    return nullptr;
}

// The event's reward rows, in table order.
std::vector<const BoxEventRewardData*> BoxRewardRows(const std::string& eventId)
{
    std::vector<const BoxEventRewardData*> rows;
    const auto& data = GetGameData();
    if (!data)
        return rows;
    for (const auto& [key, row] : data->BoxEventRewardData)
        if (row && row->eventId == eventId)
            rows.push_back(row.get());
    return rows;
}

// Without game data the cap is 0, and WinterTokenEvent::AddToken then refuses every token.
int32_t MaxToken()
{
    const auto& data = GetGameData();
    return data && data->WinterTokenEventData ? data->WinterTokenEventData->maxToken : 0;
}

}  // namespace

// ---- EventInfo

bool EventInfo::Add(const EventData& eventData, ArenaType arena)
{
    if (std::ranges::find(Events2, eventData.id) != Events2.end())
        return false;
    // Account-wide events are listed in Account::AccountEvent and join through AddAccountEvent,
    // not through this list.
    if (DataUtil::IsAccountEvent(eventData.type))
        return false;
    // The setting, the taken goods and the counter exist once per EventInfo, so a second rush
    // event would overwrite the first one's progress. It is also refused when no setting matches
    // its value and arena.
    if (DataUtil::IsRushEvent(eventData.type)) {
        for (const std::string& id : Events2) {
            const auto joined = EventRow(id);
            if (joined && DataUtil::IsRushEvent(joined->type))
                return false;
        }
        if (!InitTakeGoodsInfo(&eventData, arena))
            return false;
    } else {
        InitTakeGoodsInfo(&eventData, arena);
    }
    Events2.push_back(eventData.id);
    return true;
}

bool EventInfo::Remove(const std::string& id)
{
    const auto found = std::ranges::find(Events2, id);
    if (found == Events2.end())
        return false;
    // The row tells whether this is the rush event whose progress has to be cleared. Without a row
    // the id stays in the list.
    const auto row = EventRow(id);
    if (!row)
        return false;
    ClearTakeGoodsInfo(row.get());
    Events2.erase(std::ranges::find(Events2, id));
    return true;
}

bool EventInfo::InitTakeGoodsInfo(const EventData* eventData, ArenaType arena)
{
    if (!eventData || !DataUtil::IsRushEvent(eventData->type))
        return false;
    const auto& data = GetGameData();
    if (!data)
        return false;
    // The setting is chosen by the event's value together with the arena. The members are touched
    // only after it is found, so a failed call leaves earlier progress alone.
    const auto row = data->RushEventSettingData.find(RushEventSettingData::Key(eventData->value, arena));
    if (row == data->RushEventSettingData.end() || !row->second)
        return false;
    RushEventSettingData = row->second;
    TakenGoodsValue = 0;
    ProgressCounter = 0;
    return true;
}

void EventInfo::ClearTakeGoodsInfo(const EventData* eventData)
{
    // Removing an event of another type must not wipe the progress of a rush event that is still
    // joined.
    if (!eventData || !DataUtil::IsRushEvent(eventData->type))
        return;
    RushEventSettingData = nullptr;
    TakenGoodsValue = 0;
    ProgressCounter = 0;
}

// With several joined events of one type, the one joined first is returned.
std::shared_ptr<EventData> EventInfo::QueryByEventType(EventModeType type) const
{
    for (const std::string& id : Events2)
        if (auto row = EventRow(id); row && row->type == type)
            return row;
    return nullptr;
}

// The alternative held depends on the type: rush events give the text of the row's value,
// boxOpenTime gives a float kept within 0 to 1, so "1.5" becomes 1. Other types give nothing even
// when joined.
std::optional<std::variant<std::string, float>> EventInfo::GetValue(EventModeType type) const
{
    const auto row = QueryByEventType(type);
    if (!row)
        return std::nullopt;
    if (DataUtil::IsRushEvent(type))
        return row->value;
    if (type == EventModeType::boxOpenTime)
        return std::clamp(OstrelLib::LExtenstion::ToFloatSafe(row->value, 0.0f), 0.0f, 1.0f);
    return std::nullopt;
}

// Returns the goods of this call and adds them to TakenGoodsValue. The meaning of
// eventProgressValue depends on the type: for goldRush and gemRush it is how many table entries to
// sum, for aceRush an amount added to ProgressCounter.
int32_t EventInfo::TakeGoodsCount(int32_t eventProgressValue, EventModeType type)
{
    if (!RushEventSettingData)
        return 0;
    int64_t goods = 0;
    if (type == EventModeType::goldRush || type == EventModeType::gemRush) {
        const auto& table = RushEventSettingData->takeGoodsOnDestruction;
        // A value beyond the table gives nothing, not the sum of the whole table. With the table
        // 5, 3, 2 a value of 2 gives 8, 3 gives 10 and 4 gives 0.
        if (eventProgressValue > static_cast<int64_t>(table.size()))
            return 0;
        for (int32_t i = 0; i < eventProgressValue; ++i)
            goods += table[static_cast<std::size_t>(i)];
    } else if (type == EventModeType::aceRush) {
        // With a threshold of 10 and a counter of 7, adding 2 stores 9 and gives nothing. Adding 3
        // or 8 gives one good and sets the counter to 0; what goes over the threshold is not
        // carried on.
        if (int64_t{ProgressCounter} + eventProgressValue < RushEventSettingData->takeProgressThreshold) {
            ProgressCounter = ClampToInt32(int64_t{ProgressCounter} + eventProgressValue);
        } else {
            ProgressCounter = 0;
            goods = 1;
        }
    }
    const int32_t g = ClampToInt32(std::max<int64_t>(0, goods));
    TakenGoodsValue = ClampToInt32(int64_t{TakenGoodsValue} + g);
    return g;
}

// Removal must come first: it resets CollectEvent when a winterToken event has ended, and after
// the adding step that reset would hit the event just started.
void EventInfo::RefreshAccountEvent(Account& account)
{
    RemoveFinishedAccountEvent(account);
    AddProgressAccountEvent(account);
}

void EventInfo::RemoveFinishedAccountEvent(Account& account)
{
    if (!account.AccountEvent)
        return;
    bool winterTokenEnded = false;
    std::vector<std::string> kept;
    for (const std::string& id : *account.AccountEvent) {
        const auto row = EventRow(id);
        // The account's own time zone decides, so the same event can end at different moments for
        // two accounts.
        if (row && IsProgress(*row, account.TimeZone, 0)) {
            kept.push_back(id);
            continue;
        }
        winterTokenEnded = winterTokenEnded || (row && row->type == EventModeType::winterToken);
    }
    *account.AccountEvent = std::move(kept);
    if (winterTokenEnded && account.CollectEvent)
        account.CollectEvent->Reset();
}

void EventInfo::AddProgressAccountEvent(Account& account)
{
    const auto& data = GetGameData();
    if (!data)
        return;
    // Only these two types start by themselves. Repeated calls do no harm, because AddAccountEvent
    // refuses an id that is already listed.
    for (const auto& [id, row] : data->EventData)
        if (row && (row->type == EventModeType::winterToken || row->type == EventModeType::lendLeaseEpic))
            AddAccountEvent(account, *row);
}

bool EventInfo::AddAccountEvent(Account& account, const EventData& eventData)
{
    // This check protects the progress: going on for a listed id would replace its tokens and
    // claims with a new, empty event.
    if (account.AccountEvent &&
        std::ranges::find(*account.AccountEvent, eventData.id) != account.AccountEvent->end())
        return false;
    if (!IsProgress(eventData, account.TimeZone, 0))
        return false;
    if (!account.AccountEvent)
        account.AccountEvent.emplace();
    account.AccountEvent->push_back(eventData.id);
    if (eventData.type == EventModeType::lendLeaseEpic) {
        account.LendLeaseEpicEvent = LendLeaseEpicEvent::New();
    } else if (eventData.type == EventModeType::winterToken) {
        // An existing CollectEvent is kept and only its WinterTokenEvent is replaced.
        if (!account.CollectEvent)
            account.CollectEvent = CollectEvent::New();
        account.CollectEvent->WinterTokenEvent = WinterTokenEvent::New();
    }
    return true;
}

// ---- Token-collect and lend-lease epic events

std::shared_ptr<WinterTokenEvent> WinterTokenEvent::New()
{
    auto event = std::make_shared<WinterTokenEvent>();
    if (const auto& data = GetGameData()) {
        // One entry per table row, so a row's position is also its index in these lists. Without
        // game data both stay empty.
        event->ClaimedCollectRewards.assign(data->WinterTokenRewardData.size(), false);
        event->ShopBuyCount.assign(data->WinterTokenShopData.size(), 0);
    }
    return event;
}

// Token is the balance and stops at the cap, CollectedToken is the running total and takes the
// full amount. With a cap of 100, adding 10 to a balance of 95 gives 100, but the total grows by
// 10. At the cap the call is refused and the total stays too.
bool WinterTokenEvent::AddToken(int32_t value)
{
    const int32_t cap = MaxToken();
    if (Token >= cap)
        return false;
    Token = ClampToInt32(std::min<int64_t>(int64_t{Token} + value, cap));
    CollectedToken = ClampToInt32(int64_t{CollectedToken} + value);
    return true;
}

// Spending lowers only the balance. CollectedToken stays, so a reward step once reached is not
// lost.
bool WinterTokenEvent::UseToken(int32_t value)
{
    if (Token < value)
        return false;
    Token = ClampToInt32(int64_t{Token} - value);
    return true;
}

bool WinterTokenEvent::IsPrevRewardsClaimed(int32_t index) const
{
    if (index < 1)
        return true;
    // Keeps begin() + index within the list. Index 3 needs entries 0, 1 and 2, so an index equal
    // to the size is still allowed.
    if (static_cast<std::size_t>(index) > ClaimedCollectRewards.size())
        return false;
    return std::all_of(ClaimedCollectRewards.begin(), ClaimedCollectRewards.begin() + index,
                       [](bool b) { return b; });
}

// The number, counted from 1, of the last row whose takeTokenCount is reached; 0 for none. With
// rows at 10, 20 and 30 and 25 collected, the step is 2. It goes by the collected total, not by
// the balance.
int32_t WinterTokenEvent::GetCurrentStep() const
{
    const auto& data = GetGameData();
    if (!data)
        return 0;
    int32_t step = 0;
    for (std::size_t i = 0; i < data->WinterTokenRewardData.size(); ++i) {
        const auto& row = data->WinterTokenRewardData[i];
        if (row && row->takeTokenCount <= CollectedToken)
            step = static_cast<int32_t>(i + 1);
    }
    return step;
}

bool CollectEvent::AddToken(int32_t value, CollectTokenType type)
{
    if (value <= 0 || type != CollectTokenType::WinterToken || !WinterTokenEvent)
        return false;
    return WinterTokenEvent->AddToken(value);
}

int32_t CollectEvent::GetToken(CollectTokenType type) const
{
    return type == CollectTokenType::WinterToken && WinterTokenEvent ? WinterTokenEvent->Token : 0;
}

// Goes by the account's list alone and looks at no dates, so the answer is as fresh as the last
// RefreshAccountEvent.
CollectTokenType CollectEvent::GetTokenTypeInProgress(const Account& account)
{
    if (account.AccountEvent)
        for (const std::string& id : *account.AccountEvent)
            if (const auto row = EventRow(id); row && row->type == EventModeType::winterToken)
                return CollectTokenType::WinterToken;
    return CollectTokenType::None;
}

void LendLeaseEpicEvent::Update()
{
    LastUpdatedTime = LDateTime::DateTimeToSec(LDateTime::UtcNow());
}

// ---- Box events

bool BoxEventItem::IsEventOnProgress(const std::string& eventId, bool extendToRewardEnd)
{
    const BoxEventCommonData* row = BoxEventRow(eventId);
    if (!row)
        return false;
    const int64_t now = LDateTime::Now();
    const int32_t start = LDateTime::DateNumToSec(row->startDate, 0);
    // The extended range covers the time after the event's end in which rewards can still be
    // claimed. Both limits belong to the range.
    const int32_t end = LDateTime::DateNumToSec(extendToRewardEnd ? row->rewardEndDate : row->endDate, 0);
    return start <= now && now <= end;
}

// Gives 0 for an event without reward rows, which GetValidItemOrNull and IsRemoveTargetItem then
// take as fully claimed.
int32_t BoxEventItem::GetEventMaxRewardStep() const
{
    int32_t most = 0;
    for (const BoxEventRewardData* row : BoxRewardRows(Id))
        most = std::max(most, row->rewardStep);
    return most;
}

// Looks only at the points; the arena and the steps already claimed play no part here.
int32_t BoxEventItem::GetMaxRewardStepForCurrentPoint() const
{
    int32_t most = 0;
    for (const BoxEventRewardData* row : BoxRewardRows(Id))
        if (row->eventPoint <= EventPoints)
            most = std::max(most, row->rewardStep);
    return most;
}

bool BoxEventItem::CanClaimReward(int32_t step, ArenaType arena) const
{
    // Steps are claimed one at a time and in order: after step 2 only step 3 passes. The sum is
    // done in 64 bits so that it cannot overflow.
    if (int64_t{step} != int64_t{ClaimedRewardStep} + 1)
        return false;
    const int32_t a = static_cast<int32_t>(arena);
    // A step can have several rows for different arena ranges, both ends included. The first row
    // that fits the arena decides, and with no such row the claim is refused.
    for (const BoxEventRewardData* row : BoxRewardRows(Id))
        if (row->rewardStep == step && row->arena.min <= a && a <= row->arena.max)
            return EventPoints >= row->eventPoint;
    return false;
}

// The first item worth showing, in the order of BoxEvents. The pointer leads into that container,
// so do not keep it across a change to it.
const BoxEventItem* BoxEventInfo::GetValidItemOrNull() const
{
    for (const auto& [id, item] : BoxEvents) {
        if (item.ClaimedRewardStep >= item.GetEventMaxRewardStep())
            continue;
        if (item.IsOnProgress(false))
            return &item;
        // After the event's end an item counts only while the reward period lasts and there is
        // something left to claim.
        if (item.IsOnProgress(true) && item.HasClaimableRewards())
            return &item;
    }
    return nullptr;
}

bool BoxEventInfo::CanClaimReward(const std::string& eventId, int32_t step, ArenaType arena) const
{
    const auto found = BoxEvents.find(eventId);
    return found != BoxEvents.end() && found->second.CanClaimReward(step, arena);
}

// A running event stays even when all its steps are claimed. After its end it goes once everything
// is claimed, the reward period is over or its row is gone.
bool BoxEventInfo::IsRemoveTargetItem(const BoxEventItem& item)
{
    if (item.IsOnProgress(false))
        return false;
    if (item.ClaimedRewardStep >= item.GetEventMaxRewardStep())
        return true;
    const BoxEventCommonData* row = BoxEventRow(item.Id);
    return !row || LDateTime::Now() >= LDateTime::DateNumToSec(row->rewardEndDate, 0);
}

}  // namespace Torka
