// The account model: the document on the wire, the account's queries and mutators, the per-faction
// rules of cards and decks, and the small records of cards, commanders, skins, lend-lease and aces.
#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DatasheetCook.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

// Leaving out skills gives the deck an empty list, not an absent one; Skills is optional and the
// two are different states.
std::shared_ptr<DeckData> Deck(std::string category, std::vector<std::string> cards,
                               std::vector<std::string> skills = {})
{
    auto deck = std::make_shared<DeckData>();
    deck->Category = std::move(category);
    deck->Cards = std::move(cards);
    deck->Skills = std::move(skills);
    return deck;
}

// Sets the fields directly, so the expected value does not pass through the constructor's range
// limits, and the new flag can be set as well.
CardInvenInfo Entry(int32_t level, int32_t count, bool isNew)
{
    CardInvenInfo entry;
    entry.Level = level;
    entry.CardCount = count;
    entry.IsNewCard = isNew;
    return entry;
}

// Exactly the eight cards of a full deck. Tests drop, double or replace one of them to get a deck
// that breaks a single rule.
const std::vector<std::string> kUsCards = {"US_Rifleman", "US_Gunner",    "US_Bazooka", "US_Ranger",
                                           "US_Jeep",     "US_Halftrack", "US_Bulwark", "US_Howitzer"};

// The project's tables as a client holds them, with three active and one passive test skill of US_Hartley.
class AccountTest : public ::testing::Test
{
protected:
    // The rules read their tables, the time and random numbers from global places, so all three
    // are set for each test: the loaded tables with the extra skills, a clock standing at noon on
    // 2024-03-01, and a fixed seed.
    void SetUp() override
    {
        data = DatasheetCook::LoadGameData(Torka::Test::kDataDir);
        for (int line = 1; line <= 3; ++line) {
            auto skill = std::make_shared<CmdrSkillData>();
            skill->id = "T_Active" + std::to_string(line);
            skill->category = "US_Hartley";
            skill->kind = CmdrSkillKind::active;
            skill->line = line;
            data->BattleDatasheet->CmdrSkillData[skill->id] = skill;
        }
        auto passive = std::make_shared<CmdrSkillData>();
        passive->id = "T_Passive1";
        passive->category = "US_Hartley";
        passive->kind = CmdrSkillKind::passive;
        passive->depth = 1;
        data->BattleDatasheet->CmdrSkillData[passive->id] = passive;
        SetGameData(data);
        OstrelLib::LDateTime::SetTimeSource(
            std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2024, 3, 1, 12, 0, 0)));
        OstrelLib::LRandom::Seed(5, 9);
    }
    void TearDown() override
    {
        // The tables and the clock are global, so they are put back; otherwise a later test would
        // run on this one's data and time.
        SetGameData(nullptr);
        OstrelLib::LDateTime::SetTimeSource(nullptr);
    }
    // A US part in arena_3 owning the eight US cards, with commander US_Hartley (one preset of them).
    AccountFaction& UsPart(Account& account)
    {
        // Returns a reference into the account, so a test can go on changing the part and see the
        // effect through the account's own methods. Each card is at level 3 with one copy.
        AccountFaction& us = account.GetOrCreateFactionData(Faction::US);
        us.ArenaNum = ArenaType::arena_3;
        for (const std::string& id : kUsCards)
            us.SetCardInvenInfo(id, CardInvenInfo(3, 1));
        us.CmdrData["US_Hartley"] = std::make_shared<CmdrData>(Deck("US_Hartley", kUsCards));
        return us;
    }

    std::shared_ptr<TorkaGameData> data;
};

// ---- The document

