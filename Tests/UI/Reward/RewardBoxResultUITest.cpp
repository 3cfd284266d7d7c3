// The crate result screen: the goods rows and their layout, the items, the skin gems' count-up, and the
// settling of choice, draft and re-openable crates with the test's own server.
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Reward/RewardBoxEnvironment.h"
#include "Scripts/UI/Reward/RewardBoxResultUI.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Nimbra::NimbraValue;
using Torka::RewardBoxResultAniType;
using Torka::RewardBoxResultUI;

// The tests drive the real layer on the fixture's manager and server. They read what the screen
// shows through its datayard keys and press its buttons by invoking the actions stored there.
// SetUp supplies seven cards and one skin, and a test builds its crate from those ids.
class RewardBoxResultUITest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        auto& data = *Torka::GetGameData();
        // The rarities carry the expectations below: the commons get no effect, the rare Sherman
        // and the elite Jeep get different effect colours, and the two epics let a test hold one
        // epic entry against two. Changing a rarity here changes those results.
        for (const auto& [id, rarity] : {std::pair{"US_Rifleman", Torka::CardRarity::common},
                                         std::pair{"US_Medic", Torka::CardRarity::common},
                                         std::pair{"US_Sherman", Torka::CardRarity::rare},
                                         std::pair{"US_Bazooka", Torka::CardRarity::rare},
                                         std::pair{"US_Jeep", Torka::CardRarity::elite},
                                         std::pair{"US_Pershing", Torka::CardRarity::epic},
                                         std::pair{"US_Patton", Torka::CardRarity::epic}}) {
            auto card = std::make_shared<Torka::CardData>();
            card->id = id;
            card->rarity = rarity;
            card->image = std::string(id) + "_Img";
            card->mpCost = 3;
            data.BattleDatasheet->CardData[id] = card;
        }
        auto skin = std::make_shared<Torka::SkinData>();
        skin->id = 1;
        skin->cardId = "US_Rifleman";
        // The icon expected for this asset is "Rifleman_Winter_Icon2": the leading "US_" goes and
        // "_Icon2" is added, so the asset name must keep its faction prefix.
        skin->asset = "US_Rifleman_Winter";
        data.SkinData[skin->id] = skin;
        OpenLobby();
    }
    void TearDown() override
    {
        // A test that plays the screen to its end leaves nothing to close here. Otherwise the
        // layer is closed while the fixture's manager still stands, hence before the base
        // TearDown.
        if (screen.Get() != nullptr)
            screen.Get()->Close(true);
        BattleTabFixture::TearDown();
    }

    // Goods, cards and the choice, draft and re-open marks stay at their defaults, so a test sets
    // just what it is about. The key matters to the re-open test, which expects it back as the
    // request's BoxKey.
    static std::shared_ptr<Torka::RewardBoxTakeResult> Crate(uint32_t id)
    {
        auto crate = std::make_shared<Torka::RewardBoxTakeResult>();
        crate->UniqueId = id;
        crate->Faction = Torka::Faction::US;
        crate->Key = "arena_1_rare";
        return crate;
    }
    // Null picks and an empty map are different cases: a draft crate closed with null picks sends
    // no request, while one with an empty map sends DraftSelect. The returned reference is good
    // only while the layer lives; after a close, ask `screen` instead.
    RewardBoxResultUI& Open(std::shared_ptr<Torka::RewardBoxTakeResult> crate,
                            std::shared_ptr<std::map<std::string, bool>> picks = nullptr)
    {
        auto* layer = manager->AddLayer<RewardBoxResultUI>(Torka::RewardBoxEnvironment::ResultUIDepth, "");
        EXPECT_NE(layer, nullptr);
        layer->Init(nullptr, std::move(crate), std::move(picks));
        // Each call moves the reference to the newest layer, so a test that opens several screens
        // closes the earlier ones itself; TearDown reaches just the last.
        screen = layer;
        return *layer;
    }
    // Frames until the items are shown (their 0.5 s) and the gems counted.
    void ShowItems(RewardBoxResultUI& layer)
    {
        // The bound is 100 frames of 0.05 s, or 5 s, so a screen that never shows its items fails
        // the assertion instead of hanging. A failed ASSERT in a helper returns from the helper
        // alone, and the calling test goes on.
        for (int i = 0; i < 100 && !layer.ItemsShown(); ++i)
            Frames(1, 0.05f);
        ASSERT_TRUE(layer.ItemsShown());
    }
    static NimbraValue::Storage Key(const RewardBoxResultUI& layer, const std::string& key)
    {
        return layer.Datayard()->Get(key).Value();
    }
    static int32_t Int(const RewardBoxResultUI& layer, const std::string& key)
    {
        // std::get throws when the key holds another type, so a missing or differently typed value
        // fails the test rather than reading as 0. The same holds for Str and Flag.
        return std::get<int32_t>(Key(layer, key));
    }
    static std::string Str(const RewardBoxResultUI& layer, const std::string& key)
    {
        return std::get<std::string>(Key(layer, key));
    }
    static bool Flag(const RewardBoxResultUI& layer, const std::string& key)
    {
        return std::get<bool>(Key(layer, key));
    }
    // Invokes the action stored under the key, with no arguments, as a button would. It does not
    // run frames or wait for the server, so requests and closing are checked after RunUntilIdle or
    // Frames.
    static void Press(const RewardBoxResultUI& layer, const std::string& key)
    {
        const NimbraValue action = layer.Datayard()->Get(key);
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        std::vector<NimbraValue> none;
        action.AsCallable()->Invoke(none);
    }
    static bool HasAction(const RewardBoxResultUI& layer, const std::string& key)
    {
        return layer.Datayard()->Get(key).AsCallable() != nullptr;
    }
    // The bodies of the requests sent to `path`, in order.
    std::vector<std::string> Bodies(const std::string& path) const
    {
        std::vector<std::string> bodies;
        // The comparison is exact, and requests carry their path in lower case although handlers
        // are set as "ChoiceSelect". Pass "choiceselect" here: with another spelling the list is
        // empty, and a test that expects no request would pass without checking anything.
        for (const TorkaServer::ServedRequest& request : server->Requests())
            if (request.Path == path)
                bodies.push_back(request.Json);
        return bodies;
    }
    // The server answers `path` with a copy of the account whose gold is `gold`.
    template <class S> void Answer(const std::string& path, int32_t gold)
    {
        // The gold serves as a marker: finding it in the account afterwards proves that the screen
        // took over the account of this answer. Setting a path again replaces its handler, which
        // the error test uses to let a second try succeed.
        server->SetHandler(path, [gold](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
            return AccountReply<S>(gold);
        });
    }

    // Turns null once the layer is gone, so the tests read a null here as the screen having ended.
    Host::Ref<RewardBoxResultUI> screen;
};

