// Seeding the server's store with test accounts: their fields and decks, and the file's faults.
#include "Server/TestAccounts.h"

#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Host/DataFolder.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/ShopInfo.h"
#include "System/LoginFixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace TorkaTest {
namespace {

// Feeds account lists as JSON text through SeedAccounts and reads the results back from the store
// by id. Each test starts with new services, so accounts seeded in one test are not found in
// another.
class TestAccountsTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        // Seed dereferences the login service and the account store, so both must be running
        // before a test body starts.
        StartServices();
    }
    // Returns the number of accounts seeded and throws a std::runtime_error on a fault. No file is
    // opened: "accounts.json" is only the name that error messages start with.
    int32_t Seed(const std::string& json)
    {
        return TorkaServer::SeedAccounts(json, "accounts.json", *ServerData(), *logins, *accounts);
    }
};

TEST_F(TestAccountsTest, SeededAccountsCarryTheirLevelScoreAndDecks)
{
    // bob and carol are seeded along with alice because a friend must be an account of the list or
    // the seeding fails. Skills are listed per preset in the order of the decks, so the empty
    // first list leaves preset 0 without any and the second belongs to the deck of Gunner and
    // Bazooka.
    ASSERT_EQ(Seed(R"([{"Id":"alice","Name":"Alice","FactionLevel":4,"SkillScore":1300,
                        "Decks":{"US_Hartley":[["US_Rifleman"],["US_Gunner","US_Bazooka"]]},
                        "Skills":{"US_Hartley":[[],["US_Hartley_A_Mortar","US_Hartley_P_Supply"]]},
                        "Friends":["bob","carol","bob"]},
                       {"Id":"bob"}, {"Id":"carol"}])"),
              3);
    const auto alice = accounts->Find("alice");
    ASSERT_TRUE(alice);
    EXPECT_EQ(alice->UserName, "Alice");
    const Torka::AccountFaction* us = alice->GetFactionData(Torka::Faction::US);
    ASSERT_NE(us, nullptr);
    EXPECT_EQ(us->FactionLevel.Level, 4);
    EXPECT_EQ(us->SkillScore, 1300);
    // Presets count from 0, so 1 is the second deck. The cards and skills are optional parts of a
    // deck, hence the checks before each is dereferenced.
    const auto second = us->GetDeck("US_Hartley", 1);
    ASSERT_TRUE(second && second->Cards);
    EXPECT_EQ(*second->Cards, (std::vector<std::string>{"US_Gunner", "US_Bazooka"}));
    ASSERT_TRUE(second->Skills);
    EXPECT_EQ(*second->Skills, (std::vector<std::string>{"US_Hartley_A_Mortar", "US_Hartley_P_Supply"}));
    ASSERT_TRUE(alice->FriendsManager);
    // The list named bob twice. A repeated friend is dropped without an error and the order of
    // first mention stays.
    EXPECT_EQ(alice->FriendsManager->MyFriends, (std::vector<std::string>{"bob", "carol"}));
    ASSERT_TRUE(accounts->Find("bob"));
    // bob was given nothing but an id, so this is the default level.
    EXPECT_EQ(accounts->Find("bob")->GetFactionData(Torka::Faction::GE)->FactionLevel.Level, 1);
}

TEST_F(TestAccountsTest, SeededGoldGemsAndCardsReplaceAndAddToTheNewAccount)
{
    // Gems are given as 0 on purpose: a zero that is written down must replace the starting gems
    // and not be taken for a value left out. The second account gives neither and shows the
    // defaults.
    ASSERT_EQ(Seed(R"([{"Id":"rich","Gold":5000,"Gems":0,"Cards":{"US_Rifleman":12,"UK_PIAT":3,"GE_Puma":1}},
                       {"Id":"plain"}])"),
              2);
    const auto rich = accounts->Find("rich");
    ASSERT_TRUE(rich);
    EXPECT_EQ(rich->TotalGold, 5000);
    EXPECT_EQ(rich->TotalGem, 0);
    // US_Rifleman is a card of the new account's first deck (one copy at level 1): the copies add up.
    const Torka::CardInvenInfo rifleman = rich->GetCardInfo("US_Rifleman");
    EXPECT_EQ(rifleman.Level, 1);
    // 12 seeded copies and the one from the first deck make 13.
    EXPECT_EQ(rifleman.CardCount, 13);
    // A shared unit faction's card goes to that inventory, at its rarity's start level (rare: 3).
    const Torka::SharedCardUnitFaction* uk = rich->GetSharedCardUnitFactionOrNull(Torka::UnitFaction::UK);
    ASSERT_NE(uk, nullptr);
    // Both numbers are 3 here: the start level of a rare card and the three seeded copies. Nothing
    // is added to them, unlike the rifleman above.
    EXPECT_EQ(uk->GetCardInvenInfo("UK_PIAT"), Torka::CardInvenInfo(3, 3));
    // One seeded copy on top of the one a new account already holds.
    EXPECT_EQ(rich->GetFactionData(Torka::Faction::GE)->GetCardInvenInfo("GE_Puma", {}).CardCount, 2);
    // Left out, gold and gems are those of DefaultAccountSetData (1000 and 100).
    const auto plain = accounts->Find("plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->TotalGold, 1000);
    EXPECT_EQ(plain->TotalGem, 100);
    // The single copy that the 13 above are built on.
    EXPECT_EQ(plain->GetCardInfo("US_Rifleman").CardCount, 1);
}