// Every field of the account and of a faction part set to something other than its default.
Account FullDocument()
{
    // Used for the round trip only. A new member of the account or of a faction part should get a
    // value here too, because one left at its default may not be written at all and its loss would
    // go unnoticed.
    Account a;
    a.Version = AccountVersion::Beta;
    a.Id = "acc1";
    a.UserName = "Pilot";
    a.PlatformIds = {"", "GG_1", "AP_2", ""};
    a.SubPlatformIds = {"sub"};
    a.TotalGold = 12;
    a.TotalGem = 3;
    a.AccountResource = std::make_shared<AccountResource>(AccountResource{4});
    a.CollectEvent = std::make_shared<CollectEvent>();
    a.CollectEvent->WinterTokenEvent =
        std::make_shared<WinterTokenEvent>(WinterTokenEvent{5, 6, {true, false}, {1}});
    a.LendLeaseEpicEvent = std::make_shared<LendLeaseEpicEvent>(LendLeaseEpicEvent{77});
    auto f = AccountFaction::Create(Faction::GE, 9);
    f->CorpsId = "c";
    f->DailyWinGold = 1;
    f->TotalSupportAmount = 2;
    f->ArenaNum = ArenaType::arena_4;
    f->SkillScore = 900;
    f->HighestScore = 950;
    f->CmdrData["GE_Vossberg"] = std::make_shared<CmdrData>(Deck("GE_Vossberg", {"GE_Grenadier"}, {"s"}));
    // A packed card entry: level 15, 300 copies, marked as new.
    f->CardInven["GE_Grenadier"] = 0x12C8F;
    f->FactionLevel = {4, 10};
    f->RewardBoxInfo->BoxList[1] = std::make_shared<RewardBoxInfo::Box>("arena_1_normal", 60);
    f->RewardBoxInfo->BoxList[1]->reduceTimeByEvent = true;
    f->CardShopInfo->Slots.push_back({CardShopType::chargedCard, "GE_Baer", -2});
    f->CardShopInfo->ForeseenBox["n"] = {"GE_Puma"};
    (*f->SpecialDealInfo4)[2]->Deals2["d"] = 1002;
    f->SpecialDealSkin->BuySkins = {"s1"};
    f->ShopCounter->Daily["x"] = 1;
    f->ChallengeInfo->ActiveMode["ch"] = {101, 1, "box", "opt", true};
    f->ChallengeRotationInfo->CurrChallengeId = "ch";
    f->LeagueInfo = std::make_shared<LeagueInfo>(LeagueInfo{3, 1000, "1|2|gold", 800, 1100});
    f->EventInfo.Events2 = {"ev"};
    BoxEventItem be("be");
    be.EventPoints = 10;
    be.ClaimedRewardStep = 1;
    f->BoxEventInfo->BoxEvents["be"] = be;
    f->BattleStat = std::make_shared<BattleStat>();
    f->BattleStat->WinCount = 3;
    f->TutorialPhaseStep = 0;
    f->AdsViewCount = 5;
    f->ShopBoxAdsViewTime = 6;
    f->ShopCardRefreshAdsViewTime = 7;
    f->RequestCardTime = 8;
    f->RequestEliteCardDateNum = 20240301;
    f->CorpsExitTime = 9;
    f->KickedCorps["k"] = 1;
    f->ExitCorps["e"] = 2;
    f->TorkaPass = std::make_shared<TorkaPass>(TorkaPass{1, 2, 3});
    f->CommanderPass = std::make_shared<CommanderPass>(CommanderPass{4, 5, 6, "GE_Puma"});
    f->SkinInven->Skins[3] = 1;
    f->DailyQuest->QuestItems["q"] = {"q", 1, true, false};
    // The older deal lists are filled as well. Reading and writing must keep them as they are;
    // moving them to SpecialDealInfo4 is the work of Normalize, which is not called here.
    f->SpecialDealInfo3 = std::vector<std::shared_ptr<SpecialDealInfo>>{std::make_shared<SpecialDealInfo>()};
    f->SpecialDealInfo2 = std::vector<std::shared_ptr<SpecialDealInfo>>{std::make_shared<SpecialDealInfo>()};
    f->AdsViewTime = 1;
    f->SpecialDealInfo = std::make_shared<SpecialDealInfo>();
    f->SpecialDealInfo->DisplayDeal = "old";
    f->NextRequestCardEliteTime = 1;
    f->LendLeaseInfo.LeasedCards["GE_Vossberg_0"] = {"SU_Medved", 9};
    f->AceInfo.RotationCards = {"GE_Baer"};
    a.Factions[Faction::GE] = f;
    auto uk = std::make_shared<SharedCardUnitFaction>(UnitFaction::UK);
    // Packed as level 1 with one copy. Cards of a shared unit faction are kept on the account
    // itself and not in a faction part.
    uk->CardInven["UK_Tommy"] = 0x101;
    a.SharedUnitFactions[UnitFaction::UK] = uk;
    a.TimeZone = 9;
    a.PendingRewardBox =
        std::vector<std::shared_ptr<RewardBoxTakeResult>>{std::make_shared<RewardBoxTakeResult>()};
    (*a.PendingRewardBox)[0]->Gold = 5;
    a.Achievements = tsl::ordered_map<AchievementType, int32_t>{{AchievementType::arenaUp, 2}};
    a.Achievements2 = tsl::ordered_map<int32_t, int32_t>{{7, 0x101}};
    a.AchieveMeasure.ChallengeVictories["ch"] = 2;
    a.AccountFlags = 5;
    a.CreateDateNum = 20240101;
    a.LastLoginDateNum = 20240301;
    a.Ribbons = Ribbon::GoldStar;
    a.MailBox = std::make_shared<MailBox>();
    a.MailBox->Items[1] = MailItem{1, MailType::GM, 100, Faction::GE, "t", "m", 1, 2, "b", 1, true, true};
    a.MailBox->NoticeMailIds = {3};
    a.LastBoxResult = std::make_shared<RewardBoxTakeResult>();
    a.LastBoxResult->Key = "arena_1_normal";
    a.CodePromotionInfo = std::make_shared<CodePromotionInfo>();
    a.CodePromotionInfo->PackageUsedPromotionCode["p"] = {true, "code", true};
    a.FriendsManager = FriendsManager::New();
    a.FriendsManager->MyFriends = {"fr"};
    a.AccountEvent = std::vector<std::string>{"ev"};
    a.EventMailRewardIds["m"] = true;
    a.Attendance = std::make_shared<Attendance>();
    a.Attendance->IdBingo = "bingo";
    a.ActiveOpeningBox = std::make_shared<RewardBoxTakeResult>();
    a.ActiveOpeningBox->Gem = 1;
    a.PushTokenOfAccount = "push";
    a.LangCode = "ko";
    return a;
}