TEST_F(RewardBoxResultUITest, TheUpperGoodsRowFollowsWhichGoodsAreShown)
{
    struct Row
    {
        bool gold, gem, corps;
        int32_t goldX, gemX, corpsX;
    };
    // All eight combinations. A lone item stands at 0, a pair at -130 and 130, and three at -230,
    // -10 and 220, with the corps medal left, gold in the middle and gems right. Hidden goods get
    // an x too: with gold alone, gem is 130 and corps medal -130.
    for (const Row& row : {Row{false, false, false, 0, 0, 0}, Row{true, false, false, 0, 130, -130},
                           Row{false, false, true, 130, 130, 0}, Row{true, false, true, 130, 220, -130},
                           Row{false, true, false, -130, 0, -130}, Row{true, true, false, -130, 130, -230},
                           Row{false, true, true, -10, 130, -130}, Row{true, true, true, -10, 220, -230}}) {
        const RewardBoxResultUI::GoodsX x = RewardBoxResultUI::UpperRowX(row.gold, row.gem, row.corps);
        EXPECT_EQ((std::vector{x.Gold, x.Gem, x.CorpsMedal}), (std::vector{row.goldX, row.gemX, row.corpsX}))
            << row.gold << row.gem << row.corps;
    }

    // On the screen: gold, gem and a corps medal of a faction in a corps; then gems alone.
    Us().CorpsId = "corps1";
    auto crate = Crate(1);
    crate->Gold = 150;
    crate->Gem = 20;
    crate->CorpsMedal = 4;
    crate->ChallengeMedal = 2;
    RewardBoxResultUI& all = Open(crate);
    EXPECT_EQ((std::vector{Int(all, "GoldX"), Int(all, "GemX"), Int(all, "CorpsMedalX")}),
              (std::vector{-10, 220, -230}));
    EXPECT_EQ(Str(all, "AddGold"), "+150");
    EXPECT_EQ(Int(all, "BoxEventPointX"), 110);
    EXPECT_EQ(Int(all, "ChallengeMedalX"), 0);
    all.Close(true);
    auto gems = Crate(2);
    // Gem itself stays unset: skin gems alone are enough to show the gem item, centred at 0 as the
    // one item of its row.
    gems->SkinGem = 12;
    RewardBoxResultUI& alone = Open(gems);
    EXPECT_TRUE(Flag(alone, "ShowGem"));
    EXPECT_FALSE(Flag(alone, "ShowGold"));
    EXPECT_EQ(Int(alone, "GemX"), 0);
}

