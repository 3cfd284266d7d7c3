// The lobby utilities over a started client: the arena level-cap text, the skills marking a card, the
// lend-lease slot refill, the shortcuts that close the pop-ups above the lobby, the name change, the
// storage permission prompt, the ribbon notice and the tween restart. The texts come from a small table
// of the test's own.
#include "UI/LobbyShellFixture.h"

#include "Host/PlatformSdk.h"
#include "Host/Tween.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/System/TorkaUtil.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Profile/ChangeName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::LobbyUtil;
using Ids = std::optional<std::vector<std::string>>;

// Each row must keep its trailing \n, because the adjacent literals join into one CSV text whose
// first row names the columns. The expected texts below come from the ENG column; the words in
// braces are places that the utilities fill in, so "{arenaName} / max {level}" can become "Arena 5
// / max 7".
constexpr const char* Texts = "Id,ENG,KOR\n"
                              "System.Text.Arena,Arena,A\n"
                              "System.Text.CardLevelCap_Info,{arenaName} / max {level},x\n"
                              "SeasonRank.officer01.Title,Officer I,x\n"
                              "System.Message.NotEnoughGem,Not enough gems,x\n"
                              "Authority.ExternalMemory.Title,Storage,x\n"
                              "Authority.ExternalMemory.Content,Let us store,x\n"
                              "Authority.Button.Agree,Agree,x\n"
                              "Profile.Ribbons.NoticeGetRibbon,Got {Ribbon}!,x\n"
                              "Profile.Ribbons.GoldStar,Gold Star,x\n";

