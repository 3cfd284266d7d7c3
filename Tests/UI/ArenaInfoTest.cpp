// The arena ladder over the lobby's Battle tab, on the test clock, and the lobby's background.
#include "UI/BattleTabFixture.h"

#include "OstrelLib/TempFolder.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Host/AssetStore.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/UI/ArenaInfoUI.h"
#include "Scripts/UI/LobbyBg.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/UI/Tooltip/Tooltip_RewardBoxUI.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Torka::ArenaType;
using Torka::Faction;

// Entries of the ladder's template are 90 units high, 5 apart, and its view is 260 high: the centre of
// arena n's entry is at 95 (n + 1) - 45, shown in the middle of the view at an offset 130 higher.
float OffsetOf(int32_t arena)
{
    // For arena 0 this gives 95 - 45 + 130 = 180, for arena 1 it gives 275, for arena 2 370 and
    // for arena 3 465. The panel's local y is the negative of this, so the tests compare against
    // -OffsetOf(n).
    return 95.0f * static_cast<float>(arena + 1) - 45.0f + 130.0f;
}

// The tests open the ladder either as the player does, through the tab's own callable, or directly
// with OpenLadder to choose both arenas. The static helpers read the result from the scene
// objects, so they check what is shown and not only what the ladder says of itself.
class ArenaInfoTest : public TorkaTest::BattleTabFixture
{
protected:
    // The base set-up runs first, because this one replaces part of the game data. The rows must
    // be in place before a test opens the lobby or the ladder.
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        auto& data = *Torka::GetGameData();
        // Emptied so that the ladder has exactly the five arenas added below, 0 to 4, needing 0,
        // 250, 500, 750 and 1000 points. The first test counts five entries.
        data.ArenaData.clear();
        for (int32_t n = 0; n <= 4; ++n) {
            auto row = std::make_shared<Torka::ArenaData>();
            row->arena = static_cast<ArenaType>(n);
            row->needPoint = 250 * n;
            data.ArenaData[row->arena] = row;
        }
        // Only arena 4 gets a league level here. The entry test expects it to come out as the name
        // "marshal" and the grade "3".
        data.ArenaData[ArenaType::arena_4]->leagueLevel = Torka::LeagueLevel::marshal03;
        // Created only when absent, so any other settings already in it are kept.
        if (data.ShowUiData == nullptr)
            data.ShowUiData = std::make_shared<Torka::ShowUiData>();
        data.ShowUiData->arenaInfoInterval = 5;
        // The id and the sound are the same string, so a test can compare the recorded sounds with
        // one name, whichever of the two fields is the source.
        for (const char* sound : {"battleFieldUp", "battleFieldDown"}) {
            auto row = std::make_shared<Torka::UISoundData>();
            row->id = sound;
            row->sound = sound;
            data.UISoundData[sound] = row;
        }
    }

    // Opens the ladder for the US with prev as the arena the player comes from. Equal arenas mean
    // no move; a higher arena is a promotion and a lower one a demotion. The close callback holds
    // this fixture and counts in closed. The reference returned is good only while the layer
    // exists.
    Torka::ArenaInfoUI& OpenLadder(ArenaType arena, ArenaType prev)
    {
        auto* ladder = manager->AddLayer<Torka::ArenaInfoUI>("Arena_Info");
        ladder->Init(lobby->Datayard(), Faction::US, arena, prev, [this] { ++closed; });
        return *ladder;
    }
    // The scroll position is the local y of the tagged panel. A missing panel reads as 0, which
    // matches no arena, since the smallest offset is 180.
    static float ScrollY(const Torka::ArenaInfoUI& ladder)
    {
        Host::SceneObject* panel =
            Nimbra::NimbraTagFindExt::FindNimbraTag(ladder.Owner(), "ArenaInfoScrollView");
        return panel != nullptr ? panel->GetTransform().LocalPosition().y : 0.0f;
    }
    // The arena's number is used as the index, which works because SetUp numbers the arenas from 0
    // without gaps. An arena beyond the list makes at() throw.
    static Torka::ArenaUnitInfoUI& Entry(const Torka::ArenaInfoUI& ladder, ArenaType arena)
    {
        return *ladder.Entries().at(static_cast<std::size_t>(arena)).Get();
    }
    // A glow is recognised by an object hanging under the effect anchor. An entry without the
    // anchor counts as not glowing.
    static bool Glowing(const Torka::ArenaUnitInfoUI& entry)
    {
        Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(entry.Owner(), "Anchor_Effect");
        return anchor != nullptr && anchor->ChildCount() > 0;
    }
    // Either sign is enough: a clip that has just started may still be at time 0, and one that has
    // stopped may keep a time above 0. The entry must have the child "Ani" with its player and
    // this clip.
    static bool Animated(const Torka::ArenaUnitInfoUI& entry)
    {
        const Host::ClipPlayer* player = entry.Owner().Find("Ani")->GetComponent<Host::ClipPlayer>();
        return player->GetState("ArenaInfoUnitAni")->time > 0 || player->IsPlaying("ArenaInfoUnitAni");
    }
    // The prefix covers both the rising and the falling sound.
    bool PlayedArenaSound() const
    {
        return std::any_of(sounds.begin(), sounds.end(),
                           [](const std::string& s) { return s.starts_with("battleField"); });
    }
    // No faction is passed: it appears only in the prefix of the id, such as US_ or GE_, which is
    // also the image. A second card with the same id replaces the first.
    static void AddCard(const std::string& id, ArenaType arena, Torka::CardRarity rarity,
                        bool showInDeck = true)
    {
        auto card = std::make_shared<Torka::CardData>();
        card->id = id;
        card->image = id;
        card->arena = arena;
        card->rarity = rarity;
        card->showInDeck = showInDeck;
        Torka::GetGameData()->BattleDatasheet->CardData[id] = card;
    }

    // Counts the runs of the callback given by OpenLadder. A test that opens several ladders must
    // reset it for each one.
    int32_t closed = 0;
};