TEST_F(RewardBoxResultUITest, FourCardsKeepTheRowsUpAndASkinMovesThemDown)
{
    auto four = Crate(3);
    // Four items leave the rows at -200 and -280. The skin below makes a fifth and lowers both by
    // 130, to -330 and -410, so the 80 between the rows stays.
    four->Cards = {{"US_Rifleman", 3}, {"US_Medic", 2}, {"US_Sherman", 1}, {"US_Jeep", 1}};
    RewardBoxResultUI& plain = Open(four);
    EXPECT_EQ(Int(plain, "UpperRewardY"), -200);
    EXPECT_EQ(Int(plain, "LowerRewardY"), -280);
    EXPECT_EQ(Int(plain, "CardOpenCount"), 4);
    EXPECT_EQ(Int(plain, "SkinCount"), 0);
    plain.Close(true);
    auto skinned = Crate(4);
    skinned->Cards = four->Cards;
    skinned->SkinId = 1;
    RewardBoxResultUI& layer = Open(skinned);
    EXPECT_EQ(Int(layer, "UpperRewardY"), -330);
    EXPECT_EQ(Int(layer, "LowerRewardY"), -410);
    ShowItems(layer);
    // The skin follows the four cards, with its icon and unit.
    EXPECT_EQ(layer.SkinIndex(), 4);
    // Items count from 0, so four cards take 0 to 3 and the skin's keys end in 4, the number of
    // cards.
    EXPECT_TRUE(Flag(layer, "ShowSkin_4"));
    EXPECT_EQ(Str(layer, "SkinIcon_4"), "Rifleman_Winter_Icon2");
    EXPECT_TRUE(Flag(layer, "NewSkin"));
    // The items in order, with their rarity's look.
    EXPECT_EQ(Str(layer, "CardId_0"), "US_Rifleman");
    EXPECT_EQ(Str(layer, "Count_Label_0"), "x3");
    EXPECT_EQ(Str(layer, "Grade_3"), "elite");
    EXPECT_EQ(Str(layer, "EffectColor_2"), "60A9FF");
    EXPECT_EQ(Str(layer, "EffectColor_3"), "FFAF7C");
    EXPECT_EQ(Str(layer, "EffectColor_0"), "");
    EXPECT_FALSE(Flag(layer, "IsShowEffect_0"));
    EXPECT_TRUE(Flag(layer, "IsShowEffect_2"));
    EXPECT_TRUE(Flag(layer, "IsNewCard_0")) << "a card the account does not have";
    EXPECT_TRUE(Flag(layer, "ShowButton"));
}