TEST_F(TestAccountsTest, SeededChallengesSetTheMedalsAndARotationOpenAroundTheStart)
{
    // The seeding counts its windows from the current time at offset 0, so the test reads the same
    // clock before seeding and derives the expected bounds from it.
    const int32_t start = OstrelLib::LDateTime::DateTotalSec(OstrelLib::LDateTime::TimeZoneNow(0));
    ASSERT_EQ(Seed(R"([{"Id":"ace","Challenge":{
                          "US":{"Medals":20,"Open":"dozadiRid"},
                          "GE":{"Medals":7,"Open":"ch_totalwar_week","OpenHoursBefore":2,"OpenHoursAfter":5},
                          "SU":{"Medals":3}}}])"),
              1);
    const auto ace = accounts->Find("ace");
    ASSERT_TRUE(ace);
    const Torka::AccountFaction* us = ace->GetFactionData(Torka::Faction::US);
    ASSERT_TRUE(us && us->ChallengeInfo && us->ChallengeRotationInfo);
    EXPECT_EQ(us->ChallengeInfo->ChallengeMedal, 20);
    EXPECT_EQ(us->ChallengeRotationInfo->CurrChallengeId, "dozadiRid");
    // Left out, the window opened a day before the start and closes a week after it.
    EXPECT_EQ(us->ChallengeRotationInfo->OpenDate, start - 24 * 3600);
    EXPECT_EQ(us->ChallengeRotationInfo->CloseDate, start + 168 * 3600);
    const Torka::AccountFaction* ge = ace->GetFactionData(Torka::Faction::GE);
    EXPECT_EQ(ge->ChallengeInfo->ChallengeMedal, 7);
    EXPECT_EQ(ge->ChallengeRotationInfo->CurrChallengeId, "ch_totalwar_week");
    // The hours given replace the defaults on both sides: 2 hours are 7200 seconds back and 5
    // hours are 18000 seconds ahead.
    EXPECT_EQ(ge->ChallengeRotationInfo->OpenDate, start - 2 * 3600);
    EXPECT_EQ(ge->ChallengeRotationInfo->CloseDate, start + 5 * 3600);
    // Medals alone leave the new account's rotation.
    const Torka::AccountFaction* su = ace->GetFactionData(Torka::Faction::SU);
    EXPECT_EQ(su->ChallengeInfo->ChallengeMedal, 3);
    // A missing rotation and one without a challenge id both count as no rotation, so the test
    // accepts either.
    EXPECT_TRUE(!su->ChallengeRotationInfo || su->ChallengeRotationInfo->CurrChallengeId.empty());
    const Torka::AccountFaction* go = ace->GetFactionData(Torka::Faction::GO);
    // GO is not named in the JSON and must come out without medals, whether or not it has a
    // challenge record.
    EXPECT_TRUE(!go->ChallengeInfo || go->ChallengeInfo->ChallengeMedal == 0);
}

// The challenge demo: GE on the open tank-ace challenge with both its first aces' cards, SU's defence
// and US's total war completed with rewards to take, every faction in arena 1 at a level that opens
// the challenge tab.
TEST_F(TestAccountsTest, TheChallengeDemoAccountHoldsARunToPlayAndTwoRewardsToTake)
{
    // Reads the demo file from the Data folder, so an edit to that file that breaks the demo is
    // caught here.
    const std::optional<std::string> demo =
        Host::ReadWholeFile(Torka::Test::kDataDir / "Server" / "demo_accounts.json");
    ASSERT_TRUE(demo);
    // The crate demo's seeding draws its crates from the current game data.
    Torka::SetGameData(ServerData());
    Seed(*demo);
    // The game data is global to the process. It is taken back once the seeding is done, and the
    // checks below use ServerData() directly.
    Torka::SetGameData(nullptr);
    const auto account = accounts->Find("DEMOCHAL01");
    ASSERT_TRUE(account);
    const Torka::AccountFaction* ge = account->GetFactionData(Torka::Faction::GE);
    ASSERT_TRUE(ge && ge->ChallengeRotationInfo && ge->ChallengeInfo);
    EXPECT_EQ(ge->ChallengeRotationInfo->CurrChallengeId, "dozadiRid");
    EXPECT_GE(ge->ChallengeInfo->ChallengeMedal, 10) << "both costs of \"5,10\" are held";
    EXPECT_TRUE(account->HasCard("GE_Puma")) << "the second GE ace, preselected by the popup";
    struct Run
    {
        Torka::Faction faction;
        const char* id;
        // Kept as text, because a reward value can be a word as well as a number, as the two runs
        // below show.
        const char* reward;
    };
    // Each run must be completed, hold its reward value and belong to the challenge its faction
    // has open now. All three are needed for the demo to show a reward waiting.
    for (const Run& r : {Run{Torka::Faction::SU, "ch_defense_week", "rare"},
                         Run{Torka::Faction::US, "ch_totalwar_week", "300"}}) {
        const Torka::AccountFaction* part = account->GetFactionData(r.faction);
        ASSERT_TRUE(part && part->ChallengeInfo) << r.id;
        const auto run = part->ChallengeInfo->ActiveMode.find(r.id);
        // Looked up with find and asserted, so a run missing from the demo file fails with its id
        // instead of dereferencing the end iterator.
        ASSERT_NE(run, part->ChallengeInfo->ActiveMode.end()) << r.id;
        EXPECT_TRUE(run->second.Completed()) << r.id;
        EXPECT_EQ(run->second.RewardValue, r.reward);
        EXPECT_EQ(part->ChallengeRotationInfo->CurrChallengeId, r.id);
    }
    // The level is taken from the table, not written here, so the demo account has to keep up when
    // the table changes. It stays 0 if there is no challenge row.
    int32_t challengeLevel = 0;
    for (const auto& [key, row] : ServerData()->ContentsOpenData)
        if (row && row->category == Torka::ContentsOpenCategory::challenge)
            challengeLevel = row->openConditionValue;
    // Fails if no row was found. It also shows that the loop below asks for something: a level of
    // 1 would be met by an account without any seeded level.
    EXPECT_GT(challengeLevel, 1);
    for (const auto& [faction, part] : account->Factions) {
        EXPECT_EQ(part->ArenaNum, Torka::ArenaType::arena_1);
        EXPECT_GE(part->FactionLevel.Level, challengeLevel);
    }
}

