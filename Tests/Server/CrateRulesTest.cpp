// The loopback server's crate commands applied to an account: the slots taken, opened and shortened by
// ads at the server's own prices and limits, the one grant rule every crate goes through, the free and
// medal crates, the commander pass's keys and ads, and the confirmation of a take.
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountCards.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/ShopInfo.h"
#include "Server/ExpectRefused.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <functional>
#include <optional>

namespace TorkaServer {
namespace {

using namespace Torka;

// Default key of PutBox and the crate the slot tests expect back. The range checks on gold and
// cards repeat the numbers of its table row, so they must change with it.
const std::string kNormal = "arena_1_normal";  // 3 h, gold 25 to 38, 4 cards, 1 or 2 rare

// GoogleTest builds a new fixture for each test, so account starts empty per test, but the loops
// inside a test keep changing the same account. Us() creates the US faction on first use; the GE
// faction is left unopened, which the free crate test relies on for its refusal.
class CrateRulesTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        // The ad rows of the slot test count on this limit: with 2 ads seen today one more is
        // served, with 3 the next is refused.
        data->ShopCommonData->adsCountDaily = 3;  // an ad shortens by adsUnlockHour 1
        account.Id = "acc";
        Us().ArenaNum = ArenaType::arena_1;
        // Slot() dereferences this pointer unchecked, so it has to be set before the first PutBox.
        Us().RewardBoxInfo = std::make_shared<RewardBoxInfo>();
    }
    AccountFaction& Us() { return account.GetOrCreateFactionData(Faction::US); }
    // Returns the slot's own pointer by reference, so a test can fill or empty the slot by
    // assignment; an empty slot is a null pointer.
    std::shared_ptr<RewardBoxInfo::Box>& Slot(int32_t i) { return Us().RewardBoxInfo->BoxList.at(i); }
    // A crate of `status` in slot i: locked for `remain` s, opening with `remain` s left, or opened.
    void PutBox(int32_t i, const std::string& status, int32_t remain, const std::string& key = kNormal)
    {
        Slot(i) = std::make_shared<RewardBoxInfo::Box>(key, remain);
        // The state is not stored as a string but follows from TimeToOpen: a future time reads as
        // opening, a past one as opened. Any other status string leaves the crate as constructed,
        // locked with `remain` as its duration.
        if (status == "Opening")
            Slot(i)->TimeToOpen = Now() + remain;
        else if (status == "Opened")
            Slot(i)->TimeToOpen = Now() - 1;
    }
    // Adds up copies, not distinct cards: two cards with counts 3 and 1 give 4. The datasheet
    // lookup throws on an unknown id, so this suits crates of single card ids, not the "a|b" pair
    // keys of a draft crate.
    int32_t CardCount(const RewardBoxTakeResult& result, CardRarity rarity) const
    {
        int32_t n = 0;
        for (const auto& [id, count] : result.Cards)
            if (data->BattleDatasheet->CardData.at(id)->rarity == rarity)
                n += count;
        return n;
    }
    // The day in the account's time zone; the ad counter is written and read under this number.
    int32_t Today() const { return OstrelLib::LDateTime::TimeZoneDateNum(account.TimeZone); }

    Account account;
};

// The command a table row sends. Take and TakeForGems are one request that differs in its gem
// flag; ConfirmOther confirms an id that is not the one of the last result.
enum class Ask
{
    Take,
    TakeForGems,
    Open,
    Ad,
    ConfirmOther,
};