// Swaps the global game data for a small table of one commander category and four skills, and puts
// the previous data back afterwards. The lobby and the account are not set here: a test that needs
// them calls OpenLobby or MakeAccount.
class LobbyUtilMoreTest : public LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        // The table has to be in place before Init below, which makes its texts available to the
        // tests.
        ASSERT_TRUE(Torka::TorkaUtil::Save(Torka::TorkaUtil::StringTableFile,
                                           Torka::StringTableDepot::FromCsv(Texts, "strings.csv")));
        Torka::String()->Init();
        mSaved = Torka::GetGameData();
        auto data = std::make_shared<Torka::TorkaGameData>();
        data->BattleDatasheet = std::make_shared<Torka::BattleDatasheet>();
        auto category = std::make_shared<Torka::CmdrCategoryData>();
        category->category = "US_Cmdr";
        category->faction = Torka::Faction::US;
        data->BattleDatasheet->CmdrCategoryData["US_Cmdr"] = category;
        // The mark lists differ in form: two cards in one list, one card named twice among blanks,
        // a line break and a trailing comma, a longer id that merely begins with "US_Inf", and an
        // empty list.
        for (const auto& [id, marks] :
             {std::pair{"S_Two", "US_Tank,US_Inf"}, std::pair{"S_Twice", " US_Inf \nUS_Inf,"},
              std::pair{"S_Glued", "US_Infantry"}, std::pair{"S_None", ""}}) {
            auto skill = std::make_shared<Torka::CmdrSkillData>();
            // The size is read before the skill is inserted, so the indices run 0, 1, 2, 3 in the
            // order of the list.
            skill->_index = static_cast<int32_t>(data->BattleDatasheet->CmdrSkillData.size());
            skill->id = id;
            skill->showMarkForUnitId = marks;
            data->BattleDatasheet->CmdrSkillData[id] = skill;
        }
        // The indices are built once both tables are filled and before the data becomes global; a
        // row added earlier than this call is covered by it.
        data->BattleDatasheet->BuildIndices();
        Torka::SetGameData(data);
        // This is the same object as the global one, so rows that a test adds through gameData are
        // seen by the code under test.
        gameData = data;
    }
    void TearDown() override
    {
        // The lobby pointer goes before the base TearDown, since it does not own the layer and
        // must not outlive it. The account, local data and bridge answers are global too and would
        // otherwise reach the next test.
        Torka::SetLobby(nullptr);
        Torka::SetAccount(nullptr);
        Torka::SetLocalData(nullptr);
        Host::AndroidBridge::Reset();
        Torka::SetGameData(mSaved);
        LobbyShellFixture::TearDown();
    }
    // The lobby layer on the normal stack, set as the lobby.
    Torka::LobbyUI& OpenLobby()
    {
        Torka::LobbyUI* lobby = manager->AddLayer<Torka::LobbyUI>("Intro");
        // The aliasing constructor with an empty owner gives a pointer that refers to the layer
        // without owning it: dropping it never deletes the lobby.
        Torka::SetLobby(std::shared_ptr<Torka::ILobbyUI>(std::shared_ptr<void>{}, lobby));
        return *lobby;
    }
    // An account owning "US_Cmdr" whose current deck (preset 0) is `cards`, with the inventory `inven`
    // (card id, copies) in that order; the device's current commander is "US_Cmdr".
    std::shared_ptr<Torka::DeckData> MakeAccount(std::vector<std::string> cards,
                                                 const std::vector<std::pair<std::string, int32_t>>& inven)
    {
        // The account's commander is built on this same deck object, so the caller can watch
        // through the returned pointer what the utilities do to the cards.
        auto deck = std::make_shared<Torka::DeckData>();
        deck->Category = "US_Cmdr";
        deck->Cards = std::move(cards);
        auto account = std::make_shared<Torka::Account>();
        Torka::AccountFaction& us = account->GetOrCreateFactionData(Torka::Faction::US);
        us.CmdrData["US_Cmdr"] = std::make_shared<Torka::CmdrData>(deck);
        // The order of insertion matters to the slot refill, which takes the first suitable card.
        // Each entry is stored as one packed unsigned value made from the CardInvenInfo.
        for (const auto& [id, count] : inven)
            us.CardInven[id] = Torka::CardInvenInfo(1, count).ToUInt();
        // The lease is filed under the commander and preset 0, for the card "GE_Lent" that the
        // refill tests put in the deck's last slot.
        us.LendLeaseInfo.CreateLendLeaseCard("US_Cmdr", 0, "GE_Lent", 5);
        auto local = std::make_shared<Torka::LocalData>();
        // No preset is stored beside the category, so the commander's preset 0 is the current
        // deck.
        local->CurrentCategory = "US_Cmdr";
        Torka::SetLocalData(local);
        Torka::SetAccount(account);
        return deck;
    }
    bool Recorded(const std::string& line) const
    {
        // The whole line has to match, including a suffix such as " [fail]"; a part of a recorded
        // line does not count.
        const auto& calls = Torka::LobbyShell::Calls();
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }

    std::shared_ptr<Torka::TorkaGameData> gameData;

private:
    std::shared_ptr<Torka::TorkaGameData> mSaved;
};

TEST_F(LobbyUtilMoreTest, TheArenaLevelCapTextNamesTheLeagueOrTheArenaNumber)
{
    using Torka::ArenaType;
    // One arena has no league and is named by its number, the other has a league and is named by
    // that league's title. Both need a level-cap row and an arena row; arena_2 gets neither, which
    // leads to the empty text.
    for (const auto& [arena, league, cap] :
         {std::tuple{ArenaType::arena_5, Torka::LeagueLevel::none, 7},
          std::tuple{ArenaType::arena_13, Torka::LeagueLevel::officer01, 11}}) {
        auto row = std::make_shared<Torka::LevelCapData>();
        row->cardLevelCap = cap;
        gameData->LevelCapData[arena] = row;
        auto arenaRow = std::make_shared<Torka::ArenaData>();
        arenaRow->arena = arena;
        arenaRow->leagueLevel = league;
        gameData->ArenaData[arena] = arenaRow;
    }
    EXPECT_EQ(LobbyUtil::GetArenaLevelCapString(ArenaType::arena_5), "Arena 5 / max 7");
    EXPECT_EQ(LobbyUtil::GetArenaLevelCapString(ArenaType::arena_13), "Officer I / max 11");
    EXPECT_EQ(LobbyUtil::GetArenaLevelCapString(ArenaType::arena_2), "") << "no level-cap row";
}