TEST_F(ArenaInfoTest, OpenedFromTheBattleTabItNeitherBlocksScrollsNorSounds)
{
    OpenLobby();
    sounds.clear();
    // The tab offers the opening as a callable in its datayard, so the test invokes it as the
    // layout would, without a click. The layer is then looked up through the manager.
    const Nimbra::NimbraValue open = tab->Datayard()->Get("ShowArenaInfo");
    ASSERT_NE(open.AsCallable(), nullptr);
    std::vector<Nimbra::NimbraValue> none;
    open.AsCallable()->Invoke(none);
    Torka::ArenaInfoUI* ladder = manager->GetLayer<Torka::ArenaInfoUI>();
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(ladder->Entries().size(), 5u);
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    Frames(5);
    EXPECT_FALSE(ladder->IsInitPosition()) << "five frames only count";
    Frames(1);
    ASSERT_TRUE(ladder->IsInitPosition());
    EXPECT_FLOAT_EQ(ScrollY(*ladder), -OffsetOf(1)) << "centred on the player's arena 1";
    // Three seconds at 0.05 s a frame, longer than the pause, scroll and glow of a real change
    // together (2.5 s), so a motion started by mistake would have shown itself.
    Frames(60);
    EXPECT_FLOAT_EQ(ScrollY(*ladder), -OffsetOf(1));
    EXPECT_FALSE(ladder->IsMoving());
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_FALSE(PlayedArenaSound());
    EXPECT_FALSE(Glowing(Entry(*ladder, ArenaType::arena_1)));
}