// Each row rebuilds the gems, gold, last result, slots and ad count, sends one command, and then
// goes one of three ways: refused with the account unchanged, served with the crate kept, or
// served with the crate granted and the slot emptied.
TEST_F(CrateRulesTest, SlotCommandsTakeNoPriceOrCountFromTheRequest)
{
    // minutePerGem 6: 2 h cost 20 gems, the 3 h of the crate row 30.
    struct Case
    {
        const char* what;
        // Also the status expected afterwards when the crate is kept, except after Open.
        const char* status;  // slot 0's crate
        int32_t remain;
        bool otherOpening;  // slot 1 holds an opening crate
        Ask ask;
        int32_t gems;
        int32_t adsToday;
        // Optional because 0 is itself a refusal code: `0` expects a refusal, `{}` expects none.
        std::optional<int32_t> code;  // none: served
        int32_t gemsAfter;
        bool granted;
        int32_t remainAfter;  // of slot 0 when it is kept
    };
    // Worked prices: 7200 s are 120 min, at 6 min a gem 20 gems, so 100 become 80 and 19 are too
    // few. 18000 s are 300 min but count as the row's 180, so 30 gems and 70 left. An ad takes off
    // 3600 s: 7200 leaves 3600, and 3600 leaves nothing, which grants the crate.
    const Case cases[] = {
        {"an opened crate is taken for nothing", "Opened", 0, false, Ask::Take, 10, 0, {}, 10, true, 0},
        {"open now costs the server's price of the time left",
         "Opening",
         7200,
         false,
         Ask::TakeForGems,
         100,
         0,
         {},
         80,
         true,
         0},
        {"a time above unlockTime is priced as unlockTime",
         "Locked",
         18000,
         false,
         Ask::TakeForGems,
         100,
         0,
         {},
         70,
         true,
         0},
        {"a locked crate is not taken without gems", "Locked", 10800, false, Ask::Take, 100, 0, 0, 100, false,
         10800},
        {"too few gems are refused with code 8", "Opening", 7200, false, Ask::TakeForGems, 19, 0, 8, 19,
         false, 7200},
        {"the third ad of the day shortens by adsUnlockHour",
         "Opening",
         7200,
         false,
         Ask::Ad,
         0,
         2,
         {},
         0,
         false,
         3600},
        {"an ad on a crate with adsUnlockHour left hands it over",
         "Opening",
         3600,
         false,
         Ask::Ad,
         0,
         0,
         {},
         0,
         true,
         0},
        {"an ad shortens a locked crate's duration",
         "Locked",
         10800,
         false,
         Ask::Ad,
         0,
         0,
         {},
         0,
         false,
         7200},
        {"the fourth ad of a day with limit 3 is refused", "Opening", 7200, false, Ask::Ad, 0, 3, 0, 0, false,
         7200},
        {"a locked crate starts opening", "Locked", 10800, false, Ask::Open, 0, 0, {}, 0, false, 10800},
        {"a second opening is refused", "Locked", 10800, true, Ask::Open, 0, 0, 0, 0, false, 10800},
        {"ConfirmReward of another result leaves LastBoxResult", "Opened", 0, false, Ask::ConfirmOther, 0, 0,
         0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        account.TotalGem = c.gems;
        account.TotalGold = 100;
        // A known last result in every row: a grant has to replace it, and ConfirmOther, which
        // sends id 8, has to leave it alone.
        account.LastBoxResult = std::make_shared<RewardBoxTakeResult>();
        account.LastBoxResult->UniqueId = 7;
        account.PendingRewardBox.reset();
        PutBox(0, c.status, c.remain);
        Slot(1) = nullptr;
        if (c.otherOpening)
            PutBox(1, "Opening", 600);
        // Cleared first so the views of the row before do not add up; then adsToday views are
        // booked under today's date.
        Us().AdsViewCount = 0;
        DailyCounter::ConditionalIncrement(Us().AdsViewCount, c.adsToday, Today(), 99);
        // Taken after the whole setup, so a difference found later can only come from the command.
        const std::string before = OstrelLib::LJson::ToJson(account);

        // Stays null for Open and ConfirmOther, which assign no result, and for an ad that only
        // shortens the time. The comparison with c.granted depends on that.
        std::shared_ptr<RewardBoxTakeResult> result;
        const std::function<void()> ask = [&] {
            switch (c.ask) {
            case Ask::Take:
            case Ask::TakeForGems:
                result = LobbyRules::TakeVictoryReward(
                             account, C_TakeVictoryReward{Faction::US, 0, c.ask == Ask::TakeForGems})
                             .TakeResult;
                break;
            case Ask::Open:
                LobbyRules::OpenVictoryRewardBox(account, C_OpenVictoryRewardBox{Faction::US, 0, false});
                break;
            case Ask::Ad:
                result = LobbyRules::ViewAds(account, C_ViewAds{Faction::US, 0}).TakeResult;
                break;
            case Ask::ConfirmOther:
                LobbyRules::ConfirmReward(account, C_ConfirmReward{8});
                break;
            }
        };
        if (c.code) {
            try {
                ask();
                // Reached only if the command returned normally. The failure is not fatal, so the
                // account comparison below still runs and shows what was changed.
                ADD_FAILURE() << "not refused";
            } catch (const RequestError& e) {
                EXPECT_EQ(e.Code, *c.code);
            }
            EXPECT_EQ(OstrelLib::LJson::ToJson(account), before) << "a refusal changes nothing";
            continue;
        }
        ask();
        EXPECT_EQ(account.TotalGem, c.gemsAfter);
        // Fatal on a mismatch, because both paths below dereference either the slot or the result.
        ASSERT_EQ(result != nullptr, c.granted);
        if (!c.granted) {
            ASSERT_NE(Slot(0), nullptr);
            EXPECT_EQ(Slot(0)->GetRemainTimeForOpen(), c.remainAfter);
            // Opening is the one served command here that changes the state; a locked crate
            // shortened by an ad stays locked with 7200 s left.
            EXPECT_EQ(Slot(0)->Status(), c.ask == Ask::Open ? "Opening" : c.status);
            continue;
        }
        EXPECT_EQ(Slot(0), nullptr) << "the slot is emptied";
        // Compares pointers: the account keeps the very object that the reply carries.
        EXPECT_EQ(account.LastBoxResult, result);
        EXPECT_EQ(result->Key, kNormal);
        EXPECT_GE(result->Gold, 25);
        EXPECT_LE(result->Gold, 38);
        // TotalOverGold is the gold for card copies above their limit. It is paid on top of Gold
        // and reported apart from it, so both go into the sum.
        EXPECT_EQ(account.TotalGold, 100 + result->Gold + result->TotalOverGold);
        EXPECT_EQ(CardCount(*result, CardRarity::common) + CardCount(*result, CardRarity::rare), 4);
        EXPECT_GE(CardCount(*result, CardRarity::rare), 1);
    }
    // Holds because ConfirmOther is the last row: the row set id 7 afresh and the refusal left it.
    // A granting row added after it would leave its own result here.
    EXPECT_EQ(account.LastBoxResult->UniqueId, 7u);
}

// One account runs through all stages, and their order matters: plain grants first, then a forced
// skin, then a draft crate, and the Torka pass last, since with it even the plain crates would
// wait instead of being paid.
TEST_F(CrateRulesTest, EveryGrantDrawsWithinTheRowAndPaysTheFaction)
{
    // arena_1_epic: gold 180 to 265, 16 cards with 4 to 6 rare, 1 or 2 elite and 1 epic.
    const std::string key = "arena_1_epic";
    // The draws are random, so the ranges are checked over many crates; the repetition also fills
    // the cards up to their limits.
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const int32_t gold = account.TotalGold;
        const auto result = LobbyRules::GrantBox(account, Us(), key);
        EXPECT_EQ(result->Faction, Faction::US);
        EXPECT_NE(result->UniqueId, 0u);
        EXPECT_GE(result->Gold, 180);
        EXPECT_LE(result->Gold, 265);
        const int32_t rare = CardCount(*result, CardRarity::rare);
        const int32_t elite = CardCount(*result, CardRarity::elite);
        EXPECT_TRUE(rare >= 4 && rare <= 6) << rare;
        EXPECT_TRUE(elite >= 1 && elite <= 2) << elite;
        EXPECT_EQ(CardCount(*result, CardRarity::epic), 1);
        // The lone 1 is the epic card checked above. With 5 rare and 2 elite, 8 commons must make
        // up the 16.
        EXPECT_EQ(CardCount(*result, CardRarity::common) + rare + elite + 1, 16);
        for (const auto& [id, count] : result->Cards)
            EXPECT_LE(data->BattleDatasheet->CardData.at(id)->arena, ArenaType::arena_1) << id;
        EXPECT_EQ(account.TotalGold, gold + result->Gold + result->TotalOverGold);
        EXPECT_EQ(account.LastBoxResult, result);
    }
    // Epic cards pass their limit of 5 long before 40 crates: the surplus became gold.
    EXPECT_GT(account.LastBoxResult->TotalOverGold, 0);
    // None of the 40 crates waited: without a pass a crate that is no draft is paid at once.
    EXPECT_FALSE(account.HavePendingBox());

    // A skin of the faction's cards; one the account has gives its gems instead.
    data->RewardBoxList.at(key)->skinProb = {100.0f};
    // Owning both skins the draw may give makes it a duplicate whichever comes up, so the gems are
    // certain.
    account.AddSkin(1);
    account.AddSkin(2);
    const int32_t gems = account.TotalGem;
    const auto skinned = LobbyRules::GrantBox(account, Us(), key);
    EXPECT_TRUE(skinned->SkinId == 1 || skinned->SkinId == 2) << skinned->SkinId;
    EXPECT_EQ(skinned->SkinGem, 300);
    EXPECT_EQ(account.TotalGem, gems + 300);

    // A draft crate, and with the Torka pass any crate, waits in PendingRewardBox unpaid.
    const int32_t goldBefore = account.TotalGold;
    const auto draft = LobbyRules::GrantBox(account, Us(), "arena_1_draft");
    EXPECT_TRUE(draft->IsDraft);
    // Two cards of one rarity to pick from, where the faction has two (US has one elite up to arena 1).
    int32_t pairs = 0;
    for (const auto& [key, count] : draft->Cards) {
        // A key with a bar is a pair to choose from; one without is a single card that leaves no
        // choice and is skipped.
        const std::size_t bar = key.find('|');
        if (bar == std::string::npos)
            continue;
        ++pairs;
        const auto& cards = data->BattleDatasheet->CardData;
        EXPECT_NE(key.substr(0, bar), key.substr(bar + 1));
        EXPECT_EQ(cards.at(key.substr(0, bar))->rarity, cards.at(key.substr(bar + 1))->rarity) << key;
    }
    // Keeps the loop from passing without having checked a single pair.
    EXPECT_GT(pairs, 0);
    Us().TorkaPass = std::make_shared<TorkaPass>();
    Us().TorkaPass->EndSec = Now() + 3600;
    const auto reopen = LobbyRules::GrantBox(account, Us(), kNormal);
    EXPECT_TRUE(reopen->Reopen);
    // Covers both waiting crates: neither the draft nor the re-openable one has paid gold.
    EXPECT_EQ(account.TotalGold, goldBefore);
    ASSERT_TRUE(account.PendingRewardBox);
    // Exactly the draft and the re-openable crate, in the order they were granted; fatal because
    // front() needs an element.
    ASSERT_EQ(account.PendingRewardBox->size(), 2u);
    EXPECT_EQ(account.PendingRewardBox->front(), draft);
    // The last result points to the newest crate even while it is unpaid.
    EXPECT_EQ(account.LastBoxResult, reopen);
    EXPECT_NE(draft->UniqueId, reopen->UniqueId);
    ExpectRefused([&] { LobbyRules::GrantBox(account, Us(), "arena_1_none"); }, "no row", "arena_1_none");
}