// DEMODEALS1: a deal in each of the four slots the shop shows, the third with 30 s left; a commander
// pass of 240 h without pick-up cards, and no Torka pass.
TEST_F(TestAccountsTest, TheDealsDemoAccountShowsADealInEverySlotAndACommanderPassWithoutPickUp)
{
    const std::optional<std::string> demo =
        Host::ReadWholeFile(Torka::Test::kDataDir / "Server" / "demo_accounts.json");
    ASSERT_TRUE(demo);
    Torka::SetGameData(ServerData());
    Seed(*demo);
    const auto account = accounts->Find("DEMODEALS1");
    ASSERT_TRUE(account);
    const Torka::AccountFaction* us = account->GetFactionData(Torka::Faction::US);
    // Both the faction part and its list of slots are pointers, so they are checked before the
    // slots are indexed below.
    ASSERT_TRUE(us && us->SpecialDealInfo4);
    // The record has five slots although the shop shows four; the last one is expected to be
    // empty.
    ASSERT_EQ(us->SpecialDealInfo4->size(), 5u);
    // Read after the seeding, so the ages below can come out a little larger than written in the
    // file but not smaller. That is what the tolerance of 2 seconds is for.
    const int32_t now = OstrelLib::LDateTime::Now();
    struct Slot
    {
        const char* deal;
        // The third deal has no fixed age, because its start follows from the time it has left;
        // that is checked after the loop.
        int32_t shownAgo;  // seconds; -1: not looked at
        int32_t status;
    };
    // Statuses pack buys times 1000 plus shows: 3 is three shows without a buy, 1001 one buy and
    // one show.
    const Slot slots[] = {{"deal_1A_gold", 2 * 3600, 3},
                          {"deal_2A_box", 3600, 1},
                          {"deal_3A_two", -1, 1001},
                          {"deal_1A_box100", 5 * 3600, 1},
                          {"", -1, 0}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Torka::SpecialDealInfo& info = *(*us->SpecialDealInfo4)[i];
        EXPECT_EQ(info.DisplayDeal, slots[i].deal);
        if (slots[i].shownAgo >= 0) {
            EXPECT_NEAR(now - info.DisplayStartTime, slots[i].shownAgo, 2);
        }
        // Skips the empty slot, for which at() would throw as there is no status under an empty
        // id.
        if (*slots[i].deal) {
            EXPECT_EQ(info.Deals2.at(slots[i].deal), slots[i].status);
        }
    }
    const Torka::SpecialDealInfo& third = *(*us->SpecialDealInfo4)[2];
    // The time left is worked out from the deal's row and the slot's start time, so this checks
    // the start that the seeding had to calculate backwards from 30 seconds.
    EXPECT_NEAR(
        Torka::DataUtil::GetSpecialDealRemainSec(*ServerData()->SpecialDealData.at("deal_3A_two"), third), 30,
        2);
    EXPECT_TRUE(us->HasCommanderPass());
    // 240 hours are 864000 seconds, counted from the seeding.
    EXPECT_NEAR(us->CommanderPass->EndSec - now, 240 * 3600, 2);
    EXPECT_EQ(us->CommanderPass->PickupCardIds, "");
    EXPECT_FALSE(us->HaveTorkaPass());
    Torka::SetGameData(nullptr);
}

// Seeded passes end the given hours after the start (an ended one below 0) and keep the pick-up ids.
TEST_F(TestAccountsTest, SeededPassesEndAfterTheirHoursAndKeepThePickUpCards)
{
    Torka::SetGameData(ServerData());
    ASSERT_EQ(Seed(R"([{"Id":"passes","Passes":{"GE":{"CommanderPassHours":48,"PickupCardIds":)"
                   R"("GE_Puma, GE_Werfer,GE_Grenadier","TorkaPassHours":-1}}}])"),
              1);
    Torka::SetGameData(nullptr);
    const auto account = accounts->Find("passes");
    ASSERT_TRUE(account);
    const Torka::AccountFaction* ge = account->GetFactionData(Torka::Faction::GE);
    // Both passes are stored, also the ended one: a pass being present does not mean it is
    // running. Only HaveTorkaPass, checked below, tells the two apart.
    ASSERT_TRUE(ge && ge->CommanderPass && ge->TorkaPass);
    EXPECT_TRUE(ge->HasCommanderPass());
    // The list was written with a blank after the first comma. It is stored without blanks, so
    // code that splits it at the commas gets plain card ids.
    EXPECT_EQ(ge->CommanderPass->PickupCardIds, "GE_Puma,GE_Werfer,GE_Grenadier");
    // A seeded pass starts with a full day's chest keys, as set in CommanderPassData.
    EXPECT_EQ(ge->CommanderPass->RemainedChestKeyCount, ServerData()->CommanderPassData->dailyChestKey);
    EXPECT_FALSE(ge->HaveTorkaPass()) << "a pass of -1 hours has ended";
    // A faction not named under Passes gets no pass at all, not an ended one.
    EXPECT_FALSE(account->GetFactionData(Torka::Faction::US)->CommanderPass);
}