TEST(AccountDocument, AFullDocumentReadsAndWritesBackToTheSameText)
{
    const std::string text = OstrelLib::LJson::ToJson(FullDocument());
    // Comparing texts cannot show a member that was never written, as it would be missing on both
    // sides. These few are therefore looked for by name.
    for (const char* member :
         {"\"LangCode\"", "\"SpecialDealInfo3\"", "\"NextRequestCardEliteTime\"", "\"UK\""})
        EXPECT_NE(text.find(member), std::string::npos) << member;
    // Writing the reread account again and comparing the texts covers all written members at once,
    // without comparing them one by one.
    EXPECT_EQ(OstrelLib::LJson::ToJson(OstrelLib::LJson::FromJson<Account>(text)), text);

    OstrelLib::LJsonSymbolMap symbols;
    symbols.emplace("UserName", "u");
    symbols.emplace("Factions", "f");
    symbols.emplace("CardInven", "ci");
    // The symbol map is global to LJson and applies to writing and reading alike, so both
    // conversions are done while it is set. It is removed before the checks so that later tests
    // see the full names.
    OstrelLib::LJson::SetSymbolMap(symbols);
    const std::string mapped = OstrelLib::LJson::ToJson(FullDocument());
    const std::string back = OstrelLib::LJson::ToJson(OstrelLib::LJson::FromJson<Account>(mapped));
    OstrelLib::LJson::SetSymbolMap(std::nullopt);
    // Shows that the short names were really used; without this, a map that had no effect would
    // pass the comparison below.
    EXPECT_NE(mapped.find("\"u\":\"Pilot\""), std::string::npos);
    EXPECT_EQ(back, mapped);
}

TEST(AccountDocument, LenientInputReadsWithoutError)
{
    // Unknown members are skipped, also inside a faction part, and a null is accepted for a list
    // or an object. The request records of the server are stricter and refuse an unknown member.
    const Account account = OstrelLib::LJson::FromJson<Account>(
        R"({"Id":"a","Nope":{"x":1},"PlatformIds":null,"MailBox":null,"Factions":{"US":{"Faction":1,"Whatever":[],"CardShopInfo":null,"SkinInven":null}}})");
    EXPECT_EQ(account.Id, "a");
    // A null list reads as an empty one, while a null object stays a null pointer.
    EXPECT_TRUE(account.PlatformIds.empty());
    EXPECT_EQ(account.MailBox, nullptr);
    ASSERT_NE(account.GetFactionData(Faction::US), nullptr);
    EXPECT_EQ(account.GetFactionData(Faction::GE), nullptr);
    // Asking for a card when the part is missing, or for skins when their inventory is null, gives
    // an empty value or a null pointer and no error.
    EXPECT_EQ(account.GetCardInfo("GE_Baer"), CardInvenInfo::Empty());
    EXPECT_EQ(account.GetSkinInvenOrNull(UnitFaction::US), nullptr);
}

