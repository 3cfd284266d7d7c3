// The shop's state in the account: the card shop, purchase counters, special-deal slots and bought skin
// deals per faction; cross-promotion codes per account; the daily and cool-down counters packed into
// plain integers; the parsed item expressions of shop and cycle tables. Rules shared by client and
// server; date numbers are yyyymmdd in the player's zone (Account.TimeZone, whole hours).
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Externals/OstrelLib/LTuple.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/Share/GameDataTables.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

struct Account;

struct CardShopInfo
{
    struct Slot
    {
        CardShopType Type = CardShopType::locked;
        std::string ItemId;
        int32_t Count = 0;  // 0 sold out; > 0 for gold; < 0 -Count for gems

        Slot() = default;
        Slot(CardShopType type, std::string itemId, int32_t count)
            : Type(type), ItemId(std::move(itemId)), Count(count)
        {
        }
        bool IsValid() const { return Type != CardShopType::locked; }
        bool IsSold() const { return Count == 0; }
        bool SellInGem() const { return Count < 0; }
        OSTREL_RECORD(Slot, (Type)(ItemId)(Count))
    };
    int32_t DateNum = 0;
    int32_t ADDateNum = 0;
    ArenaType HighestArena = ArenaType::arena_0;
    std::vector<Slot> Slots;
    tsl::ordered_map<std::string, std::vector<std::string>> ForeseenBox;
    std::vector<std::string> CardCycle;  // server only
    int32_t FreeRewardIndex = 0;
    int32_t FreeRewardDay = 0;
    std::vector<int32_t> ChangeToChargedBox = std::vector<int32_t>(3);

    // The price of an offer from PriceData: gold Count x gold, or gems Round(gem x -Count) half to even;
    // 0 when sold out, for free offers, an unknown card or a missing price row.
    static int32_t CalcuatePrice(const Slot& slot);

    OSTREL_RECORD(
        CardShopInfo,
        (DateNum)(ADDateNum)(HighestArena)(Slots)(ForeseenBox)(CardCycle)(FreeRewardIndex)(FreeRewardDay)(ChangeToChargedBox))
};

// The display record of one offered card (the older card-shop record).
struct ShopCardInfo
{
    static constexpr int32_t ShopCardLimit = 6;
    struct Slot
    {
        std::string CardId;
        int32_t Count = 0;
        bool Sold = false;
        OSTREL_RECORD(Slot, (CardId)(Count)(Sold))
    };
    std::vector<std::shared_ptr<Slot>> SlotList = EmptySlots();
    int32_t LastRefreshDateNum = 0;

    // Six empty slots; LastRefreshDateNum stays.
    void Reset() { SlotList = EmptySlots(); }
    // The first slot holding the card, or null.
    std::shared_ptr<Slot> FindCard(std::string_view cardId) const;

    OSTREL_RECORD(ShopCardInfo, (SlotList)(LastRefreshDateNum))

private:
    static std::vector<std::shared_ptr<Slot>> EmptySlots();
};

// Purchase counters per item id: for ever, this month, this week, today. Each period's reads and writes
// first start the period over when it has changed, so a read can empty a stale map.
struct ShopCounter
{
    tsl::ordered_map<std::string, int32_t> Permanently;
    int32_t MonthNum = 0;
    tsl::ordered_map<std::string, int32_t> Monthly;
    int32_t WeekNum = 0;
    tsl::ordered_map<std::string, int32_t> Weekly;
    int32_t LastDateNum = 0;
    tsl::ordered_map<std::string, int32_t> Daily;

    // The four maps empty and the stamps 0.
    static std::shared_ptr<ShopCounter> New() { return std::make_shared<ShopCounter>(); }

    void AddPermanentCount(const std::string& id);
    int32_t GetPermanentlyCount(const std::string& id) const;
    // Month yyyymm in the zone.
    void ResetMonthlyIfNeeded(int32_t timeZone);
    // Weeks begin on Monday 00:00 in the zone.
    void ResetWeeklyIfNeeded(int32_t timeZone);
    // Date yyyymmdd in the zone.
    void ResetDailyIfNeeded(int32_t timeZone);
    void AddMonthlyCount(int32_t timeZone, const std::string& id);
    void AddWeeklyCount(int32_t timeZone, const std::string& id);
    void AddDailyCount(int32_t timeZone, const std::string& id);
    int32_t GetMonthlyCount(int32_t timeZone, const std::string& id);
    int32_t GetWeeklyCount(int32_t timeZone, const std::string& id);
    int32_t GetDailyCount(int32_t timeZone, const std::string& id);