TEST_F(RewardBoxResultUITest, OnlyEpicHoldsForOneEpicEntryAndNeverForTwo)
{
    struct Case
    {
        tsl::ordered_map<std::string, int32_t> cards;
        bool onlyEpic;
    };
    // Entries are counted, not just tested for an epic: one epic entry gives true, two epics give
    // false, and a single rare gives false.
    const std::vector<Case> cases = {{{{"US_Pershing", 1}}, true},
                                     {{{"US_Pershing", 1}, {"US_Patton", 1}}, false},
                                     {{{"US_Sherman", 1}}, false}};
    for (const Case& c : cases) {
        auto crate = Crate(5);
        crate->Cards = c.cards;
        RewardBoxResultUI& layer = Open(crate);
        EXPECT_EQ(Flag(layer, "OnlyEpic"), c.onlyEpic) << c.cards.begin()->first << " " << c.cards.size();
        // Closed inside the loop because the next pass opens another result screen and `screen`
        // then lets go of this one.
        layer.Close(true);
    }
}

TEST_F(RewardBoxResultUITest, TwelveSkinGemsCountUpFiveFiveAndTwo)
{
    auto crate = Crate(6);
    crate->Gem = 30;
    crate->SkinId = 1;
    // A skin that comes with skin gems is not shown as new, unlike the skin without gems in the
    // test before. Its 12 gems start outside the total, so AddGem begins at "+30" and reaches
    // "+42" when the count is done.
    crate->SkinGem = 12;
    RewardBoxResultUI& layer = Open(crate);
    EXPECT_EQ(Str(layer, "AddGem"), "+30");
    EXPECT_EQ(Int(layer, "SkinGem"), 12);
    EXPECT_FALSE(Flag(layer, "NewSkin"));
    std::vector<int32_t> remaining;
    for (int i = 0; i < 100 && !layer.ItemsShown(); ++i) {
        Frames(1, 0.05f);
        // Notes a value only when it differs from the last one, or from the starting 12 while the
        // list is empty. So 12 itself is left out and the steps read 12 - 5 = 7, 7 - 5 = 2, 2 - 2
        // = 0. A frame must not span two steps, or a value would be missed.
        if (const int32_t left = Int(layer, "SkinGem");
            remaining.empty() ? left != 12 : left != remaining.back())
            remaining.push_back(left);
    }
    EXPECT_EQ(remaining, (std::vector{7, 2, 0}));
    EXPECT_EQ(Str(layer, "AddGem"), "+42");
    EXPECT_EQ(layer.Gem(), 42);
}

TEST_F(RewardBoxResultUITest, WithNoSwapLeftAPickIsRefusedAndClosingEndsTheChoiceWithoutAsking)
{
    auto crate = Crate(7);
    crate->IsChoice = true;
    // With a count of 0 the screen refuses the pick by itself: a notice appears and no request
    // leaves. Closing still has to tell the server that the choice is over.
    crate->ChoiceCount = 0;
    crate->Cards = {{"US_Rifleman", 3}, {"US_Sherman", 1}};
    Torka::GetAccount()->PendingRewardBox = std::vector{crate};
    RewardBoxResultUI& layer = Open(crate);
    ShowItems(layer);
    // OnChoice takes an index into this list, which follows the order of the crate's cards, so
    // OnChoice(1) means US_Sherman.
    EXPECT_EQ(layer.SourceCardList(), (std::vector<std::string>{"US_Rifleman", "US_Sherman"}));
    layer.OnChoice(1);
    EXPECT_TRUE(Recorded("ShowNotify: No swaps are left."))
        << ::testing::PrintToString(Torka::LobbyShell::Calls());
    EXPECT_TRUE(Bodies("choiceselect").empty());
    EXPECT_TRUE(Flag(layer, "IsNewCard_1")) << "a refused pick leaves the item";

    Answer<Torka::S_ChoiceSelect>("ChoiceSelect", 4321);
    Press(layer, "Close");
    EXPECT_EQ(Torka::YesNoPopupUI::Top(), nullptr) << "no question";
    RunUntilIdle();
    ASSERT_EQ(Bodies("choiceselect").size(), 1u);
    // The closing request uses the same command as a swap, with "end" in place of a card id.
    EXPECT_EQ(OstrelLib::LJson::FromJson<Torka::C_ChoiceSelect>(Bodies("choiceselect")[0]).SourceCard, "end");
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 4321) << "the final answer's account";
    EXPECT_EQ(screen.Get(), nullptr) << "finished";
}