TEST_F(AccountTest, BadIndicesChangeNothing)
{
    Account account;
    AccountFaction& us = UsPart(account);
    // The whole account as text is the reference, so a stray change in any written member shows
    // up, not only one in the slot concerned.
    const std::string before = OstrelLib::LJson::ToJson(account);
    for (const int slot : {-1, 9})
        account.SetSpecialDealInfo(Faction::US, slot, std::make_shared<SpecialDealInfo>());
    EXPECT_EQ(OstrelLib::LJson::ToJson(account), before);
    // Reading a preset that does not exist gives null. The commander has one preset here, and
    // neither 3 nor -1 is replaced by the nearest valid one.
    EXPECT_EQ(account.GetDeckData("US_Hartley", 3), nullptr);
    EXPECT_EQ(account.GetDeckData("US_Hartley", -1), nullptr);
    // An empty deck is used, so storing it at a wrong place would be visible in the text.
    us.CmdrData["US_Hartley"]->SetDeckData(Deck("US_Hartley", {}), -1);
    EXPECT_EQ(OstrelLib::LJson::ToJson(account), before);
}

// ---- The account's rules

TEST_F(AccountTest, CardsAreFoundWhereTheirUnitFactionKeepsThem)
{
    Account account;
    // UK cards live in the account's shared unit factions, so the prefix of a card id decides
    // which inventory is searched. A card found in neither place, or without a prefix, gives the
    // empty entry.
    account.SharedUnitFactions[UnitFaction::UK] = std::make_shared<SharedCardUnitFaction>(UnitFaction::UK);
    account.SharedUnitFactions[UnitFaction::UK]->CardInven["UK_Tommy"] = CardInvenInfo(2, 5).ToUInt();
    EXPECT_EQ(account.GetCardInfo("US_Rifleman"), CardInvenInfo::Empty());  // no US part
    EXPECT_EQ(account.GetCardInfo("Rifleman"), CardInvenInfo::Empty());     // no prefix
    EXPECT_EQ(account.GetCardInfo("UK_Tommy").CardCount, 5);
    UsPart(account);
    EXPECT_TRUE(account.HasCard("US_Bazooka"));
    EXPECT_FALSE(account.HasCard("US_Nothing"));
}

TEST(AccountRules, PlatformIdsRibbonsAndAggregates)
{
    Account account;
    // Starts with two entries only, so the first addition also has to widen the list to four. The
    // prefix before the underscore chooses the place: GG goes to 1.
    account.PlatformIds = {"", "GG_old"};
    EXPECT_TRUE(account.AddPlatformId("AP_x", true));
    EXPECT_EQ(account.PlatformIds.size(), 4u);
    EXPECT_EQ(account.PlatformIds[1], "GG_old");
    // With true an occupied place is kept and the call fails; with false the new id replaces the
    // old one.
    EXPECT_FALSE(account.AddPlatformId("GG_new", true));
    EXPECT_EQ(account.PlatformIds[1], "GG_old");
    EXPECT_TRUE(account.AddPlatformId("GG_new", false));
    EXPECT_EQ(account.PlatformIds[1], "GG_new");
    // Prefixes are matched by case, so "gg" names no platform even when replacing is allowed.
    EXPECT_FALSE(account.AddPlatformId("gg_lower", false));
    // Only places with an id count, here GG_new and AP_x.
    EXPECT_EQ(account.CountBoundPlatform(), 2);
    EXPECT_TRUE(account.IsBoundPlatformId("AP_x"));

    // None asks for no bits, so it is held even by an account without ribbons.
    EXPECT_TRUE(account.HaveRibbon(Ribbon::None));
    account.Ribbons = Ribbon::BronzeStar;
    // A mask of two ribbons needs both; holding BronzeStar alone does not satisfy 1 | 4.
    EXPECT_FALSE(account.HaveRibbon(static_cast<Ribbon>(1 | 4)));
    EXPECT_TRUE(account.HaveRibbon(Ribbon::BronzeStar));

    // Without a faction part the searches return the values they start from: the highest arena or
    // level for a minimum and the lowest for a maximum. Callers must not take them for real
    // progress.
    EXPECT_EQ(account.GetMinArena(), ArenaType::arena_16);
    EXPECT_EQ(account.GetMaxArena(), ArenaType::arena_0);
    EXPECT_EQ(account.GetMinFactionLevel(), 15);
    EXPECT_EQ(account.GetMaxFactionLevel(), 1);
    account.SetAccountFlag(AccountFlag::TermsAgreed, true);
    EXPECT_EQ(account.AccountFlags, 4u);
    EXPECT_TRUE(account.GetAccountFlag(AccountFlag::TermsAgreed));
}