TEST_F(LobbyUtilMoreTest, TheSkillsMarkingACardInDeckOrderOncePerNaming)
{
    Torka::DeckData deck;
    deck.Skills = std::vector<std::string>{"S_Two", "S_Glued", "S_Twice", "S_Missing", "S_None"};
    struct Case
    {
        const char* card;
        Ids ids;
    };
    // For "US_Inf", S_Two gives one entry and S_Twice gives two, since its list names the card
    // twice. S_Glued holds only "US_Infantry" and is no match, and S_Missing has no row and is
    // passed over. When nothing matches, the result is nullopt, not an empty vector; that also
    // holds for an empty card id, despite the trailing comma in S_Twice.
    const Case cases[] = {
        {"US_Inf", std::vector<std::string>{"S_Two", "S_Twice", "S_Twice"}},
        {"US_Tank", std::vector<std::string>{"S_Two"}},
        {"US_Infantry", std::vector<std::string>{"S_Glued"}},
        {"GE_Inf", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LobbyUtil::skillIdForCardAffect(&deck, c.card), c.ids) << c.card;
    // Skills is left unset here, which differs from a list without a match, yet the result is the
    // same nullopt, as it is for a null deck.
    Torka::DeckData noSkills;
    EXPECT_EQ(LobbyUtil::skillIdForCardAffect(&noSkills, "US_Inf"), std::nullopt);
    EXPECT_EQ(LobbyUtil::skillIdForCardAffect(nullptr, "US_Inf"), std::nullopt);
    // The account's deck does hold a skill marking "US_Inf", so the nullopt below can only come
    // from the lobby not being set.
    MakeAccount({"US_Inf"}, {})->Skills = std::vector<std::string>{"S_Two"};
    EXPECT_EQ(LobbyUtil::skillIdForCardAffect("US_Inf"), std::nullopt) << "no lobby, so no deck tab";
}

TEST_F(LobbyUtilMoreTest, TheLendLeaseSlotTakesTheFirstOwnedCardNotInTheDeckAndTheLeaseIsReturned)
{
    struct Case
    {
        std::vector<std::pair<std::string, int32_t>> inven;
        std::string last;
    };
    // In the first case US_A is skipped as already in the deck and US_Zero for having no copies,
    // so US_Spare is taken and US_Later is not reached. In the second, both owned cards are in the
    // deck.
    const Case cases[] = {
        // In the deck, no copies, then the first spare.
        {{{"US_A", 2}, {"US_Zero", 0}, {"US_Spare", 1}, {"US_Later", 3}}, "US_Spare"},
        {{{"US_A", 2}, {"US_G", 1}}, ""},  // nothing spare: the slot is emptied
    };
    for (const Case& c : cases) {
        const auto deck =
            MakeAccount({"US_A", "US_B", "US_C", "US_D", "US_E", "US_F", "US_G", "GE_Lent"}, c.inven);
        LobbyUtil::ValidateLastCard(*Torka::GetAccount());
        // These two checks stop the test before the optional is dereferenced and its last element
        // read. The size stays 8 even when the slot is emptied: the card id becomes "" and the
        // slot is not removed.
        ASSERT_TRUE(deck->Cards.has_value());
        ASSERT_EQ(deck->Cards->size(), 8u);
        EXPECT_EQ(deck->Cards->back(), c.last);
        EXPECT_EQ((*deck->Cards)[0], "US_A") << "the other slots stay";
        const Torka::AccountFaction* us = Torka::GetAccount()->GetFactionData(Torka::Faction::US);
        // The lease must be gone in both cases, also when no card was found to take its place.
        EXPECT_FALSE(us->LendLeaseInfo.LeasedCards.contains(Torka::LendLeaseInfo::MakeKey("US_Cmdr", 0)));
    }
}

TEST_F(LobbyUtilMoreTest, TheShortcutsCloseEveryPopUpAboveTheLobbyAtOnce)
{
    Torka::LobbyUI& lobby = OpenLobby();
    // Two pop-ups are stacked, so that closing only the topmost one would fail the check that
    // follows.
    const auto popups = [this] {
        manager->AddLayer<Torka::PopupUI>("Popup");
        manager->AddLayer<Torka::PopupUI>("Popup");
    };
    // Compares the layer's address as well as the count, so a different single layer would not
    // pass for the lobby.
    const auto onlyLobby = [this, &lobby] {
        const auto layers = manager->NormalLayers();
        return layers.size() == 1 && layers.front() == &lobby;
    };

    popups();
    // The second argument is the tail of a text key: "NotEnoughGem" is looked up as
    // "System.Message.NotEnoughGem".
    LobbyUtil::ClosePopupAndGoToShop("Gem", "NotEnoughGem");
    EXPECT_TRUE(onlyLobby());
    EXPECT_TRUE(Recorded("ShowNotify: Not enough gems [fail]"));
    EXPECT_EQ(sounds, std::vector<std::string>{"fail"});

    Torka::LobbyShell::Reset();
    popups();
    LobbyUtil::ClosePopupAndGoToShop("Gem", "");
    EXPECT_TRUE(onlyLobby());
    // The sounds still hold the "fail" of the first call, so a size of one means that this call
    // added none.
    EXPECT_EQ(sounds.size(), 1u) << "no message, no notice";

    // The deck shortcut also refills the lend-lease slot: US_A is in the deck already, so US_Spare
    // replaces GE_Lent.
    const auto deck = MakeAccount({"US_A", "US_B", "US_C", "US_D", "US_E", "US_F", "US_G", "GE_Lent"},
                                  {{"US_A", 1}, {"US_Spare", 1}});
    popups();
    LobbyUtil::ClosePopupAndGoToDeck(lobby.GetTab(Torka::LobbyTab::Deck));
    EXPECT_TRUE(onlyLobby());
    EXPECT_EQ(deck->Cards->back(), "US_Spare");
}

TEST_F(LobbyUtilMoreTest, TheNameChangeStartsUnderTheNodeAndLeavesOtherPopUpsClosable)
{
    std::optional<bool> changed;
    // The callback writes to a local by reference; the optional tells "not called" from "called
    // with false". The second argument says whether the change may be cancelled.
    const auto flow =
        LobbyUtil::ShowChangeNamePopup([&changed](bool c) { changed = c; }, false, Torka::NimbraRoot());
    ASSERT_NE(flow, nullptr);
    Torka::PopupUI* popup = flow->GetPopupUI();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Datayard()->Get("PopupType").Value(), Nimbra::NimbraValue("ChangeName").Value());
    // The close request is ignored for a change that may not be cancelled. The frames leave time
    // for a closing to take effect, so that the pop-up's presence afterwards means something.
    popup->OnCloseButton();
    Frames(10);
    EXPECT_EQ(manager->GetLayer<Torka::PopupUI>(), popup) << "the first name may not be cancelled";
    EXPECT_EQ(changed, std::nullopt);

    // A cancellable change leaves its pop-up closable.
    const auto later = LobbyUtil::ShowChangeNamePopup({}, true, Torka::NimbraRoot());
    ASSERT_NE(later->GetPopupUI(), nullptr);
    later->GetPopupUI()->OnCloseButton();
    Frames(10);
    EXPECT_EQ(manager->GetLayer<Torka::PopupUI>(), nullptr);
}