TEST_F(RewardBoxResultUITest, ASwapChangesTheItemAndASecondCloseWaitsForTheAnswer)
{
    auto crate = Crate(8);
    crate->IsChoice = true;
    crate->ChoiceCount = 1;
    crate->Cards = {{"US_Rifleman", 3}, {"US_Sherman", 2}};
    RewardBoxResultUI& layer = Open(crate);
    ShowItems(layer);
    // The animation tells whether swaps are left: it shakes while one remains and turns idle once
    // the answer brings the count to 0.
    EXPECT_EQ(layer.LastAni(), RewardBoxResultAniType::ChoiceShake);
    server->SetHandler("ChoiceSelect", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        Torka::S_ChoiceSelect reply;
        reply.ChoiceCount = 0;
        reply.ResultCard = "US_Bazooka";
        return TorkaServer::RecordReply(reply);
    });
    // The request is marked as pending and the item's new mark is cleared at once, before a frame
    // runs. That is what makes the presses that follow have no effect.
    layer.OnChoice(1);
    EXPECT_TRUE(layer.Pending());
    EXPECT_FALSE(Flag(layer, "IsNewCard_1"));
    // While the swap travels, neither a close nor another pick sends anything.
    Press(layer, "Close");
    layer.OnChoice(0);
    EXPECT_EQ(Torka::YesNoPopupUI::Top(), nullptr);
    RunUntilIdle();
    ASSERT_EQ(Bodies("choiceselect").size(), 1u);
    EXPECT_EQ(OstrelLib::LJson::FromJson<Torka::C_ChoiceSelect>(Bodies("choiceselect")[0]).SourceCard,
              "US_Sherman");
    EXPECT_FALSE(layer.Pending());
    EXPECT_EQ(layer.ChoiceCount(), 0);
    EXPECT_EQ(layer.LastAni(), RewardBoxResultAniType::ChoiceIdle);
    // The swapped card takes the copies and the item.
    EXPECT_EQ(layer.SourceCardList(), (std::vector<std::string>{"US_Rifleman", "US_Bazooka"}));
    // The old key leaves the crate's cards and its count moves to the new one: US_Sherman with 2
    // becomes US_Bazooka with 2, still at index 1.
    EXPECT_FALSE(layer.TakeResult()->Cards.contains("US_Sherman"));
    EXPECT_EQ(layer.TakeResult()->Cards.at("US_Bazooka"), 2);
    EXPECT_EQ(Str(layer, "CardId_1"), "US_Bazooka");
    // Eight frames of 0.05 s make 0.4 s, just past the item's refresh.
    Frames(8, 0.05f);
    EXPECT_TRUE(Flag(layer, "IsNewCard_1")) << "refreshed 0.3 s later";
}

TEST_F(RewardBoxResultUITest, ClosingWithSwapsLeftAsksFirst)
{
    auto crate = Crate(9);
    crate->IsChoice = true;
    crate->ChoiceCount = 2;
    crate->Cards = {{"US_Rifleman", 3}};
    RewardBoxResultUI& layer = Open(crate);
    Answer<Torka::S_ChoiceSelect>("ChoiceSelect", 555);
    Press(layer, "Close");
    ASSERT_NE(Torka::YesNoPopupUI::Top(), nullptr);
    // Gives a request sent too early the time to reach the server, so the empty list below proves
    // that the question holds it back.
    RunUntilIdle();
    EXPECT_TRUE(Bodies("choiceselect").empty()) << "not before the yes";
    ASSERT_TRUE(Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes));
    RunUntilIdle();
    ASSERT_EQ(Bodies("choiceselect").size(), 1u);
    EXPECT_EQ(OstrelLib::LJson::FromJson<Torka::C_ChoiceSelect>(Bodies("choiceselect")[0]).SourceCard, "end");
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 555);
}