// Both directions share one timetable: at 0.05 s a frame the checks fall 0.5, 1.6, 2.1 and 3.2 s
// after opening. The promotion moves the panel from -275 to -465 and the demotion moves it back
// the other way.
TEST_F(ArenaInfoTest, APromotionScrollsUpWithTheGlowAndADemotionDownWithout)
{
    OpenLobby();
    struct Case
    {
        ArenaType prev;
        ArenaType arena;
        const char* sound;
        bool up;
    };
    for (const Case& c : {Case{ArenaType::arena_1, ArenaType::arena_3, "battleFieldUp", true},
                          Case{ArenaType::arena_3, ArenaType::arena_1, "battleFieldDown", false}}) {
        SCOPED_TRACE(c.sound);
        sounds.clear();
        closed = 0;
        Torka::ArenaInfoUI& ladder = OpenLadder(c.arena, c.prev);
        // The whole list is compared, so the sound must play at once on opening, once, and with no
        // other beside it.
        EXPECT_EQ(sounds, std::vector<std::string>{c.sound});
        EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
        Frames(10);  // laid out on the previous arena, then a pause of 1 s
        EXPECT_FLOAT_EQ(ScrollY(ladder), -OffsetOf(static_cast<int32_t>(c.prev)));
        Frames(22);  // 1.1 s from the layout: scrolling
        const float y = ScrollY(ladder);
        // The smaller is below the larger exactly when the two differ, so this shows that the
        // panel has left its start, whichever way it goes. The direction is settled by the final
        // offset checked next.
        EXPECT_LT(std::min(y, -OffsetOf(static_cast<int32_t>(c.prev))),
                  std::max(y, -OffsetOf(static_cast<int32_t>(c.prev))));
        Frames(10);  // the 0.5 s scroll is over
        EXPECT_FLOAT_EQ(ScrollY(ladder), -OffsetOf(static_cast<int32_t>(c.arena)));
        EXPECT_TRUE(Animated(Entry(ladder, c.arena)));
        EXPECT_FALSE(Animated(Entry(ladder, c.prev)));
        EXPECT_EQ(Glowing(Entry(ladder, c.arena)), c.up);
        // At this moment the two cases part: after a fall the input is free as soon as the scroll
        // ends, while after a rise it is still blocked.
        EXPECT_EQ(Torka::LobbyFunc::IsUIBlocked(), c.up) << "a rise waits 1 s more with its glow";
        // Another 1.1 s, just over the 1 s that the glow holds the block.
        Frames(22);
        EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
        EXPECT_FALSE(ladder.IsMoving());
        ladder.Close(true);
        EXPECT_EQ(closed, 1);
        // Lets frames pass between the cases, so the next ladder does not open in the same frame
        // in which this one closed.
        Frames(2);
    }
}

TEST_F(ArenaInfoTest, ClosingWhileScrollingStopsTheMotionAndLiftsTheBlock)
{
    OpenLobby();
    Torka::ArenaInfoUI& ladder = OpenLadder(ArenaType::arena_2, ArenaType::arena_0);
    // 1.25 s after opening, when a rise still holds its block. The assertion below makes sure
    // there is a block to lift.
    Frames(25);
    ASSERT_TRUE(Torka::LobbyFunc::IsUIBlocked());
    // The callback and the unblocking come at the start of the smooth close, not at its end: both
    // are checked before another frame runs.
    ladder.Close(false);
    ladder.Close(false);
    EXPECT_EQ(closed, 1) << "a second close during the smooth close is ignored";
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    // 1.5 s for the smooth close to finish and the layer to go. The block is checked again because
    // a motion left running could have set it anew.
    Frames(30);
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_EQ(manager->GetLayer<Torka::ArenaInfoUI>(), nullptr);
}

TEST_F(ArenaInfoTest, ALadderWithoutItsGridLeavesInputUnblocked)
{
    OpenLobby();
    // A template that lacks the grid: the ladder has nothing to scroll, so it must not block.
    Host::SceneObject& object = world->GetScene().CreateObject("BrokenLadder", &lobby->Owner());
    object.AddComponent<Host::Panel>();
    auto& ladder = object.AddComponent<Torka::ArenaInfoUI>();
    // The arenas differ, which on a complete ladder would start a motion and block the input. The
    // close callback is empty here.
    ladder.Init(lobby->Datayard(), Faction::US, ArenaType::arena_3, ArenaType::arena_1, {});
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    // Four seconds, well past the length of a full rise, so a late block would be noticed too.
    Frames(80);
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_TRUE(ladder.Entries().empty());
}