// Seeded daily quests are the faction's quests of today on the account's zone, in place of those drawn.
TEST_F(TestAccountsTest, SeededDailyQuestsAreTodaysQuests)
{
    Torka::SetGameData(ServerData());
    // The JSON is two raw strings that the compiler joins. One quest is finished and its reward
    // taken, the other is partly done and marked as a jackpot, so each optional field is set at
    // least once.
    ASSERT_EQ(
        Seed(R"([{"Id":"quests","DailyQuests":{"SU":[{"Id":"dq_n_connect","CurrentProgress":1,)"
             R"("HasReceivedReward":true},{"Id":"dq_n_kill20","CurrentProgress":4,"IsJackpot":true}]}}])"),
        1);
    const auto account = accounts->Find("quests");
    ASSERT_TRUE(account);
    const Torka::AccountFaction* su = account->GetFactionData(Torka::Faction::SU);
    ASSERT_TRUE(su && su->DailyQuest);
    // The day is counted in the account's own time zone, which may be a day off the server's. It
    // marks the list as that of today.
    EXPECT_EQ(su->DailyQuest->LastUpdateDateNum, OstrelLib::LDateTime::TimeZoneDateNum(account->TimeZone));
    // Exactly two: the seeded quests replace those drawn for the new account and are not added to
    // them.
    ASSERT_EQ(su->DailyQuest->QuestItems.size(), 2u);
    EXPECT_TRUE(su->DailyQuest->QuestItems.at("dq_n_connect").HasReceivedReward);
    EXPECT_EQ(su->DailyQuest->QuestItems.at("dq_n_kill20").CurrentProgress, 4);
    EXPECT_TRUE(su->DailyQuest->QuestItems.at("dq_n_kill20").IsJackpot);
    Torka::SetGameData(nullptr);
}

// The event demo account's attendance stands as seeded for today: days, tokens, the preset and its board.
TEST_F(TestAccountsTest, TheEventDemoAccountHoldsDaysAndSlotsDueAndTokens)
{
    Torka::SetGameData(ServerData());
    const std::string file = Torka::Test::ReadText(Torka::Test::kDataDir / "Server" / "demo_accounts.json");
    // Only asks for at least one account, so demo accounts can be added to the file without
    // touching this test.
    ASSERT_GT(Seed(file), 0);
    const auto account = accounts->Find("DEMOEVENT1");
    ASSERT_TRUE(account);
    ASSERT_TRUE(account->Attendance);
    const Torka::Attendance& record = *account->Attendance;
    EXPECT_EQ(record.AttendCount, 3);
    // Three days attended and only the first one's reward taken, which leaves days 2 and 3 to
    // collect in the demo.
    EXPECT_EQ(record.RewardReceivedDays, std::vector<int32_t>{1});
    EXPECT_EQ(record.LastUpdateDateNum, OstrelLib::LDateTime::TimeZoneDateNum(account->TimeZone))
        << "today counted: the day's check changes nothing";
    EXPECT_EQ(record.BingoToken, 2);
    EXPECT_EQ(record.BingoPreset, 1);
    EXPECT_EQ(record.CompletedLineCount, 1);
    // Only checks that both ids are set, not what they are.
    EXPECT_FALSE(record.IdDay.empty());
    EXPECT_FALSE(record.IdBingo.empty());
    Torka::SetGameData(nullptr);
}

// Its 12 ads complete achievement 103 (5 ads, rewarded) and two of achievement 120's steps (3, 10 and 25
// ads; the first rewarded), so that 120's second step is due.
TEST_F(TestAccountsTest, TheEventDemoAccountHoldsRewardedAchievementStepsAndOneDue)
{
    Torka::SetGameData(ServerData());
    const std::string file = Torka::Test::ReadText(Torka::Test::kDataDir / "Server" / "demo_accounts.json");
    ASSERT_GT(Seed(file), 0);
    const auto account = accounts->Find("DEMOEVENT1");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->AchieveMeasure.AdsCount, 12);
    // A step is due when more steps are completed than rewarded. 12 ads pass the limits 3 and 10
    // of achievement 120 but not 25, so it stands at 2 completed against 1 rewarded, while 103
    // stands at 1 against 1 and has nothing due.
    for (const auto& [id, completed, rewarded] : {std::tuple{103, 1, 1}, std::tuple{120, 2, 1}}) {
        const Torka::AchievementStepInfo info = account->GetAchievementStepInfo(id);
        EXPECT_EQ(info.CompletedStep, completed) << id;
        EXPECT_EQ(info.RewardReceivedStep, rewarded) << id;
    }
    Torka::SetGameData(nullptr);
}

TEST_F(TestAccountsTest, SeededTutorialValuesReplaceTheNewAccountsStartForTheirFactionsOnly)
{
    // The expected start comes from a new account and not from a fixed number, so this test holds
    // whatever step the server begins with. SU is left out of the JSON below and must keep that
    // value.
    const int32_t start = logins->NewAccount(0)->GetFactionData(Torka::Faction::SU)->TutorialPhaseStep;
    ASSERT_EQ(Seed(R"([{"Id":"tutor","Tutorial":{"US":201,"GE":0}}])"), 1);
    const auto tutor = accounts->Find("tutor");
    ASSERT_TRUE(tutor);
    EXPECT_EQ(tutor->GetFactionData(Torka::Faction::US)->TutorialPhaseStep, 201);
    // 0 is a value of its own, a finished tutorial, and must not be mistaken for a faction that
    // was left out.
    EXPECT_EQ(tutor->GetFactionData(Torka::Faction::GE)->TutorialPhaseStep, 0);
    EXPECT_EQ(tutor->GetFactionData(Torka::Faction::SU)->TutorialPhaseStep, start);
}