// The prompt's one button or the back key: either ends the wait once the dialog has gone.
TEST_F(LobbyUtilMoreTest, ThePermissionPromptWaitsUntilItsDialogHasGone)
{
    for (const auto answer :
         {Host::AndroidBridge::DialogAnswer::Positive, Host::AndroidBridge::DialogAnswer::Cancel}) {
        SCOPED_TRACE(static_cast<int>(answer));
        bool ended = false;
        Host::SceneObject& holder = world->GetScene().CreateObject("Holder");
        Host::Panel& panel = holder.AddComponent<Host::Panel>();
        // The flag is a parameter and not a capture, because the closure is a temporary that dies
        // at the end of this statement while the coroutine runs on. A reference parameter is kept
        // in the coroutine's frame and refers to "ended", which outlives the wait.
        panel.StartRoutine([](bool& done) -> Host::Routine {
            co_yield LobbyUtil::ShowExternalStoragePermissionRationale();
            done = true;
        }(ended));
        EXPECT_EQ(DialogTitle(), "Storage");
        // Several frames without an answer show that the routine is held by the dialog and not by
        // a mere frame's delay.
        Frames(5);
        EXPECT_FALSE(ended);
        ASSERT_TRUE(AnswerDialog(answer));
        Frames(2);
        EXPECT_TRUE(ended);
        EXPECT_FALSE(DialogOpen());
    }
}