TEST_F(ArenaInfoTest, EntriesShowTheirCardsInRowsOfFourAndTheLeagueSplitAtItsZero)
{
    // The rare card gets the lowest id and is added first, so neither order could put it last;
    // only its rarity can.
    for (int i = 0; i < 9; ++i)
        AddCard("US_Arena2_" + std::to_string(i), ArenaType::arena_2,
                i == 0 ? Torka::CardRarity::rare : Torka::CardRarity::common);
    // Eight cards fill two rows exactly, the edge at which a wrong rounding would give a third.
    for (int i = 0; i < 8; ++i)
        AddCard("US_Arena3_" + std::to_string(i), ArenaType::arena_3, Torka::CardRarity::common);
    // Neither this card nor the hidden one may count. The row count would not tell, since 11 cards
    // also need 3 rows; the size of the ArenaCards list, 9, does.
    AddCard("GE_Other", ArenaType::arena_2, Torka::CardRarity::common);
    AddCard("US_Hidden", ArenaType::arena_2, Torka::CardRarity::common, false);
    OpenLobby();
    Torka::ArenaInfoUI& ladder = OpenLadder(ArenaType::arena_1, ArenaType::arena_1);
    const auto value = [&ladder](ArenaType arena, const char* key) {
        return Entry(ladder, arena).Datayard()->Get(key).Value();
    };
    // Rows are the cards divided by four and rounded up: 9 give 3, 8 give 2 and none give 0.
    EXPECT_EQ(value(ArenaType::arena_2, "RowCount"), Of(3));
    EXPECT_EQ(value(ArenaType::arena_3, "RowCount"), Of(2));
    EXPECT_EQ(value(ArenaType::arena_4, "RowCount"), Of(0));
    const std::vector<std::string> cards =
        Torka::ArenaUnitInfoUI::ArenaCards(Faction::US, ArenaType::arena_2);
    ASSERT_EQ(cards.size(), 9u);
    EXPECT_EQ(cards.back(), "US_Arena2_0") << "the rare card after the common ones";
    EXPECT_EQ(value(ArenaType::arena_4, "LeagueName"), Of("marshal"));
    EXPECT_EQ(value(ArenaType::arena_4, "LeagueGrade"), Of("3"));
    EXPECT_EQ(value(ArenaType::arena_4, "IsLeague"), Of(true));
    EXPECT_EQ(value(ArenaType::arena_0, "IsTutorial"), Of(true));
    EXPECT_EQ(value(ArenaType::arena_2, "IsLeague"), Of(false));
    // The inner parentheses keep the comma of the pair's template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ(Torka::ArenaUnitInfoUI::SplitLeagueLevel("officer01"),
              (std::pair<std::string, std::string>{"officer", "1"}));
}