TEST_F(TestAccountsTest, SeededMailsFillTheMailBoxSentTheirDaysBeforeTheStart)
{
    // The first mail gives its Id and leaves out the type; the second gives a type but neither an
    // Id nor a faction. Between them they show the defaults: GM for the type and none for the
    // faction.
    ASSERT_EQ(Seed(R"([{"Id":"mails","Mails":[{"Id":5,"Faction":"GE","Gold":100,"DaysAgo":2},)"
                   R"({"Type":"Corps","Message":"hi","PreventExpire":true,"BoxKey":"arena_1_normal"}]}])"),
              1);
    const auto account = accounts->Find("mails");
    ASSERT_TRUE(account && account->MailBox);
    const Torka::MailBox& box = *account->MailBox;
    ASSERT_EQ(box.Items.size(), 2u);
    const Torka::MailItem& first = box.Items.at(5);
    EXPECT_EQ(first.Type, Torka::MailType::GM);
    EXPECT_EQ(first.Faction, Torka::Faction::GE);
    EXPECT_EQ(first.Gold, 100);
    // The sending time lies two days back, as DaysAgo asked, so the mail's age is already counted
    // from there.
    EXPECT_EQ(first.ElapsedDays(), 2);
    // An entry without an Id takes the next after the highest.
    const Torka::MailItem& second = box.Items.at(6);
    EXPECT_EQ(second.Type, Torka::MailType::Corps);
    EXPECT_EQ(second.Faction, Torka::Faction::none);
    EXPECT_TRUE(second.PreventExpire);
    EXPECT_EQ(second.BoxKey, "arena_1_normal");
    // The counter follows the highest id in use, 6, so that the next mail gets an id that is still
    // free.
    EXPECT_EQ(box.LastMailId, 6);
}