TEST(AccountRules, NormalizePutsTheInterruptedBoxFirst)
{
    Account account;
    // Two boxes are already waiting, so the check can tell whether the interrupted one goes to the
    // front or to the end.
    account.EnqueueTakeResult(std::make_shared<RewardBoxTakeResult>());
    account.EnqueueTakeResult(std::make_shared<RewardBoxTakeResult>());
    account.ActiveOpeningBox = std::make_shared<RewardBoxTakeResult>();
    account.ActiveOpeningBox->Key = "interrupted";
    account.Normalize();
    ASSERT_EQ(account.PendingRewardBox->size(), 3u);
    EXPECT_EQ(account.FirstPendingBox()->Key, "interrupted");
    // The box has moved and must not stay in both places, or the next Normalize would queue it a
    // second time.
    EXPECT_EQ(account.ActiveOpeningBox, nullptr);
    // Normalize also creates the parts that are missing, so code running after it can use them
    // without a null check.
    EXPECT_TRUE(account.FriendsManager && account.AccountResource && account.AccountEvent &&
                account.CollectEvent);
    account.PopPendingBox();
    EXPECT_EQ(account.PendingRewardBox->size(), 2u);
}

TEST(AccountRules, ATieAtTheBestScoreGoesEitherWayWithChanceOneHalf)
{
    Account account;
    for (const Faction f : {Faction::US, Faction::GE}) {
        account.Factions[f] = std::make_shared<AccountFaction>();
        account.Factions[f]->Faction = f;
        account.Factions[f]->SkillScore = 500;
    }
    // The fixed seed makes the draws the same on every run, so the test cannot fail now and then
    // by chance.
    OstrelLib::LRandom::Seed(17, 3);
    int ge = 0;
    for (int i = 0; i < 2000; ++i)
        ge += account.GetMaxScoreAndFaction().first == Faction::GE;
    // For 2000 even draws the standard deviation is about 22, so 120 is more than five of them:
    // wide enough for another seed, narrow enough to catch a tie that always goes one way.
    EXPECT_NEAR(ge, 1000, 120);
    EXPECT_EQ(account.GetMaxScoreAndFaction().second, 500);
    Account single;
    single.Factions[Faction::SU] = std::make_shared<AccountFaction>();
    single.Factions[Faction::SU]->Faction = Faction::SU;
    // A lone part with score 0 still has to be chosen, so 0 must not be treated as having no
    // score.
    EXPECT_EQ(single.GetMaxScoreAndFaction(), std::make_pair(Faction::SU, 0));
}

TEST_F(AccountTest, CardCollectCountSkipsArenaZeroButCountsSharedFactions)
{
    Account account;
    UsPart(account);
    AccountFaction& ge = account.GetOrCreateFactionData(Faction::GE);
    ge.CardInven["GE_Baer"] = 1;
    account.SharedUnitFactions[UnitFaction::UK] = std::make_shared<SharedCardUnitFaction>(UnitFaction::UK);
    account.SharedUnitFactions[UnitFaction::UK]->CardInven["UK_Tommy"] = 1;
    account.RefreshCardCollectCount();
    // The eight US cards count because that part is in arena_3, and the UK card counts because
    // shared factions have no arena. GE_Baer is left out, as the new GE part is still in arena_0.
    EXPECT_EQ(account.AchieveMeasure.CardCollectCount, 8 + 1);
}

// ---- The faction part's rules