TEST_F(CrateRulesTest, FreeAndMedalCratesAreTakenOnlyWhenReady)
{
    Us().FreeBoxInfo = std::make_shared<FreeBoxInfo>();
    // 479 min hold one full cooldown of 240 and 239 min over, one minute short of a second crate.
    // So the first take is served and the one right after it is refused.
    Us().FreeBoxInfo->FreeBoxPivotTime = Now() - 479 * 60;  // cooltimeMin 240: one ready
    const auto free = LobbyRules::TakeFreeBoxReward(account, C_TakeFreeReward{Faction::US});
    ASSERT_NE(free.TakeResult, nullptr);
    EXPECT_EQ(free.TakeResult->Key, "arena_1_basic");
    ExpectRefused([&] { LobbyRules::TakeFreeBoxReward(account, C_TakeFreeReward{Faction::US}); }, "second",
                  "no free crate");

    Us().MedalBoxInfo = std::make_shared<MedalBoxInfo>(0);
    Us().MedalBoxInfo->CollectedMedal = 9;
    ExpectRefused([&] { LobbyRules::TakeMedalBoxReward(account, C_TakeMedalReward{Faction::US}); }, "9 of 10",
                  "no medal crate");
    // A crate costs 10 medals and the rest is kept: 12 leave 2.
    Us().MedalBoxInfo->CollectedMedal = 12;
    const auto medal = LobbyRules::TakeMedalBoxReward(account, C_TakeMedalReward{Faction::US});
    ASSERT_NE(medal.TakeResult, nullptr);
    EXPECT_EQ(medal.TakeResult->Key, "arena_1_medal");
    EXPECT_EQ(Us().MedalBoxInfo->CollectedMedal, 2);
    // The faction was never opened, and the take refuses it rather than creating it.
    ExpectRefused([&] { LobbyRules::TakeFreeBoxReward(account, C_TakeFreeReward{Faction::GE}); }, "GE",
                  "no faction GE");
}