TEST_F(RewardBoxResultUITest, ADraftKeyShowsThePickedCardAndClosingSendsThePicks)
{
    auto crate = Crate(10);
    crate->IsDraft = true;
    crate->Cards = {{"US_Rifleman|US_Medic", 2}, {"US_Sherman|US_Bazooka", 1}};
    // The flag chooses the side of the "|" in the key: true takes the second card and false the
    // first. So "US_Rifleman|US_Medic" with true shows US_Medic, and the other key with false
    // shows US_Sherman. The request sends the whole keys with their flags, not the chosen ids.
    auto picks = std::make_shared<std::map<std::string, bool>>(
        std::map<std::string, bool>{{"US_Rifleman|US_Medic", true}, {"US_Sherman|US_Bazooka", false}});
    RewardBoxResultUI& layer = Open(crate, picks);
    ShowItems(layer);
    EXPECT_EQ(Str(layer, "CardId_0"), "US_Medic");
    EXPECT_EQ(Str(layer, "CardId_1"), "US_Sherman");
    Answer<Torka::S_DraftSelect>("DraftSelect", 777);
    Press(layer, "Close");
    RunUntilIdle();
    ASSERT_EQ(Bodies("draftselect").size(), 1u);
    const auto sent = OstrelLib::LJson::FromJson<Torka::C_DraftSelect>(Bodies("draftselect")[0]);
    EXPECT_EQ(sent.Selection.size(), 2u);
    EXPECT_TRUE(sent.Selection.at("US_Rifleman|US_Medic"));
    EXPECT_FALSE(sent.Selection.at("US_Sherman|US_Bazooka"));
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 777);
    EXPECT_EQ(screen.Get(), nullptr);
}

TEST_F(RewardBoxResultUITest, ADraftCrateWithoutPicksLeavesThePendingListOnClose)
{
    auto crate = Crate(13);
    crate->IsDraft = true;
    crate->Cards = {{"US_Rifleman|US_Medic", 2}};
    Torka::GetAccount()->PendingRewardBox = std::vector{crate};
    // Without picks there is nothing to send, so the screen takes the crate off the account's
    // pending list itself and closes without a server answer.
    RewardBoxResultUI& layer = Open(crate);
    Press(layer, "Close");
    RunUntilIdle();
    EXPECT_TRUE(Bodies("draftselect").empty());
    EXPECT_FALSE(Torka::GetAccount()->HavePendingBox()) << "the queue does not show it again";
    EXPECT_EQ(screen.Get(), nullptr);
}

TEST_F(RewardBoxResultUITest, AnErrorLeavesTheScreenOpenAndAnotherCloseSendsAgain)
{
    auto crate = Crate(11);
    crate->IsDraft = true;
    crate->Cards = {{"US_Rifleman|US_Medic", 2}};
    RewardBoxResultUI& layer =
        Open(crate, std::make_shared<std::map<std::string, bool>>(std::map<std::string, bool>{}));
    server->SetHandler("DraftSelect", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        return TorkaServer::ErrorCodeReply(400, 2);
    });
    Press(layer, "Close");
    RunUntilIdle();
    // Asserted before `layer` is used again, since the reference would dangle if the screen had
    // closed. Pending must be false as well, because a close is ignored while a request is under
    // way.
    ASSERT_NE(screen.Get(), nullptr);
    EXPECT_FALSE(layer.Pending());
    EXPECT_TRUE(RecordedPrefix("ShowGenericError: ")) << "a refusal of the command";
    Answer<Torka::S_DraftSelect>("DraftSelect", 10);
    Press(layer, "Close");
    RunUntilIdle();
    // Counts the refused request and the accepted one.
    EXPECT_EQ(Bodies("draftselect").size(), 2u);
    EXPECT_EQ(screen.Get(), nullptr);
}