TEST_F(AccountTest, DeckValidation)
{
    Account account;
    AccountFaction& us = UsPart(account);
    auto& cmdr = *us.CmdrData["US_Hartley"];
    // Validates against the account's current state and ally, so the same deck can be refused and
    // then accepted after a change of level.
    const auto valid = [&](const DeckData& deck, int preset) {
        return us.IsValidDeckData(deck, preset, account.GetAllyFactionData(Faction::US), {});
    };
    EXPECT_TRUE(valid(*Deck("US_Hartley", kUsCards), 0));
    auto twice = kUsCards;
    twice[7] = twice[0];
    EXPECT_FALSE(valid(*Deck("US_Hartley", twice), 0));
    // Seven cards are refused: in this arena the deck has to be full.
    EXPECT_FALSE(valid(*Deck("US_Hartley", {kUsCards.begin(), kUsCards.end() - 1}), 0));
    // Preset 3 does not exist at any level, unlike preset 1, which is only locked.
    EXPECT_FALSE(valid(*Deck("US_Hartley", kUsCards), 3));
    // cmdrPreset opens at faction level 5.
    EXPECT_FALSE(valid(*Deck("US_Hartley", kUsCards), 1));
    us.FactionLevel.Level = 5;
    EXPECT_TRUE(valid(*Deck("US_Hartley", kUsCards), 1));

    // Back below level 5 so that the limit of one active skill applies. All three active lines and
    // the first passive depth are opened, which leaves the number of slots as the only reason for
    // a refusal.
    us.FactionLevel.Level = 4;
    for (int line = 0; line < 3; ++line)
        cmdr.OpenSkill(line, true);
    cmdr.OpenSkill(0, false);
    // One active and one passive fit at level 4, as the passive does not use up an active slot.
    EXPECT_TRUE(valid(*Deck("US_Hartley", kUsCards, {"T_Active1", "T_Passive1"}), 0));
    // Two actives need the "activeSlot_2" level (5); three are refused.
    EXPECT_FALSE(valid(*Deck("US_Hartley", kUsCards, {"T_Active1", "T_Active2"}), 0));
    us.FactionLevel.Level = 5;
    EXPECT_TRUE(valid(*Deck("US_Hartley", kUsCards, {"T_Active1", "T_Active2"}), 0));
    EXPECT_FALSE(valid(*Deck("US_Hartley", kUsCards, {"T_Active1", "T_Active2", "T_Active3"}), 0));
    // An unopened line, a skill of another commander.
    EXPECT_FALSE(valid(*Deck("US_Hartley", kUsCards, {"GE_Vossberg_A_Stuka"}), 0));
    // Without the "activeSlot" row the deck is refused.
    data->CmdrOpenData.erase("activeSlot_1");
    // data is the object given to SetGameData, so the rules see the row disappear. This deck needs
    // just one active slot and would pass with the row, so a missing row means refusal and not a
    // slot without conditions.
    EXPECT_FALSE(valid(*Deck("US_Hartley", kUsCards, {"T_Active1"}), 0));
}

TEST_F(AccountTest, AllyAndAceCardsAreValid)
{
    Account account;
    AccountFaction& us = UsPart(account);
    AccountFaction& su = account.GetOrCreateFactionData(Faction::SU);
    // No copies but a level: the card is owned, since copies only count towards upgrades.
    su.SetCardInvenInfo("SU_Medved", CardInvenInfo(9, 0));
    EXPECT_TRUE(us.IsValidCard("SU_Medved", {}, &su));
    // The card belongs to the SU part, so it is valid for a US deck only when that part is passed
    // in as the ally.
    EXPECT_FALSE(us.IsValidCard("SU_Medved", {}, nullptr));
    // An ace card is judged by the card it is based on: US_Bulwark is owned, so its ace is valid
    // without an entry of its own.
    EXPECT_TRUE(us.IsValidCard("US_Bulwark_Ace", {}, nullptr));
    EXPECT_FALSE(us.IsValidCard("US_Unowned_Ace", {}, nullptr));
}

TEST_F(AccountTest, AddInvenCardTurnsSurplusCopiesIntoGold)
{
    Account account;
    AccountFaction& us = UsPart(account);
    // US_Bulwark is epic: start level 9, limit 5 copies, 2000 gold each past it. At the highest level
    // (13) only the limit remains: 1 held, 4 short.
    us.SetCardInvenInfo("US_Bulwark", CardInvenInfo(13, 1));
    int32_t over = 0;
    us.AddInvenCard(account, "US_Bulwark", 10, over, false);
    // Of the 10 copies, 5 - 1 = 4 are kept and 6 turn into 12000 gold. The amount is reported
    // through over and also added to the account.
    EXPECT_EQ(over, 6 * 2000);
    EXPECT_EQ(account.TotalGold, 6 * 2000);
    EXPECT_EQ(account.GetCardInfo("US_Bulwark").CardCount, 5);
    // A first copy takes the start level and is new, unless asked otherwise.
    us.CardInven.erase("US_Howitzer");
    us.AddInvenCard(account, "US_Howitzer", 1, over, false);
    EXPECT_EQ(account.GetCardInfo("US_Howitzer"), Entry(6, 1, true));
    // Removed again so that the second call is once more a first copy; on a card already owned the
    // new flag would not be tested.
    us.CardInven.erase("US_Howitzer");
    us.AddInvenCard(account, "US_Howitzer", 1, over, true);
    EXPECT_FALSE(account.GetCardInfo("US_Howitzer").IsNewCard);
}