TEST_F(TestAccountsTest, AFaultNamesTheFileAndTheAccount)
{
    struct Case
    {
        const char* json;
        // A piece the message must contain, not the whole text, so that a case can leave out
        // wording it does not care about.
        const char* part;
    };
    // Where only "accounts.json: " is expected, the JSON has a member the format does not know or
    // a value of the wrong type, and the rest of the message is left open. Other limits follow
    // from the case itself: with 4 ads viewed, achievement 120 has passed its step of 3 but not
    // that of 10, so two rewarded steps exceed the one completed. Slots 1 to 4 complete no line,
    // so the range allowed for LinesTaken is the empty "1 to 0".
    for (const Case& c :
         {Case{R"([{"Id":"x","Nope":1}])", "accounts.json: "},
          Case{R"([{"Id":""}])", "accounts.json: account 0 needs a plain Id"},
          Case{R"([{"Id":"ok"},{"Id":"y","Decks":{"Nobody":[[]]}}])",
               "accounts.json: account 1 (y): \"Nobody\" names no commander"},
          Case{R"([{"Id":"z","Friends":["z"]}])",
               "accounts.json: account 0 (z): friend \"z\" must be another account"},
          Case{R"([{"Id":"a"},{"Id":"a"}])", "accounts.json: account 1 repeats the Id \"a\" of account 0"},
          Case{R"([{"Id":"a","FactionLevel":0}])", "account 0 (a): FactionLevel 0 is outside 1 to"},
          Case{R"([{"Id":"a","FactionLevel":9999}])", "account 0 (a): FactionLevel 9999 is outside 1 to"},
          Case{R"([{"Id":"a","Friends":["NOBODY"]}])",
               "accounts.json: account 0 (a): friend \"NOBODY\" is no account"},
          Case{R"([{"Id":"a","Id":"b"}])", "accounts.json: duplicate member \"Id\" at line 1"},
          Case{R"([{"Id":"a","Decks":{"US_Hartley":[[]]},"Skills":{"US_Hartley":[[],[]]}}])",
               "account 0 (a): Skills of \"US_Hartley\" name a preset without a deck"},
          Case{R"([{"Id":"a","Decks":{"US_Hartley":[[]]},"Skills":{"US_Hartley":[["SU_Orlov_A_Koridor"]]}}])",
               "account 0 (a): \"SU_Orlov_A_Koridor\" is no commander skill of \"US_Hartley\""},
          Case{R"([{"Id":"a","Gold":-1}])", "accounts.json: account 0 (a): Gold -1 is negative"},
          Case{R"([{"Id":"a","Gems":-5}])", "accounts.json: account 0 (a): Gems -5 is negative"},
          Case{R"([{"Id":"a","Gold":"lots"}])", "accounts.json: "},
          Case{R"([{"Id":"a","Cards":{"US_Nobody":2}}])",
               "accounts.json: account 0 (a): Cards: \"US_Nobody\" is no card"},
          Case{R"([{"Id":"a","Cards":{"US_Rifleman_Ace":2}}])",
               "account 0 (a): Cards: \"US_Rifleman_Ace\" is an Ace variant"},
          Case{R"([{"Id":"a","Cards":{"US_Rifleman":0}}])",
               "account 0 (a): Cards: \"US_Rifleman\" needs at least 1 copy, not 0"},
          Case{R"([{"Id":"ok"},{"Id":"a","Cards":{"GE_Puma":-3}}])",
               "account 1 (a): Cards: \"GE_Puma\" needs at least 1 copy, not -3"},
          Case{R"([{"Id":"a","Challenge":{"UK":{"Medals":1}}}])",
               "account 0 (a): Challenge: \"UK\" is no faction (US, GE, SU or GO)"},
          Case{R"([{"Id":"a","Challenge":{"none":{}}}])", "account 0 (a): Challenge: \"none\" is no faction"},
          Case{R"([{"Id":"a","Challenge":{"US":{"Medals":-1}}}])",
               "account 0 (a): Challenge: \"US\": Medals -1 is negative"},
          Case{R"([{"Id":"a","Challenge":{"GE":{"Open":"ch_nothing"}}}])",
               "account 0 (a): Challenge: \"GE\": Open \"ch_nothing\" is no challenge"},
          Case{R"([{"Id":"a","Challenge":{"SU":{"Open":"dozadiRid","OpenHoursAfter":0}}}])",
               "account 0 (a): Challenge: \"SU\": the window from 24 hours before to 0 hours after the start "
               "is "
               "not open at the start"},
          Case{R"([{"Id":"a","Challenge":{"GO":{"Open":"dozadiRid","OpenHoursBefore":-2}}}])",
               "account 0 (a): Challenge: \"GO\": the window from -2 hours before"},
          Case{R"([{"Id":"a","Challenge":{"US":{"Medals":3,"Close":5}}}])", "accounts.json: "},
          Case{R"([{"Id":"a","Challenge":{"SU":{"Runs":{"ch_nothing":{}}}}}])",
               "Challenge: \"SU\": Runs: \"ch_nothing\" is no challenge"},
          Case{R"([{"Id":"a","Challenge":{"SU":{"Runs":{"ch_defense_week":{"State":"Won"}}}}}])",
               "Runs: \"ch_defense_week\": State \"Won\" is not Entered or Completed"},
          Case{R"([{"Id":"a","Challenge":{"SU":{"Runs":{"ch_defense_week":)"
               R"({"CostIndex":2,"RewardValue":"rare"}}}}}])",
               "Runs: \"ch_defense_week\": CostIndex 2 is outside 0 to 1"},
          Case{R"([{"Id":"a","Challenge":{"US":{"Runs":{"ch_totalwar_week":{"RewardValue":"301"}}}}}])",
               "Runs: \"ch_totalwar_week\": RewardValue \"301\" is not in the reward table"},
          Case{R"([{"Id":"a","Challenge":{"US":{"Runs":{"ch_totalwar_week":)"
               R"({"State":"Entered","RewardValue":"300"}}}}}])",
               "Runs: \"ch_totalwar_week\": an Entered run has no RewardValue"},
          Case{R"([{"Id":"a","Arena":99}])", "account 0 (a): Arena 99 is no arena of ArenaData"},
          Case{R"([{"Id":"a","Crates":{"UK":{}}}])", "account 0 (a): Crates: \"UK\" is no faction"},
          Case{R"([{"Id":"a","Crates":{"US":{"Slots":[{},{},{},{},{}]}}}])",
               "account 0 (a): Crates: \"US\": 5 Slots, more than 4"},
          Case{R"([{"Id":"a","Crates":{"US":{"Slots":[{},{"Key":"arena_1_gold"}]}}}])",
               "account 0 (a): Crates: \"US\": Slots 1 \"arena_1_gold\" is no crate of RewardBoxList"},
          Case{R"([{"Id":"a","Crates":{"US":{"Slots":[{"Key":"arena_1_normal","Status":"Open"}]}}}])",
               "Crates: \"US\": Slots 0: Status \"Open\" is not Locked, Opening or Opened"},
          Case{R"([{"Id":"a","Crates":{"US":{"Slots":[{"Key":"arena_1_normal","Status":"Opening"}]}}}])",
               "Crates: \"US\": Slots 0: RemainMinutes 0 is no time left"},
          Case{R"([{"Id":"a","Crates":{"GE":{"FreeBoxes":3}}}])",
               "Crates: \"GE\": FreeBoxes 3 is outside 0 to 2"},
          Case{R"([{"Id":"a","Crates":{"SU":{"Medals":-1}}}])", "Crates: \"SU\": Medals -1 is negative"},
          Case{R"([{"Id":"a","Crates":{"GO":{"Pending":["arena_1_normal","nothing"]}}}])",
               "Crates: \"GO\": Pending \"nothing\" is no crate"},
          Case{R"([{"Id":"a","Crates":{"US":{"LastBoxResult":"x"}}}])",
               "Crates: \"US\": LastBoxResult \"x\" is no crate"},
          Case{R"([{"Id":"a","Crates":{"US":{"Choice":{"arena_1_normal":0}}}}])",
               "Crates: \"US\": Choice \"arena_1_normal\": 0 swaps, fewer than 1"},
          Case{R"([{"Id":"a","Crates":{"US":{"Reopen":["arena_1_draft"]}}}])",
               "Crates: \"US\": Reopen: \"arena_1_draft\" is a draft crate"},
          Case{R"([{"Id":"a","Crates":{"US":{"LastBoxSkin":1}}}])",
               "Crates: \"US\": LastBoxSkin 1 needs a LastBoxResult"},
          Case{R"([{"Id":"a","Crates":{"US":{"LastBoxResult":"arena_1_rare","LastBoxSkin":99}}}])",
               "Crates: \"US\": LastBoxSkin 99 is no skin of SkinData"},
          Case{R"([{"Id":"a","Crates":{"GE":{"LastBoxResult":"arena_1_rare","LastBoxSkin":1}}}])",
               "Crates: \"GE\": LastBoxSkin 1 is a skin of \"US_Rifleman\", no card of GE"},
          Case{R"([{"Id":"a","Shop":{"UK":{}}}])", "account 0 (a): Shop: \"UK\" is no faction"},
          Case{R"([{"Id":"a","Shop":{"US":{"CardShop":[{},{},{},{},{},{},{}]}}}])",
               "Shop: \"US\": 7 CardShop slots, more than 6"},
          Case{R"([{"Id":"a","Shop":{"US":{"CardShop":[{"Type":"chargedCard","ItemId":"US_X"}]}}}])",
               "Shop: \"US\": CardShop 0: \"US_X\" is no card"},
          Case{R"([{"Id":"a","Shop":{"GE":{"CardShop":[{},{"Type":"freeBox","ItemId":"x"}]}}}])",
               "Shop: \"GE\": CardShop 1: \"arena_0_x\" is no crate of RewardBoxList"},
          Case{R"([{"Id":"a","Shop":{"US":{"CardShop":[{"Type":"freeGold","Count":-5}]}}}])",
               "Shop: \"US\": CardShop 0: a free slot's Count -5 is negative"},
          Case{R"([{"Id":"a","Shop":{"SU":{"BoxAdHoursAgo":-1}}}])",
               "Shop: \"SU\": BoxAdHoursAgo -1 is negative"},
          Case{R"([{"Id":"a","Deals":{"UK":[]}}])", "account 0 (a): Deals: \"UK\" is no faction"},
          Case{R"([{"Id":"a","Deals":{"US":[{},{},{},{},{},{}]}}])", "Deals: \"US\": 6 slots, more than 5"},
          Case{R"([{"Id":"a","Deals":{"US":[{"Id":"deal_none"}]}}])",
               "Deals: \"US\": slot 0: \"deal_none\" is no deal of SpecialDealData"},
          Case{R"([{"Id":"a","Deals":{"US":[{},{"Status":3}]}}])", "Deals: \"US\": slot 1 has no Id but"},
          Case{R"([{"Id":"a","Deals":{"GE":[{"Id":"deal_1A_gold","Status":-1}]}}])",
               "Deals: \"GE\": slot 0: ShownHoursAgo 0 and Status -1 may not be negative"},
          Case{R"([{"Id":"a","Deals":{"GE":[{"Id":"deal_1A_gold","ShownHoursAgo":1,"SecondsLeft":30}]}}])",
               "slot 0: SecondsLeft and ShownHoursAgo exclude each other"},
          Case{R"([{"Id":"a","Deals":{"SU":[{"Id":"deal_5A_now","SecondsLeft":30}]}}])",
               "slot 0: SecondsLeft of the newAccount deal \"deal_5A_now\""},
          Case{R"([{"Id":"a","Deals":{"US":[{"Id":"deal_1A_gold","Shown":1}]}}])", "accounts.json: "},
          Case{R"([{"Id":"a","Passes":{"none":{}}}])", "account 0 (a): Passes: \"none\" is no faction"},
          Case{R"([{"Id":"a","Passes":{"US":{"PickupCardIds":"US_Jeep"}}}])",
               "Passes: \"US\": PickupCardIds without CommanderPassHours"},
          Case{R"([{"Id":"a","Passes":{"US":{"CommanderPassHours":5,"PickupCardIds":"US_Jeep,US_X"}}}])",
               "Passes: \"US\": PickupCardIds: \"US_X\" is no card"},
          Case{R"([{"Id":"a","Passes":{"US":{"CommanderPassHours":5,"PickupCardIds":"US_Jeep, US_Jeep"}}}])",
               "Passes: \"US\": PickupCardIds: \"US_Jeep\" is repeated"},
          Case{R"([{"Id":"a","Passes":{"US":{"TorkaPass":5}}}])", "accounts.json: "},
          Case{R"([{"Id":"a","DailyQuests":{"UK":[]}}])", "account 0 (a): DailyQuests: \"UK\" is no faction"},
          Case{R"([{"Id":"a","Tutorial":{"UK":201}}])", "account 0 (a): Tutorial: \"UK\" is no faction"},
          Case{R"([{"Id":"a","Tutorial":{"US":-1}}])", "account 0 (a): Tutorial: \"US\": -1 is negative"},
          Case{R"([{"Id":"a","Tutorial":{"GE":200}}])", "Tutorial: \"GE\": 200 names no step of a"},
          Case{R"([{"Id":"a","Tutorial":{"GE":9901}}])", "Tutorial: \"GE\": 9901 names no step of a"},
          Case{R"([{"Id":"a","DailyQuests":{"US":[{"Id":"dq_none"}]}}])",
               "DailyQuests: \"US\": quest 0: \"dq_none\" is no quest of DailyQuestData"},
          Case{R"([{"Id":"a","DailyQuests":{"US":[{"Id":"dq_n_connect"},{"Id":"dq_n_connect"}]}}])",
               "DailyQuests: \"US\": quest 1: \"dq_n_connect\" is repeated"},
          Case{R"([{"Id":"a","DailyQuests":{"US":[{"Id":"dq_n_win2","CurrentProgress":3}]}}])",
               "quest 0: CurrentProgress 3 is outside 0 to 2"},
          Case{R"([{"Id":"a","DailyQuests":{"US":[{"Id":"dq_n_win2","CurrentProgress":1,)"
               R"("HasReceivedReward":true}]}}])",
               "quest 0: HasReceivedReward of a quest not completed"},
          Case{R"([{"Id":"a","DailyQuests":{"US":[{"Id":"dq_n_win2","Progress":1}]}}])", "accounts.json: "},
          Case{R"([{"Id":"a","Attendance":{"Days":8}}])",
               "account 0 (a): Attendance: Days 8 is outside 0 to 7"},
          Case{R"([{"Id":"a","Attendance":{"Days":2,"DaysTaken":[3]}}])",
               "Attendance: DaysTaken day 3 is outside 1 to 2"},
          Case{R"([{"Id":"a","Attendance":{"Tokens":-1}}])", "Attendance: Tokens -1 is negative"},
          Case{R"([{"Id":"a","Attendance":{"Preset":9}}])", "Attendance: Preset 9 has no board rows"},
          Case{R"([{"Id":"a","Attendance":{"SlotsOpened":[1,1]}}])",
               "Attendance: SlotsOpened slot 1 is repeated"},
          Case{R"([{"Id":"a","Attendance":{"SlotsOpened":[1,2,3,4],"LinesTaken":[1]}}])",
               "Attendance: LinesTaken count 1 is outside 1 to 0"},
          Case{R"([{"Id":"a","BoxEvents":{"US":[{"Id":"box_none"}]}}])",
               "BoxEvents: \"US\": \"box_none\" is no event of BoxEventCommonData"},
          Case{R"([{"Id":"a","BoxEvents":{"US":[{"Id":"box_spring","ClaimedRewardStep":6}]}}])",
               "BoxEvents: \"US\": \"box_spring\": ClaimedRewardStep 6 is outside 0 to 5"},
          Case{R"([{"Id":"a","Achievements":{"AdsViewed":4,"Rewarded":{"120":2}}}])",
               "Achievements: Rewarded 2 of achievement 120 is outside 0 to its 1 completed steps"},
          Case{R"([{"Id":"a","Achievements":{"Rewarded":{"999":0}}}])",
               "Achievements: Rewarded id 999 has no AchievementData rows"},
          Case{R"([{"Id":"a","Mails":[{"Id":2},{"Id":2}]}])",
               "account 0 (a): Mails 1: Id 2 repeats that of Mails 0"},
          Case{R"([{"Id":"a","Mails":[{"Type":"Spam"}]}])",
               "account 0 (a): Mails 0: Type \"Spam\" is no mail type"},
          Case{R"([{"Id":"a","Mails":[{"Faction":"UK"}]}])", "Mails 0: Faction \"UK\" is no faction"},
          Case{R"([{"Id":"a","Mails":[{"Gold":-1}]}])", "Mails 0: Gold -1 is negative"},
          Case{R"([{"Id":"a","Mails":[{"BoxKey":"arena_1_none"}]}])",
               "Mails 0: BoxKey \"arena_1_none\" is no crate of RewardBoxList"},
          Case{R"([{"Id":"a","Mails":[{"RewardTaken":true}]}])",
               "Mails 0: RewardTaken of a mail without a reward"},
          Case{R"([{"Id":"a","Mails":[{"Gems":1}]}])", "accounts.json: "}}) {
        try {
            Seed(c.json);
            // Reached only when the seeding accepted the faulty JSON; the text printed tells which
            // case it was.
            ADD_FAILURE() << c.json;
        } catch (const std::runtime_error& e) {
            // Searches for the piece anywhere in the message, as many cases leave out the file
            // name in front. An exception that is not a std::runtime_error is not caught here and
            // fails the test.
            EXPECT_NE(std::string(e.what()).find(c.part), std::string::npos) << e.what();
        }
        // All cases share one store and most use the id "a", so an account that slipped in during
        // one case would show up in the following ones as well. Cases with other ids are checked
        // by their message alone.
        EXPECT_FALSE(accounts->Find("a")) << c.json;  // a fault in the ids, levels or friends stores nothing
    }
}

