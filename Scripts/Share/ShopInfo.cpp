/*
 * Works out card-shop prices and keeps the account's purchase, promotion and cool-down state.
 * Prices and promotion codes are looked up in the shared game data, where a missing table or row
 * gives 0 or false instead of an error. The monthly, weekly and daily counters compare a stamp
 * with the current period before each use and clear their map when it differs, so they start over
 * on use and not by a timer. The packed counters work on an integer the caller owns and write it
 * only on success.
 */
#include "Scripts/Share/ShopInfo.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/CountMath.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>
#include <limits>

namespace Torka {

namespace {

using OstrelLib::LDateTime;

// now + timeZone hours, saturating.
int32_t ZoneNow(int32_t timeZone)
{
    return ClampToInt32(static_cast<int64_t>(LDateTime::Now()) + int64_t{timeZone} * 3600);
}

int32_t CountOf(const tsl::ordered_map<std::string, int32_t>& map, const std::string& id)
{
    // Uses find, since a subscript would insert the id, which a const map does not allow and a
    // mere read should not do.
    const auto found = map.find(id);
    return found == map.end() ? 0 : found->second;
}

void Increment(tsl::ordered_map<std::string, int32_t>& map, const std::string& id)
{
    // A new id starts at 0 through the subscript. The sum is made in 64 bits and clamped, so a
    // full counter stays at its maximum instead of wrapping to a negative count.
    int32_t& count = map[id];
    count = ClampToInt32(int64_t{count} + 1);
}

void StartOver(int32_t& stamp, tsl::ordered_map<std::string, int32_t>& map, int32_t now)
{
    // Any difference counts, not just a later period, so a clock set back or a changed time zone
    // also clears the map.
    if (now == stamp)
        return;
    stamp = now;
    map.clear();
}

}  // namespace

// ---- CardShopInfo

int32_t CardShopInfo::CalcuatePrice(const Slot& slot)
{
    if (slot.Count == 0)
        return 0;
    const auto& data = GetGameData();
    if (!data)
        return 0;
    std::string key;
    // A box is priced by its own id but a card by its rarity, so cards of one rarity share a
    // PriceData row.
    if (slot.Type == CardShopType::chargedBox) {
        key = PriceData::Key("box", slot.ItemId);
    } else if (slot.Type == CardShopType::chargedCard) {
        if (!data->BattleDatasheet)
            return 0;
        const auto card = data->BattleDatasheet->CardData.find(slot.ItemId);
        if (card == data->BattleDatasheet->CardData.end() || !card->second)
            return 0;
        key = PriceData::Key("card", OstrelLib::LEnum<CardRarity>::ToString(card->second->rarity));
    } else {
        return 0;
    }
    const auto row = data->PriceData.find(key);
    if (row == data->PriceData.end() || !row->second)
        return 0;
    // The sign of Count picks the currency. It is widened before it is negated, because the lowest
    // int32_t has no positive counterpart. Halves go to the even number: a product of 4.5 costs 4
    // gems.
    if (slot.Count < 0)
        return OstrelLib::LMath::Round(row->second->gem *
                                       static_cast<float>(-static_cast<int64_t>(slot.Count)));
    return ClampToInt32(int64_t{slot.Count} * row->second->gold);
}

// ---- ShopCardInfo

std::vector<std::shared_ptr<ShopCardInfo::Slot>> ShopCardInfo::EmptySlots()
{
    // Each pass makes a new Slot; filling the vector with one pointer would make all places share
    // the same card.
    std::vector<std::shared_ptr<Slot>> slots;
    for (int32_t i = 0; i < ShopCardLimit; ++i)
        slots.push_back(std::make_shared<Slot>());
    return slots;
}

// Skips null entries. The returned pointer shares the slot with SlotList, so a change made through
// it changes the list, although the method is const.
std::shared_ptr<ShopCardInfo::Slot> ShopCardInfo::FindCard(std::string_view cardId) const
{
    for (const auto& slot : SlotList)
        if (slot && slot->CardId == cardId)
            return slot;
    return nullptr;
}

// ---- ShopCounter

void ShopCounter::AddPermanentCount(const std::string& id)
{
    // This map has no stamp, so none of the resets touches it.
    Increment(Permanently, id);
}

int32_t ShopCounter::GetPermanentlyCount(const std::string& id) const
{
    return CountOf(Permanently, id);
}

void ShopCounter::ResetMonthlyIfNeeded(int32_t timeZone)
{
    StartOver(MonthNum, Monthly, LDateTime::TimeZoneMonthNum(timeZone));
}

void ShopCounter::ResetWeeklyIfNeeded(int32_t timeZone)
{
    // SecToWeek takes seconds, so the zone shift is added first by ZoneNow; the month and date
    // helpers take the zone themselves.
    StartOver(WeekNum, Weekly, LDateTime::SecToWeek(ZoneNow(timeZone)));
}

void ShopCounter::ResetDailyIfNeeded(int32_t timeZone)
{
    StartOver(LastDateNum, Daily, LDateTime::TimeZoneDateNum(timeZone));
}

void ShopCounter::AddMonthlyCount(int32_t timeZone, const std::string& id)
{
    // The reset must come before the increment. With a stamp of 202405 and a count of 3, the first
    // purchase in 202406 clears the map and counts 1, not 4.
    ResetMonthlyIfNeeded(timeZone);
    Increment(Monthly, id);
}

void ShopCounter::AddWeeklyCount(int32_t timeZone, const std::string& id)
{
    ResetWeeklyIfNeeded(timeZone);
    Increment(Weekly, id);
}

void ShopCounter::AddDailyCount(int32_t timeZone, const std::string& id)
{
    ResetDailyIfNeeded(timeZone);
    Increment(Daily, id);
}

int32_t ShopCounter::GetMonthlyCount(int32_t timeZone, const std::string& id)
{
    // Not const, because the reset may move the stamp and clear the map before the count is read.
    ResetMonthlyIfNeeded(timeZone);
    return CountOf(Monthly, id);
}

int32_t ShopCounter::GetWeeklyCount(int32_t timeZone, const std::string& id)
{
    ResetWeeklyIfNeeded(timeZone);
    return CountOf(Weekly, id);
}

int32_t ShopCounter::GetDailyCount(int32_t timeZone, const std::string& id)
{
    ResetDailyIfNeeded(timeZone);
    return CountOf(Daily, id);
}

// ---- CodePromotionInfo

void CodePromotionInfo::OnLogin(Account& account)
{
    // An existing record is kept, so PromotionRewarded survives later logins.
    if (!account.CodePromotionInfo)
        account.CodePromotionInfo = std::make_shared<CodePromotionInfo>();
}

void CodePromotionInfo::ClickPromotionButton(const std::string& packageName)
{
    PackageUsedPromotionCode[packageName].ClickCrossAppOpen = true;
}

bool CodePromotionInfo::IsClickPromotionButton(const std::string& packageName) const
{
    const auto found = PackageUsedPromotionCode.find(packageName);
    return found != PackageUsedPromotionCode.end() && found->second.ClickCrossAppOpen;
}

bool CodePromotionInfo::SetPromotionRewarded(const std::string& packageName, const std::string& promotionCode)
{
    // The bare subscript is there for its effect: it inserts a blank wrapper before any of the
    // early returns.
    PackageUsedPromotionCode[packageName];
    if (PromotionRewarded)
        return false;
    const auto& data = GetGameData();
    if (!data)
        return false;
    const auto row = data->CrossPromotionData.find(packageName);
    if (row == data->CrossPromotionData.end() || !row->second || row->second->promotionCode != promotionCode)
        return false;
    PackageInfoWrapper& wrapper = PackageUsedPromotionCode[packageName];
    if (wrapper.EOP || wrapper.UsedCodeName == promotionCode)
        return false;
    // State changes only after every check has passed, so a wrong code can be followed by another
    // try.
    PromotionRewarded = true;
    wrapper.UsedCodeName = promotionCode;
    wrapper.EOP = true;
    return true;
}

// ---- ShopItemParam

ShopItemParam::ShopItemParam(const std::optional<std::string>& paramExpr)
{
    if (!paramExpr)
        return;
    OstrelLib::LTupleList<std::string, int32_t> items;
    for (const std::string_view part : OstrelLib::LExtenstion::Split(*paramExpr, '+')) {
        // Without a star, find gives npos and substr(0, npos) is the whole part. "gold*50+key"
        // becomes (gold, 50) and (key, 1).
        const std::size_t star = part.find('*');
        const std::string_view id = OstrelLib::LNumberParse::TrimBlanks(part.substr(0, star));
        int32_t count = 1;
        if (star != std::string_view::npos)
            count = OstrelLib::LNumberParse::ParseInt<int32_t>(part.substr(star + 1)).value_or(1);
        items.Add(std::string(id), count);
    }
    mItems = std::move(items);
}

// ---- DailyCounter

namespace DailyCounter {

int32_t ExtractCurrent(int32_t value, int32_t todayNum)
{
    // With todayNum 20240515, the value 5150003 has the stamp 515, equal to 20240515 % 10000, so
    // the count is 3. On the next day the stamps differ and the result is 0.
    return CompareDateNum(value, todayNum) ? value % CounterMax : 0;
}

int32_t ExtractDateNum(int32_t value)
{
    // Gives the shortened stamp, 515 for 5150003, and not a full date number.
    return value / CounterMax;
}

bool CompareDateNum(int32_t value, int32_t todayNum)
{
    return value / CounterMax == todayNum % DateNumMax;
}

namespace {
int64_t NextCount(int32_t value, int32_t addValue, int32_t todayNum)
{
    // The 64-bit sum keeps a large addValue from overflowing before it is compared with the limit.
    return CompareDateNum(value, todayNum) ? int64_t{ExtractCurrent(value, todayNum)} + addValue : addValue;
}
}  // namespace

bool IsAvailable(int32_t value, int32_t addValue, int32_t todayNum, int32_t limit)
{
    return NextCount(value, addValue, todayNum) <= limit;
}

bool ConditionalIncrement(int32_t& value, int32_t addValue, int32_t todayNum, int32_t limit)
{
    const int64_t n = NextCount(value, addValue, todayNum);
    if (n > limit)
        return false;
    // Continuing the example, a count of 4 is stored as 4 + 515 * 10000 = 5150004. Limits must
    // stay below CounterMax, as a count of 10000 would carry into the stamp.
    value = ClampToInt32(n + int64_t{todayNum % DateNumMax} * CounterMax);
    return true;
}

}  // namespace DailyCounter

// ---- CoolCounter

namespace CoolCounter {

bool IsAvailable(int32_t lastTime, int32_t coolSec)
{
    // Exact to the second: the tolerance of ConditionalIncrement does not apply here.
    return static_cast<int64_t>(LDateTime::Now()) - lastTime >= coolSec;
}

bool ConditionalIncrement(int32_t& lastTime, int32_t coolSec, int32_t stack)
{
    const int64_t now = LDateTime::Now();
    // A coolSec of 0 yields no charge, which also avoids dividing by zero.
    const int64_t charges = coolSec == 0 ? 0 : (now - lastTime + 10) / coolSec;
    const int64_t n = std::min<int64_t>(charges, stack);
    if (n <= 0)
        return false;
    // With coolSec 100, 295 s elapsed and a stack of 3, (295 + 10) / 100 gives 3 charges. One is
    // used, and lastTime becomes now - 200, which leaves two. When n is 1, lastTime becomes now
    // and any part of a further charge is dropped.
    lastTime = ClampToInt32(now - int64_t{coolSec} * (n - 1));
    return true;
}

}  // namespace CoolCounter

}  // namespace Torka