TEST_F(AccountTest, NormalizeMigratesTheDealSlotsAndFillsShortDecks)
{
    AccountFaction part;
    part.SpecialDealInfo3.emplace();
    for (const char* deal : {"a", "b", "c"}) {
        part.SpecialDealInfo3->push_back(std::make_shared<SpecialDealInfo>());
        part.SpecialDealInfo3->back()->DisplayDeal = deal;
    }
    part.Normalize(0);
    ASSERT_EQ(part.SpecialDealInfo4->size(), 5u);
    std::vector<std::string> shown;
    for (const auto& slot : *part.SpecialDealInfo4)
        shown.push_back(slot->DisplayDeal);
    // The old list of three becomes five slots. The first two keep their places, the third moves
    // to the last, and the slots between are created empty.
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "", "", "c"}));
    // The old list is dropped after the move, so a second Normalize has nothing to migrate.
    EXPECT_FALSE(part.SpecialDealInfo3);

    Account account;
    AccountFaction& us = UsPart(account);
    const std::vector<std::string> six(kUsCards.begin(), kUsCards.begin() + 6);
    us.CmdrData["US_Hartley"]->DeckData[0] = Deck("US_Hartley", six);
    us.ArenaNum = ArenaType::arena_0;
    // In arena_0 a short deck is left alone; the same call fills it once the part is in arena_3.
    us.CorrectDeckCards();
    EXPECT_EQ(us.GetDeck("US_Hartley", 0)->Cards->size(), 6u);
    us.ArenaNum = ArenaType::arena_3;
    us.CorrectDeckCards();
    const auto& cards = *us.GetDeck("US_Hartley", 0)->Cards;
    ASSERT_EQ(cards.size(), 8u);
    // Compared as sets because the order of the added cards is not fixed. Together with the size
    // of 8 this shows that no card was put in twice.
    EXPECT_EQ(std::set<std::string>(cards.begin(), cards.end()),
              std::set<std::string>(kUsCards.begin(), kUsCards.end()));
}

// ---- Cards, commanders, skins, lend-lease and aces

TEST_F(AccountTest, CardEntriesPackAndCount)
{
    const CardInvenInfo entry = Entry(15, 300, true);
    EXPECT_EQ(entry.ToUInt(), 0x12C8Fu);
    EXPECT_EQ(CardInvenInfo::FromUInt(0x12C8F), entry);
    // The level is limited to 100 and the count to 0 from below, and an entry made this way is not
    // marked as new.
    EXPECT_EQ(CardInvenInfo(500, -3), Entry(100, 0, false));
    CardInvenInfo three(4, 3);
    three.AddCardCount(-5, "US_Rifleman");
    // Taking 5 from 3 stops at 0. A negative count would spoil the packed form, where the count
    // shares one unsigned number with the level.
    EXPECT_EQ(three, Entry(4, 0, false));
    EXPECT_EQ(CardInvenInfo::GetCardStartLevel("US_Howitzer"), 6);
    // An id without a table row starts at level 1, not with an error.
    EXPECT_EQ(CardInvenInfo::GetCardStartLevel(""), 1);
}

TEST_F(AccountTest, PresetsAndFactionLevels)
{
    CmdrData cmdr(Deck("US_Hartley", kUsCards));
    const auto fresh = Deck("US_Hartley", {"US_Jeep"});
    // The commander has only preset 0, so setting preset 2 must also create preset 1.
    cmdr.SetDeckData(fresh, 2);
    ASSERT_EQ(cmdr.DeckData.size(), 3u);
    // These compare pointers: the gap is filled with the very same deck object, so a change to it
    // shows in both presets.
    EXPECT_EQ(cmdr.DeckData[1], fresh);
    EXPECT_EQ(cmdr.DeckData[2], fresh);
    EXPECT_EQ(cmdr.GetDeckData(3), nullptr);

    // Levels 2 and 3 need 20 and 50.
    FactionLevel level;
    // From level 1, 75 experience pays 20 for level 2 and 50 for level 3, which leaves 5. One call
    // can thus climb several levels.
    EXPECT_TRUE(level.AddExp(75));
    EXPECT_EQ(level.Level, 3);
    EXPECT_EQ(level.CurrentExp, 5);
    FactionLevel top{15, 7};
    // At level 15, the highest, experience is not added, and the result reports no change of
    // level.
    EXPECT_FALSE(top.AddExp(100));
    EXPECT_EQ(top.CurrentExp, 7);
}