// New and seeded accounts start every faction's tutorial at its first step (101), or finished (0) when
// the server skips the tutorial.
class TutorialStartTest : public LoginFixture
{
protected:
    // Starts the services with the given option and checks a new and a seeded account alike. The
    // class derives from LoginFixture and not from TestAccountsTest, whose SetUp would already
    // have started the services with default options.
    void ExpectEveryFactionAt(bool skipTutorial, int32_t step)
    {
        TorkaServer::LoginOptions options;
        // Set before StartServices, which receives the options; both the new and the seeded
        // account are made by the services started with them.
        options.SkipTutorial = skipTutorial;
        StartServices(options);
        ASSERT_EQ(TorkaServer::SeedAccounts(R"([{"Id":"seeded","Name":"Seeded"}])", "accounts.json",
                                            *ServerData(), *logins, *accounts),
                  1);
        // The first account comes straight from the login service, the second has gone through the
        // seeding and the store. The seeded one names no tutorial values, so both must show the
        // server's start.
        for (const auto& account : {logins->NewAccount(0), accounts->Find("seeded")}) {
            ASSERT_TRUE(account);
            // Guards the loop below, which would pass without checking anything if an account had
            // no faction parts.
            ASSERT_EQ(account->Factions.size(), 4u);
            for (const auto& [faction, part] : account->Factions)
                EXPECT_EQ(part->TutorialPhaseStep, step)
                    << account->Id << " " << OstrelLib::LEnum<Torka::Faction>::ToString(faction);
        }
    }
};

TEST_F(TutorialStartTest, EveryFactionStartsAtTheFirstStep)
{
    ExpectEveryFactionAt(false, 101);
}

TEST_F(TutorialStartTest, SkippingTheTutorialStartsNewAndSeededAccountsFinished)
{
    ExpectEveryFactionAt(true, 0);
}

}  // namespace
}  // namespace TorkaTest