TEST_F(ArenaInfoTest, TheRewardDetailShowsTheLeagueCrateTheArenasCommonCratesAndTheDonationLimits)
{
    ASSERT_TRUE(UseProjectStrings());
    auto& data = *Torka::GetGameData();
    const auto grade = [&data](const char* id, const char* asset) {
        auto row = std::make_shared<Torka::BoxGradeData>();
        row->grade = id;
        row->boxAsset = asset;
        row->showRewardInfo = true;
        data.BoxGradeData[id] = row;
    };
    grade("silver", "Silver");
    grade("league_4", "League");
    // This id ties the league parts together: the arena names the grade, the crate filed under
    // that grade gives the 30 cards, and the grade's asset "League" gives the image
    // RewardBox_League.
    data.ArenaData[ArenaType::arena_4]->leagueRewardId = "league_4";
    data.ArenaData[ArenaType::arena_4]->winGold = 33;
    const auto crate = [&data](const char* key, ArenaType arena, const char* id, int32_t cards) {
        auto row = std::make_shared<Torka::RewardBoxData>();
        row->arena = arena;
        row->grade = id;
        row->totalCardCount = cards;
        data.RewardBoxList[key] = row;
    };
    // Two crates of one grade with different counts, 10 and 12, so the number shown tells which
    // arena's crate was picked.
    crate("a2_silver", ArenaType::arena_2, "silver", 10);
    crate("a4_silver", ArenaType::arena_4, "silver", 12);
    // Belongs to no arena, so it can be reached only by its grade.
    crate("league", ArenaType::none, "league_4", 30);
    auto give = std::make_shared<Torka::CardGiveAndTakeData>();
    give->arena = ArenaType::arena_4;
    // The first number is for common cards and the second for rare ones, so the popup must show
    // x10 and x3 for requests and x5 and x2 for gifts.
    give->takeLimit = {10, 3};
    give->giveLimit = {5, 2};
    data.CardGiveAndTakeData[ArenaType::arena_4] = give;
    OpenLobby();
    Torka::ArenaInfoUI& ladder = OpenLadder(ArenaType::arena_1, ArenaType::arena_1);
    Nimbra::NimbraValue show = Entry(ladder, ArenaType::arena_4).Datayard()->Get("ShowRewardInfo");
    std::vector<Nimbra::NimbraValue> none;
    show.AsCallable()->Invoke(none);
    Torka::ArenaRewardInfoUI* popup = manager->GetLayer<Torka::ArenaRewardInfoUI>();
    ASSERT_NE(popup, nullptr);
    Nimbra::NimbraDatayard& node = *popup->Datayard();
    EXPECT_EQ(node.Get("WinGold").Value(), Of(33));
    EXPECT_EQ(node.Get("commonRequestCard").Value(), Of("x10"));
    EXPECT_EQ(node.Get("rareRequestCard").Value(), Of("x3"));
    EXPECT_EQ(node.Get("commonGiveCard").Value(), Of("x5"));
    EXPECT_EQ(node.Get("rareGiveCard").Value(), Of("x2"));
    Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(ladder.Owner(), "ArenaRewardAnchor");
    EXPECT_EQ(popup->Owner().Parent(), anchor) << "the popup sits under the ladder's anchor";

    Host::SceneObject* league =
        Nimbra::NimbraTagFindExt::FindNimbraTag(popup->Owner(), "LeagueRewardBoxInfo");
    ASSERT_NE(league, nullptr);
    Nimbra::NimbraDatayard* leagueNode = league->GetComponent<Nimbra::NimbraDatayard>();
    ASSERT_NE(leagueNode, nullptr);
    EXPECT_EQ(leagueNode->Get("BoxImage").Value(), Of("RewardBox_League"));
    EXPECT_EQ(leagueNode->Get("CardCount").Value(), Of("x30"));
    const Nimbra::NimbraGrid* grid = Nimbra::NimbraDatayardExt::FindGrid(node, "ArenaRewardInfo");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->AddedItems().size(), 1u) << "the league's grade is no common crate";
    Nimbra::NimbraDatayard* silver = grid->AddedItems()[0].Get();
    EXPECT_EQ(silver->Get("BoxImage").Value(), Of("RewardBox_Silver"));
    EXPECT_EQ(silver->Get("CardCount").Value(), Of("x12")) << "arena 4's silver crate, not arena 2's";
    // The remembered tooltip is static and outlives a test. It is forgotten here so that an
    // earlier one has no say in this opening, and again at the end so that this one does not reach
    // the next test.
    Torka::Tooltip::ForgetPrevTooltip();
    silver->Get("ShowBoxInfo").AsCallable()->Invoke(none);
    const auto* tooltip = manager->GetLayer<Torka::Tooltip_RewardBoxUI>();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->Target(), &silver->Owner());
    // Read from the root datayard, not from a node of the tooltip.
    EXPECT_EQ(Torka::NimbraRoot()->Get("TotalCard").Value(), Of("x12")) << "arena 4's silver crate";
    Torka::Tooltip::ForgetPrevTooltip();
}