TEST_F(LobbyUtilMoreTest, TheRibbonNoticeNamesTheRibbon)
{
    // The ribbon's name is itself looked up, as "Profile.Ribbons.GoldStar", and then put in place
    // of {Ribbon} in the notice.
    LobbyUtil::NotifyGetNewRibbon(Torka::Ribbon::GoldStar);
    EXPECT_TRUE(Recorded("NotifyGetNewRibbon: Got Gold Star!"));
}

TEST_F(LobbyUtilMoreTest, PlayTweenRestartsTheTweensOfOneKindAndGivesTheLongest)
{
    Host::SceneObject& root = world->GetScene().CreateObject("Label");
    const auto position = [&root](float duration) -> Host::TweenPosition& {
        auto& tween = root.GetScene().CreateObject("Move", &root).AddComponent<Host::TweenPosition>();
        tween.SetDuration(duration);
        // The tweens begin at the end of their run, so a factor of 0 later proves a restart.
        tween.SetTweenFactor(1);
        return tween;
    };
    Host::TweenPosition& shortMove = position(0.5f);
    Host::TweenPosition& longMove = position(1.2f);
    // This tween lasts 3, longer than both moves, so the expected 1.2 also shows that another kind
    // does not count towards the result. It is disabled, so that being started by mistake would
    // show.
    auto& color = root.AddComponent<Host::TweenColor>();
    color.SetDuration(3);
    color.SetTweenFactor(1);
    color.SetEnabled(false);

    // Both moves sit on children of the root, so the search has to go below the object passed in.
    // Of 0.5 and 1.2 the longer is returned.
    EXPECT_FLOAT_EQ(LobbyUtil::PlayTween<Host::TweenPosition>(root), 1.2f);
    EXPECT_FLOAT_EQ(shortMove.TweenFactor(), 0);
    EXPECT_FLOAT_EQ(longMove.TweenFactor(), 0);
    // One step is enough to tell a tween that runs forward again from one that was merely set back
    // to 0.
    Frames(1, 0.1f);
    EXPECT_GT(longMove.TweenFactor(), 0);
    EXPECT_FALSE(longMove.Reversed());
    EXPECT_FLOAT_EQ(color.TweenFactor(), 1) << "another kind stays";
    EXPECT_FALSE(color.Enabled());
    EXPECT_FLOAT_EQ(LobbyUtil::PlayTween<Host::TweenColor>(world->GetScene().CreateObject("Empty")), 0);
}

}  // namespace
}  // namespace TorkaTest