TEST_F(AccountTest, SkinsAndLendLease)
{
    SkinInven skins;
    skins.AddSkin(1, true);
    EXPECT_TRUE(skins.IsActiveSkin(1));
    EXPECT_TRUE(skins.IsNewSkin(1));
    // Skins 1 and 2 are for the same unit, so activating the second switches the first off. It
    // remains in the inventory.
    skins.AddSkin(2, true);
    EXPECT_FALSE(skins.IsActiveSkin(1));
    EXPECT_EQ(skins.GetActiveSkin("US_Rifleman"), 2);
    // An ace card shows the skin of the card it is based on.
    EXPECT_EQ(skins.GetActiveSkinsForCards({"US_Rifleman_Ace"}), std::vector<int32_t>{2});
    skins.AddSkin(99, true);  // no row
    EXPECT_FALSE(skins.HaveSkin(99));

    LendLeaseInfo lease;
    // Nothing is leased for this preset, and returning nothing counts as success.
    EXPECT_TRUE(lease.ReturnLeaseCard("US_Hartley", 0));
    lease.CreateLendLeaseCard("US_Hartley", 1, "SU_Medved", 0);
    // Leases are keyed by commander and preset, so "US_Hartley_1" is the one created just above.
    EXPECT_FALSE(lease.ReturnLeaseCard("US_Hartley_1"));  // not valid: stays
    EXPECT_TRUE(lease.LeasedCards.contains("US_Hartley_1"));

    // A lent last card comes back; without a spare card the deck stays as it was.
    Account account;
    AccountFaction& us = UsPart(account);
    auto cards = kUsCards;
    cards[7] = "SU_Medved";
    us.CmdrData["US_Hartley"]->DeckData[0] = Deck("US_Hartley", cards);
    // Removing US_Howitzer leaves seven owned US cards, all of them already in the deck, so there
    // is no spare one to take the lent card's place.
    us.CardInven.erase("US_Howitzer");
    us.LendLeaseInfo.CreateLendLeaseCard("US_Hartley", 0, "SU_Medved", 9);
    LendLeaseInfo::ResetLendLease(us);
    EXPECT_FALSE(us.LendLeaseInfo.IsLendCard("SU_Medved"));
    EXPECT_EQ(*us.GetDeck("US_Hartley", 0)->Cards, cards);
    // With one spare card it takes the eighth place.
    us.SetCardInvenInfo("US_Howitzer", CardInvenInfo(6, 1));
    // The first reset has ended the lease although the deck kept the card, so it has to be lent
    // again before the second try.
    us.LendLeaseInfo.CreateLendLeaseCard("US_Hartley", 0, "SU_Medved", 9);
    LendLeaseInfo::ResetLendLease(us);
    EXPECT_EQ(us.GetDeck("US_Hartley", 0)->Cards->at(7), "US_Howitzer");
}

TEST_F(AccountTest, AceSeasonClockAndFallingPrices)
{
    // Seasons of 14 days from 2024-01-01 00:00 UTC; the fourth begins on 2024-02-12.
    const auto at = [](OstrelLib::DateTime t) {
        OstrelLib::LDateTime::SetTimeSource(std::make_shared<OstrelLib::LFixedTimeSource>(t));
    };
    at(OstrelLib::DateTime(2024, 2, 12));
    // 42 days have passed since January 1st, exactly 3 * 14. This is the first second of the
    // season, so a boundary belongs to the season it opens, which is number 3 counting from 0.
    EXPECT_EQ(AceInfo::GetSeason(), 3);
    EXPECT_EQ(AceInfo::GetSeasonCurrentTime(), 0);
    EXPECT_EQ(AceInfo::GetSeasonRemainTime(), 14 * 86400);
    EXPECT_EQ(AceInfo::GetAdditionalPrice(Faction::US, 0), std::make_pair(ResourceType::gem, 300));
    // Day 7: half the price (LMath.Round), never below the floor.
    at(OstrelLib::DateTime(2024, 2, 19));
    // Half of the 14 days are over, so 300 falls to 150.
    EXPECT_EQ(AceInfo::GetAdditionalPrice(Faction::US, 0), std::make_pair(ResourceType::gem, 150));
    EXPECT_EQ(AceInfo::GetAdditionalPrice(Faction::US, 1), std::make_pair(ResourceType::gold, 10000));
    at(OstrelLib::DateTime(2024, 2, 25, 23, 59, 59));
    // One second before the season ends the falling price would be close to 0, so the floor of 50
    // applies.
    EXPECT_EQ(AceInfo::GetAdditionalPrice(Faction::US, 0).second, 50);
    EXPECT_EQ(AceInfo::GetChoicePrice(CardRarity::common, false).second, 1000);
    EXPECT_EQ(AceInfo::GetChoicePrice(CardRarity::epic, true), std::make_pair(ResourceType::ticket, 5));
    EXPECT_TRUE(AceInfo::IsBanCard("US_Bulwark"));
    EXPECT_FALSE(AceInfo::IsBanCard("GE_Baer"));
}

}  // namespace
}  // namespace Torka