// Slot 0 is the crate taken with a key, slot 1 the one opened by an ad. The three requests are
// lambdas so that each can be tried as a refusal first and then sent again unchanged once its
// condition is met.
TEST_F(CrateRulesTest, TheCommanderPassTakesWithAKeyAndOpensByAd)
{
    PutBox(0, "Locked", 10800);
    PutBox(1, "Opening", 3000);
    const auto key = [&] {
        return LobbyRules::TakeVictoryRewardCommanderPass(account,
                                                          C_TakeVictoryRewardCommanderPass{Faction::US, 0});
    };
    const auto ad = [&] {
        LobbyRules::ViewCommanderPassAds(account, C_ViewCommanderPassAds{Faction::US, 1});
    };
    const auto pickUp = [&] {
        return LobbyRules::CommanderPassAdsPickUp(account, C_CommanderPassAdsPickUp{Faction::US, 1});
    };
    ExpectRefused(key, "no pass", "commander pass");
    ExpectRefused(ad, "no pass", "commander pass");
    Us().CommanderPass = std::make_shared<CommanderPass>();
    Us().CommanderPass->EndSec = Now() + 3600;
    // The pass is active now but a new one holds no keys, so the reason moves from the pass to the
    // key.
    ExpectRefused(key, "no key left", "chest key");
    ExpectRefused(pickUp, "still opening", "not opened");

    Us().CommanderPass->RemainedChestKeyCount = 1;
    EXPECT_EQ(key().TakeResult->Key, kNormal) << "a locked crate goes for a key";
    EXPECT_EQ(Us().CommanderPass->RemainedChestKeyCount, 0);
    EXPECT_EQ(Slot(0), nullptr);

    // Unlike ViewAds, which hands over a crate it finishes, this ad leaves the opened crate in its
    // slot until the pick-up, so the two calls must come in this order.
    ad();  // 50 min left, within adsUnlockHour: the opening completes
    EXPECT_EQ(Slot(1)->Status(), "Opened");
    // The pass's ads are booked on the same daily counter as the ordinary ones.
    EXPECT_EQ(DailyCounter::ExtractCurrent(Us().AdsViewCount, Today()), 1);
    EXPECT_NE(pickUp().TakeResult, nullptr);
    EXPECT_EQ(Slot(1), nullptr);
}

}  // namespace
}  // namespace TorkaServer