    OSTREL_RECORD(ShopCounter, (Permanently)(MonthNum)(Monthly)(WeekNum)(Weekly)(LastDateNum)(Daily))
};

// One special-deal slot.
struct SpecialDealInfo
{
    // Shows and buys of one deal, packed in an int as BuyCount x 1000 + ShowCount.
    struct DealStatus
    {
        int32_t ShowCount = 0;
        int32_t BuyCount = 0;

        // ShowCount = v mod 1000, BuyCount = v / 1000, both truncating.
        static DealStatus FromInt(int32_t v) { return DealStatus{v % 1000, v / 1000}; }
        // BuyCount x 1000 + ShowCount, wrapping in 32 bits.
        int32_t ToInt() const
        {
            return static_cast<int32_t>(static_cast<uint32_t>(BuyCount) * 1000u + static_cast<uint32_t>(ShowCount));
        }
        friend bool operator==(const DealStatus&, const DealStatus&) = default;
    };
    tsl::ordered_map<std::string, int32_t> Deals2;  // packed DealStatus by deal id
    std::string DisplayDeal;
    int32_t DisplayStartTime = 0;
    int32_t Cooltime = 0;
    OSTREL_RECORD(SpecialDealInfo, (Deals2)(DisplayDeal)(DisplayStartTime)(Cooltime))
};

struct SpecialDealSkin
{
    std::vector<std::string> BuySkins;
    OSTREL_RECORD(SpecialDealSkin, (BuySkins))
};

// Cross-promotion codes: one code may be redeemed per account.
struct CodePromotionInfo
{
    struct PackageInfoWrapper
    {
        bool ClickCrossAppOpen = false;
        std::string UsedCodeName;
        bool EOP = false;
        OSTREL_RECORD(PackageInfoWrapper, (ClickCrossAppOpen)(UsedCodeName)(EOP))
    };
    bool PromotionRewarded = false;
    tsl::ordered_map<std::string, PackageInfoWrapper> PackageUsedPromotionCode;

    // Gives the account a record when it has none.
    static void OnLogin(Account& account);
    bool IsPromotionRewarded() const { return PromotionRewarded; }
    void ClickPromotionButton(const std::string& packageName);
    bool IsClickPromotionButton(const std::string& packageName) const;
    // Redeems the package's code once per account: false when a code was redeemed already, the package
    // has no CrossPromotionData row, the code is not the row's, or this code was used. The package's
    // wrapper is made even when the call fails.
    bool SetPromotionRewarded(const std::string& packageName, const std::string& promotionCode);

    OSTREL_RECORD(CodePromotionInfo, (PromotionRewarded)(PackageUsedPromotionCode))
};

// An item expression "id*count+id+...": (id, count) pairs, the count 1 when absent or not a number.
class ShopItemParam
{
public:
    // A null text leaves Items null.
    explicit ShopItemParam(const std::optional<std::string>& paramExpr);
    const std::optional<OstrelLib::LTupleList<std::string, int32_t>>& Items() const { return mItems; }

private:
    std::optional<OstrelLib::LTupleList<std::string, int32_t>> mItems;
};

// A daily limit packed in an int: (date stamp mod 10000) x 10000 + count, the stamp a date number
// yyyymmdd, so only mmdd survives (a stamp exactly a year old reads as today; stored values rely on it).
namespace DailyCounter {
inline constexpr int32_t CounterMax = 10000;
inline constexpr int32_t DateNumMax = 10000;
// The count when the value is stamped todayNum, else 0.
int32_t ExtractCurrent(int32_t value, int32_t todayNum);
int32_t ExtractDateNum(int32_t value);
bool CompareDateNum(int32_t value, int32_t todayNum);
// Today's count plus addValue (addValue alone on another day) is within limit.
bool IsAvailable(int32_t value, int32_t addValue, int32_t todayNum, int32_t limit);
// Adds when within limit and stamps today; else leaves the value and returns false.
bool ConditionalIncrement(int32_t& value, int32_t addValue, int32_t todayNum, int32_t limit);
}  // namespace DailyCounter

// A cool-down with charges, kept as the game second of its last use.
namespace CoolCounter {
// now - lastTime >= coolSec.
bool IsAvailable(int32_t lastTime, int32_t coolSec);
// Uses one of the charges accrued since lastTime (10 s of tolerance, at most `stack`), keeping the rest;
// false without a charge.
bool ConditionalIncrement(int32_t& lastTime, int32_t coolSec, int32_t stack);
}  // namespace CoolCounter

}  // namespace Torka