TEST_F(ArenaInfoTest, TheBackgroundChangesOnlyForANewMapAtOnceWhileHiddenAndFallsBackByAlliance)
{
    OstrelTest::TempFolder folder;
    // Map 7 exists only for the US and GE. The missing SU and GO versions are what make the
    // fallback run later.
    for (const char* faction : {"US", "GE"}) {
        const std::string name = std::string("Lobby07_") + faction;
        std::filesystem::create_directories(folder.Path() / "UI/FX/Lobby07");
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the store is made over the folder.
        std::ofstream(folder.Path() / "UI/FX/Lobby07" / (name + ".json")) << "{\"name\": \"" << name << "\"}";
    }
    OstrelLib::Engine::LAssetBundle::AddBundleObject(
        std::make_shared<Host::AssetStore>(folder.Path(), "Maps"));
    OpenLobby();
    Torka::LobbyBg* bg = Torka::LobbyBg::Find();
    ASSERT_NE(bg, nullptr);
    Frames(20);
    EXPECT_EQ(bg->LobbyBgPath(), "UI/FX/Lobby01/Lobby01_US");
    ASSERT_NE(bg->Shown(), nullptr);
    // Kept to compare identity: an unchanged map must leave the very same object, not an equal new
    // one.
    Host::SceneObject* shown = bg->Shown();

    // Visible: the same map and faction change nothing; another fades through the fader.
    bg->UpdateMap(Faction::US, 1, false);
    EXPECT_FALSE(bg->IsFading());
    EXPECT_EQ(bg->Shown(), shown);
    bg->UpdateMap(Faction::GE, 7, false);
    EXPECT_TRUE(bg->IsFading());
    EXPECT_TRUE(bg->Fader()->ActiveSelf());
    EXPECT_EQ(bg->Shown(), shown) << "the mesh changes at the turn of the fade";
    Frames(4);  // 0.2 s: the cover rising
    EXPECT_GT(bg->FaderAlpha(), 0.3f);
    // With the four frames before, 0.7 s in all: the fade has turned and ended, the new mesh is in
    // and the fader is switched off.
    Frames(10);
    // Only the start of the name is compared, as the object's name goes on after the faction.
    EXPECT_TRUE(bg->Shown()->Name().starts_with("Lobby07_GE_")) << bg->Shown()->Name();
    EXPECT_FALSE(bg->Fader()->ActiveSelf());
    EXPECT_FLOAT_EQ(bg->FaderAlpha(), 0.0f);

    // Hidden in the middle of a fade: the new map comes at once all the same.
    bg->UpdateMap(Faction::US, 1, false);
    // Only 0.1 s in, so the fade is still under way when the background is hidden.
    Frames(2);
    bg->SetActive(false);
    EXPECT_FALSE(bg->IsFading());
    EXPECT_TRUE(bg->Shown()->Name().starts_with("Lobby01_US_")) << bg->Shown()->Name();

    // Hidden: at once; SU and GO fall back to their alliance's US and GE.
    bg->UpdateMap(Faction::SU, 7, false);
    EXPECT_FALSE(bg->IsFading());
    // The path keeps the faction that was asked for, although the object shown is the US one. Only
    // the object tells that a fallback took place.
    EXPECT_EQ(bg->LobbyBgPath(), "UI/FX/Lobby07/Lobby07_SU");
    EXPECT_TRUE(bg->Shown()->Name().starts_with("Lobby07_US_")) << bg->Shown()->Name();
    bg->UpdateMap(Faction::GO, 7, true);
    EXPECT_TRUE(bg->Shown()->Name().starts_with("Lobby07_GE_")) << bg->Shown()->Name();
    bg->UpdateMap(Faction::US, 9, true);
    EXPECT_EQ(bg->Shown(), nullptr) << "no map and no fallback: the background stays empty";
    // The bundles are shared by the whole process, so the added store is removed before its folder
    // goes and before another test runs.
    OstrelLib::Engine::LAssetBundle::ClearBundles();
}