// The crate queue shows a pending draft crate after the re-openable one: "after another" tells that the
// first ended as no re-open.
TEST_F(RewardBoxResultUITest, DecliningAReopenSendsNoReopenAndGoesOnAsAfterAnyCrate)
{
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "re-open confirmed" : "closed");
        // Clears the recorded calls, so that the second pass cannot match a line left by the
        // first.
        Torka::LobbyShell::Reset();
        auto crate = Crate(confirm ? 21 : 20);
        crate->Reopen = true;
        auto next = Crate(30);
        next->IsDraft = true;
        // One command settles both ways, with NoReopen telling them apart. The answer is the same
        // in both passes, a copy of the account with crate 30 pending, so a difference in how the
        // queue goes on comes from the screen's own choice.
        server->SetHandler("ReopenBox",
                           [next](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                               Torka::S_ReopenBox reply;
                               reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
                               reply.Account->PendingRewardBox = std::vector{next};
                               return TorkaServer::RecordReply(reply);
                           });
        Torka::LobbyMotion* motion = Torka::GetLobbyMotion();
        // The queue has to be serving a crate when the screen ends, since it is the queue that
        // goes on to crate 30 and records whether that comes after another.
        motion->QueueRewardBox(crate, false);
        RewardBoxResultUI& layer = Open(crate);
        EXPECT_TRUE(Flag(layer, "ShowReopenButton"));
        if (confirm) {
            Press(layer, "Reopen");
            ASSERT_TRUE(Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes));
        } else {
            Press(layer, "Close");
        }
        RunUntilIdle();
        const auto bodies = Bodies("reopenbox");
        ASSERT_FALSE(bodies.empty());
        // The last body is the one of this pass, whatever an earlier pass sent; the check above
        // keeps back() off an empty list.
        const auto sent = OstrelLib::LJson::FromJson<Torka::C_ReopenBox>(bodies.back());
        EXPECT_EQ(sent.BoxKey, "arena_1_rare");
        EXPECT_EQ(sent.NoReopen, !confirm);
        EXPECT_EQ(screen.Get(), nullptr);
        EXPECT_TRUE(Recorded(confirm ? "RewardBoxEnvironment.Init: 30"
                                     : "RewardBoxEnvironment.Init: 30 after another"))
            << ::testing::PrintToString(Torka::LobbyShell::Calls());
        // Ends the run that went on to crate 30, so the next pass queues its crate afresh.
        motion->GetRewardBoxQueue().Finish(true);
    }
}

TEST_F(RewardBoxResultUITest, TheBackKeyDoesNothingAndModalCloseComesAfterFourSeconds)
{
    auto crate = Crate(12);
    crate->Gold = 10;
    RewardBoxResultUI& layer = Open(crate);
    layer.OnBackButton();
    EXPECT_FALSE(layer.IsClosing());
    EXPECT_FALSE(HasAction(layer, "ModalClose"));
    EXPECT_TRUE(HasAction(layer, "Close")) << "from the start";
    // 78 frames of 0.05 s make 3.9 s and the 4 after them 4.1 s, so the two checks stand on either
    // side of the four seconds. Close is there from the start; ModalClose has no action until
    // then.
    Frames(78, 0.05f);
    EXPECT_FALSE(HasAction(layer, "ModalClose")) << "3.9 s";
    Frames(4, 0.05f);
    ASSERT_TRUE(HasAction(layer, "ModalClose"));
    Press(layer, "ModalClose");
    // The press begins the close, and one frame is run for the layer to go before the reference is
    // checked.
    Frames(1);
    EXPECT_EQ(screen.Get(), nullptr) << "a plain crate ends on its first close";
}

}  // namespace
}  // namespace TorkaTest