TEST_F(ArenaInfoTest, TheQueuedArenaChangeOpensTheLadderFromThePreviousArenaAndEndsWhenItCloses)
{
    OpenLobby();
    // The faction is copied as well as the account, because copying the account copies only the
    // pointers to its factions. Setting the arena on a shared faction would change the old account
    // too, and no difference would be left to notice.
    const auto withArena = [](ArenaType arena) {
        auto account = std::make_shared<Torka::Account>(*Torka::GetAccount());
        auto us = std::make_shared<Torka::AccountFaction>(*account->Factions[Faction::US]);
        us->ArenaNum = arena;
        account->Factions[Faction::US] = us;
        return account;
    };
    // As the boot does: account updates reach the open layers.
    Torka::LogoUI::RelayAccountUpdates();
    // The first update fixes the starting point at arena 1, and the second makes the change from 1
    // to 2 that the lobby must notice.
    Torka::AccountExt::ApplyToTorkaAccount(withArena(ArenaType::arena_1));
    Torka::AccountExt::ApplyToTorkaAccount(withArena(ArenaType::arena_2));
    ASSERT_TRUE(lobby->ArenaChanged());
    Torka::LobbyMotion* motion = Torka::GetLobbyMotion();
    ASSERT_NE(motion, nullptr);
    sounds.clear();
    motion->QueueArenaChange();
    Frames(2);
    Torka::ArenaInfoUI* ladder = manager->GetLayer<Torka::ArenaInfoUI>();
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(sounds, std::vector<std::string>{"battleFieldUp"}) << "from arena 1 up to arena 2";
    EXPECT_TRUE(motion->Running());
    // Three seconds, enough for the whole rise to end at -370, so what keeps the action running
    // now is the open ladder and not its motion.
    Frames(60);
    EXPECT_FLOAT_EQ(ScrollY(*ladder), -OffsetOf(2));
    EXPECT_TRUE(motion->Running()) << "the action lasts while the ladder is open";
    ladder->Close(true);
    Frames(2);
    EXPECT_FALSE(motion->Running());
}

TEST(AlphaByDistanceTest, TheWidgetFadesByItsPlaceBesideThePivotAndWithoutAPivotNothingRuns)
{
    // Done before the component is added to an object.
    Torka::RegisterLobbyBgComponents();
    Host::ManualClock clock;
    Host::World world(clock);
    Host::SceneObject& root = world.GetScene().CreateObject("Root");
    // The pivot and the item hang under the same root, so their local positions can be compared
    // directly.
    Host::SceneObject& pivot = world.GetScene().CreateObject("Pivot", &root);
    pivot.GetTransform().SetLocalPosition({100, 0, 0});
    Host::SceneObject& item = world.GetScene().CreateObject("Item", &root);
    auto& sprite = item.AddComponent<Host::Sprite>();
    auto& fade = item.AddComponent<Torka::AlphaByDistance>();
    // The bounds are relative to the pivot at x = 100, so the fade runs from x = 50 to x = 150.
    fade.MinX = -50;
    fade.MaxX = 50;
    EXPECT_FALSE(fade.Enabled()) << "created without a pivot";
    fade.SetPivot(&pivot);
    ASSERT_TRUE(fade.Enabled());
    item.GetTransform().SetLocalPosition({75, 0, 0});  // 25 left of the pivot
    // The alpha is worked out in a frame, not on moving the item: 75 - 100 = -25, and (-25 + 50) /
    // 100 = 0.25.
    world.Frame(0.02f);
    EXPECT_FLOAT_EQ(sprite.GetAlpha(), 0.25f);
    // 100 right of the pivot, beyond MaxX, where the alpha stays at 1.
    item.GetTransform().SetLocalPosition({200, 0, 0});
    world.Frame(0.02f);
    EXPECT_FLOAT_EQ(sprite.GetAlpha(), 1.0f);
}

TEST(AlphaByDistanceTest, TheAlphaRisesFromMinXToMaxX)
{
    struct Case
    {
        float x, minX, maxX, alpha;
    };
    // Between the bounds the alpha is (x - minX) / (maxX - minX), as 25 / 100 = 0.25, and outside
    // them it is held at 0 or 1. Equal bounds leave no width to divide by and act as a step: 4.9
    // gives 0, and 5, the bound itself, gives 1.
    for (const Case& c : {Case{-10, 0, 100, 0}, Case{25, 0, 100, 0.25f}, Case{150, 0, 100, 1},
                          Case{4.9f, 5, 5, 0}, Case{5, 5, 5, 1}}) {
        SCOPED_TRACE(c.x);
        EXPECT_FLOAT_EQ(Torka::AlphaByDistance::AlphaAt(c.x, c.minX, c.maxX), c.alpha);
    }
}

}  // namespace
