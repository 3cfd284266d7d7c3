// The daily quest pop-up over the lobby of the shop fixture: the order and flags of its quests, what a
// press does, the jackpot effect while an offer is open, the new day's loading and the stale date's retry.
#include "UI/Shop/ShopCardFixture.h"

#include "Host/ParticleEmitter.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Share/DailyQuest.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/Event/AttendanceBoxInfoPopupUI.h"
#include "Scripts/UI/Event/AttendanceGoldGemInfoPopUpUI.h"
#include "Scripts/UI/Event/DailyQuestPopupUI.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/Shop/CommanderPassPopupUI.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::DailyQuestPopupUI;
using Torka::DailyQuestType;

// One row for Quests(). The two flags default to false, so a case can name just an id and a
// progress; every quest row of SetUp asks for 3, so 3 means completed and 0 or 1 means in
// progress.
struct QuestState
{
    const char* id;
    int32_t progress;
    bool taken = false;
    bool jackpot = false;
};

class DailyQuestPopupUITest : public ShopCardFixture
{
protected:
    void SetUp() override
    {
        // Must run first: the lines below at once write into the game data and register handlers
        // on the server.
        ShopCardFixture::SetUp();
        auto& data = *Torka::GetGameData();
        // Normal quests n1..n3 and pass quests p1..p3 in slots 1..3; n3's jackpot pays gems.
        for (auto [id, slot, type, tab] :
             {std::tuple{"n1", 1, DailyQuestType::normal, Torka::QuestMoveTabType::hq},
              std::tuple{"n2", 2, DailyQuestType::normal, Torka::QuestMoveTabType::troops},
              std::tuple{"n3", 3, DailyQuestType::normal, Torka::QuestMoveTabType::shop},
              std::tuple{"p1", 1, DailyQuestType::commandPass, Torka::QuestMoveTabType::shop},
              std::tuple{"p2", 2, DailyQuestType::commandPass, Torka::QuestMoveTabType::shop},
              std::tuple{"p3", 3, DailyQuestType::commandPass, Torka::QuestMoveTabType::shop}}) {
            auto row = std::make_shared<Torka::DailyQuestData>();
            row->id = id;
            row->questSlot = slot;
            row->type = type;
            // The target becomes the right half of the counter text, so a progress of 1 is shown
            // as "1/3".
            row->conditionValue = {"3"};
            row->moveTab = tab;
            row->rewardId = type == DailyQuestType::normal ? "r_gold" : "r_box";
            // All six rows name the gem reward here, but it is shown just for a quest whose stored
            // item has IsJackpot set; n1 without that flag still shows its 100 gold.
            row->jackpotRewardId = "r_gem";
            data.DailyQuestData[id] = row;
        }
        // Each row fills just one of gold, gem and box, so the amount a quest shows tells which
        // row was read: 100, 5, or the 2 of "rare * 2".
        for (auto [id, gold, gem, box, icon] :
             {std::tuple{"r_gold", 100, 0, "", "icon_gold"}, std::tuple{"r_gem", 0, 5, "", "icon_gem"},
              std::tuple{"r_box", 0, 0, "rare * 2", "box"}}) {
            auto row = std::make_shared<Torka::DailyQuestRewardData>();
            row->id = id;
            row->gold = gold;
            row->gem = gem;
            row->box = box;
            row->icon = icon;
            data.DailyQuestRewardData[id] = row;
        }
        // The sound name equals the row's id, so a test can ask Played() for the id itself.
        for (const char* id : {"shopGoldPopup", "shopGemPopup", "buyGold", "buyGem"}) {
            auto sound = std::make_shared<Torka::UISoundData>();
            sound->id = id;
            sound->sound = id;
            data.UISoundData[id] = sound;
        }
        // The default state, with all quests untouched and dated today. The move-tab and battle
        // tests set no quests of their own and rely on n2 being unfinished here.
        Quests({{"n1", 0}, {"n2", 0}, {"n3", 0}, {"p1", 0}, {"p2", 0}, {"p3", 0}});
        server->SetHandler("UpdateDailyQuest", [this](const TorkaServer::ServedRequest&,
                                                      const TorkaServer::Session*) {
            ++updates;
            Torka::S_UpdateDailyQuest reply;
            // Account, faction and quests are copied one after another because the copies share
            // their pointers. Writing the date through a shared pointer would change the live
            // account before the reply reaches the client.
            reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
            auto us = std::make_shared<Torka::AccountFaction>(*reply.Account->Factions[Torka::Faction::US]);
            us->DailyQuest = std::make_shared<Torka::DailyQuest>(*us->DailyQuest);
            us->DailyQuest->LastUpdateDateNum = replyDate;
            reply.Account->Factions[Torka::Faction::US] = us;
            return TorkaServer::RecordReply(reply);
        });
        server->SetHandler("TakeDailyQuestReward",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               // Recorded before the answer is chosen, so a refused take still
                               // counts as sent.
                               bodies.emplace_back("TakeDailyQuestReward", request.Json);
                               return takeReply ? takeReply() : TorkaServer::ErrorCodeReply(400, 4);
                           });
    }
    // The US quests of the stored date `date` (today when 0).
    void Quests(const std::vector<QuestState>& states, int32_t date = Today)
    {
        auto quests = std::make_shared<Torka::DailyQuest>();
        // Stored exactly as passed; a caller that leaves the argument out gets Today. Today - 1 is
        // what makes the pop-up ask for new quests when it opens.
        quests->LastUpdateDateNum = date;
        for (const QuestState& s : states) {
            Torka::DailyQuestItem item;
            item.Id = s.id;
            item.CurrentProgress = s.progress;
            item.HasReceivedReward = s.taken;
            item.IsJackpot = s.jackpot;
            quests->QuestItems[s.id] = item;
        }
        // Replaces the whole set rather than merging into it, so a quest missing from `states` is
        // gone. That is how a case leaves a group with two quests.
        Us().DailyQuest = quests;
    }
    // Without the pass the account still has a pass record, but one that ended ten seconds ago;
    // with it the record runs for another hour.
    void HoldPass(bool held)
    {
        auto pass = std::make_shared<Torka::CommanderPass>();
        pass->EndSec = OstrelLib::LDateTime::Now() + (held ? 3600 : -10);
        Us().CommanderPass = pass;
    }
    // The pop-up as the battle tab's button opens it (the lobby opened first when it is not yet).
    DailyQuestPopupUI* Open()
    {
        // Done once per test: later cases of a loop reuse the lobby and its current tab. Data a
        // case changes has to be in place before this method is called.
        if (lobby == nullptr)
            OpenLobby();
        Press(*tab->Datayard(), "ShowDailyQuestButton");
        popup = manager->GetLayer<DailyQuestPopupUI>();
        // A fatal ASSERT cannot be used in a function that returns a value, so a missing pop-up is
        // recorded here and the test runs on. A caller that must stop checks `popup` itself.
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    // `seconds` of game and frame time, in frames of 0.05 s.
    void Seconds(int32_t seconds)
    {
        // Both clocks move together in steps of one second: 20 frames of 0.05 s follow each
        // advance, so Seconds(30) makes 30 advances and 600 frames and no timer sees a jump.
        for (int32_t s = 0; s < seconds; ++s) {
            Advance(1);
            Frames(20);
        }
    }
    // Asks the pop-up of the latest Open(), so it may be used only between that call and the
    // pop-up's closing.
    Nimbra::NimbraDatayard* Item(const std::string& id) const { return popup->QuestItem(id); }
    bool Flag(const std::string& id, const char* key) const
    {
        const auto value = Of(Item(id), key);
        // A key that is absent or holds another type reads as false, so expecting false does not
        // tell an unset flag from a missing one.
        const bool* flag = std::get_if<bool>(&value);
        return flag != nullptr && *flag;
    }

    // A reply of the current account with the quest taken, paying `result`.
    static TorkaServer::Reply TakenReply(const std::string& id, const Torka::DailyQuestRewardResult& result)
    {
        Torka::S_TakeDailyQuestReward reply;
        reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
        auto us = std::make_shared<Torka::AccountFaction>(*reply.Account->Factions[Torka::Faction::US]);
        us->DailyQuest = std::make_shared<Torka::DailyQuest>(*us->DailyQuest);
        us->DailyQuest->QuestItems[id].HasReceivedReward = true;
        reply.Account->Factions[Torka::Faction::US] = us;
        reply.DailyQuestRewardResult = std::make_shared<Torka::DailyQuestRewardResult>(result);
        reply.DailyQuestId = id;
        return TorkaServer::RecordReply(reply);
    }

    // Set anew by each Open() and not cleared on closing. A test whose press may close the pop-up
    // watches it through a Host::Ref instead.
    DailyQuestPopupUI* popup = nullptr;
    std::function<TorkaServer::Reply()> takeReply;  // none: the take is refused
    int32_t updates = 0;
    // The date the update handler stamps on its quests. Today satisfies the pop-up, Today - 1
    // keeps it stale, and Today + 1 answers the change of day.
    int32_t replyDate = Today;
};

// The order depends on whether the reward was taken, then on the slot; completion alone moves
// nothing. A group short of its three quests is left out while the other is still drawn.
TEST_F(DailyQuestPopupUITest, GroupsAreOrderedByRewardThenSlotAndAGroupOfTwoIsNotDrawn)
{
    struct Case
    {
        const char* name;
        std::vector<QuestState> quests;
        std::vector<std::string> normal;
        std::vector<std::string> pass;
    };
    // In the second case n1 is taken and goes behind n2 and n3, although n3 is complete and n2 is
    // not. Of the pass quests p1 and p2 are taken, which leaves p3 in front and the two in slot
    // order behind it.
    const Case cases[] = {
        {"by slot",
         {{"n3", 0}, {"n1", 0}, {"n2", 0}, {"p2", 0}, {"p1", 0}, {"p3", 0}},
         {"n1", "n2", "n3"},
         {"p1", "p2", "p3"}},
        {"rewarded ones last, by slot",
         {{"n1", 3, true}, {"n2", 0}, {"n3", 3}, {"p1", 3, true}, {"p2", 3, true}, {"p3", 0}},
         {"n2", "n3", "n1"},
         {"p3", "p1", "p2"}},
        {"two normal quests are not drawn",
         {{"n1", 0}, {"n2", 0}, {"p1", 0}, {"p2", 0}, {"p3", 0}},
         {},
         {"p1", "p2", "p3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quests(c.quests);
        Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->PlaceOrder(false), c.normal);
        EXPECT_EQ(popup->PlaceOrder(true), c.pass);
        // The pop-up is closed and given two frames before the next case, so that Open() finds the
        // new layer and not this one.
        popup->Close(true);
        Frames(2);
    }
}

// The lock outranks completion: p1 at 3 of 3 without the pass is locked and cannot be received.
// The counter is shown for locked and in-progress quests and hidden once a quest can be received
// or has been rewarded.
TEST_F(DailyQuestPopupUITest, StateFlagsOfAQuest)
{
    struct Case
    {
        const char* name;
        const char* id;
        int32_t progress;
        bool taken;
        bool pass;
        bool locked, inProgress, canReceive, showProgress;
    };
    const Case cases[] = {
        {"locked pass quest, completed", "p1", 3, false, false, true, false, false, true},
        {"locked pass quest, in progress", "p1", 1, false, false, true, false, false, true},
        {"pass quest with the pass, completed", "p1", 3, false, true, false, false, true, false},
        {"normal quest in progress", "n1", 1, false, false, false, true, false, true},
        {"normal quest completed", "n1", 3, false, false, false, false, true, false},
        {"normal quest rewarded", "n1", 3, true, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QuestState> quests = {{"n1", 0}, {"n2", 0}, {"n3", 0}, {"p1", 0}, {"p2", 0}, {"p3", 0}};
        // Replaces the one quest under test and leaves the other five at 0, so both groups stay
        // complete and are drawn. The std::string makes this a comparison of text rather than of
        // pointers.
        for (QuestState& q : quests)
            if (q.id == std::string(c.id))
                q = QuestState{c.id, c.progress, c.taken};
        Quests(quests);
        // Set in both directions in each case, since the account keeps the pass of the case
        // before.
        HoldPass(c.pass);
        Open();
        ASSERT_NE(Item(c.id), nullptr);
        EXPECT_EQ(Flag(c.id, "IsLocked"), c.locked);
        EXPECT_EQ(Flag(c.id, "InProgress"), c.inProgress);
        EXPECT_EQ(Flag(c.id, "CanReceive"), c.canReceive);
        EXPECT_EQ(Flag(c.id, "ShowProgressCount"), c.showProgress);
        // The counter text is published whatever the flags say: the rewarded n1 reads "3/3" while
        // ShowProgressCount is false.
        EXPECT_EQ(Of(Item(c.id), "QuestProgressCount"),
                  Nimbra::NimbraValue::Storage(std::to_string(c.progress) + "/3"));
        popup->Close(true);
        Frames(2);
    }
}

// n3 shows 5 from the gem row instead of its regular 100 gold. For p1 the amount comes from the
// box text "rare * 2", and its icon "box" gains the prefix "RewardBox_".
TEST_F(DailyQuestPopupUITest, RewardShownIsTheJackpotRowForTheJackpotQuest)
{
    Quests({{"n1", 0}, {"n2", 0}, {"n3", 0, false, true}, {"p1", 0}, {"p2", 0}, {"p3", 0}});
    Open();
    struct Case
    {
        const char* id;
        int32_t amount;
        const char* icon;
    };
    for (const Case& c :
         {Case{"n1", 100, "icon_gold"}, Case{"n3", 5, "icon_gem"}, Case{"p1", 2, "RewardBox_box"}}) {
        SCOPED_TRACE(c.id);
        // The comparison covers the type as well as the value, so the amount has to be published
        // as a number; the icon below is wrapped in std::string to select the text form.
        EXPECT_EQ(Of(Item(c.id), "RewardAmount"), Nimbra::NimbraValue::Storage(c.amount));
        EXPECT_EQ(Of(Item(c.id), "RewardIcon"), Nimbra::NimbraValue::Storage(std::string(c.icon)));
    }
    // One effect, though all six rows name a jackpot reward: the stored flag of the quest decides,
    // not its data row.
    ASSERT_EQ(popup->JackpotFXs().size(), 1u) << "the jackpot quest's effect";
}

// A press has four outcomes: the reward is requested, the offer opens, nothing happens, or the
// pop-up closes towards a tab. The lock is looked at before completion, so a finished p1 without
// the pass opens the offer and sends no request.
TEST_F(DailyQuestPopupUITest, PressesOfAQuest)
{
    struct Case
    {
        const char* name;
        const char* id;
        int32_t progress;
        bool taken;
        bool pass;
        bool takeSent;
        bool offerOpened;
        bool stillOpen;
    };
    const Case cases[] = {
        {"completed quest is taken", "n1", 3, false, false, true, false, true},
        {"locked pass quest opens the offer even when completed", "p1", 3, false, false, false, true, true},
        {"rewarded quest ignores the press", "n1", 3, true, false, false, false, true},
        {"rewarded pass quest with the pass ignores the press", "p1", 3, true, true, false, false, true},
        {"unfinished quest leads to its tab", "n2", 1, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QuestState> quests = {{"n1", 0}, {"n2", 0}, {"n3", 0}, {"p1", 0}, {"p2", 0}, {"p3", 0}};
        for (QuestState& q : quests)
            if (q.id == std::string(c.id))
                q = QuestState{c.id, c.progress, c.taken};
        Quests(quests);
        HoldPass(c.pass);
        bodies.clear();
        Open();
        // The last case closes the pop-up by its own press, after which the raw pointer may
        // dangle. The reference turns null instead, so it can still be asked below.
        const Host::Ref<DailyQuestPopupUI> held(popup);
        Press(*Item(c.id), "OnClick");
        // Lets a request go out and be answered before the checks. No takeReply is set here, so
        // the take is refused, and the pop-up has to stay open even then.
        RunUntilIdle();
        EXPECT_EQ(Body("TakeDailyQuestReward").find(std::string("\"") + c.id + "\"") != std::string::npos,
                  c.takeSent);
        auto* offer = manager->GetLayer<Torka::CommanderPassPopupUI>();
        // A layer that is still present but already closing counts as not open; the same holds for
        // the pop-up in the next check.
        EXPECT_EQ(offer != nullptr && !offer->IsClosing(), c.offerOpened);
        EXPECT_EQ(held.Get() != nullptr && !held->IsClosing(), c.stillOpen);
        if (offer != nullptr)
            offer->Close(true);
        if (held.Get() != nullptr)
            held->Close(true);
        Frames(2);
    }
}

TEST_F(DailyQuestPopupUITest, ATakenRewardIsPresentedAndTheQuestSlidesToTheBottom)
{
    struct Case
    {
        const char* name;
        const char* id;
        int32_t gold;
        const char* crate;  // "" for none
    };
    for (const Case& c :
         {Case{"gold flies", "n1", 100, ""}, Case{"crate queued and confirmed", "p1", 0, "arena_1_normal"}}) {
        SCOPED_TRACE(c.name);
        // Reset in each case because the first reply leaves n1 taken in the account. The pass is
        // held in both, or the press on p1 would open the offer instead of taking the reward.
        Quests({{"n1", 3}, {"n2", 0}, {"n3", 0}, {"p1", 3}, {"p2", 0}, {"p3", 0}});
        HoldPass(true);
        Open();
        bodies.clear();
        queued.clear();
        sounds.clear();
        Torka::DailyQuestRewardResult result;
        result.Gold = c.gold;
        if (*c.crate != 0) {
            result.Box = std::make_shared<Torka::RewardBoxTakeResult>();
            result.Box->Key = c.crate;
            result.Box->Faction = Torka::Faction::US;
            result.Box->UniqueId = 77;
        }
        // The lambda refers to `c` and `result`, which end with this iteration, so each case has
        // to install its own before pressing.
        takeReply = [&] { return TakenReply(c.id, result); };
        Press(*Item(c.id), "OnClick");
        RunUntilIdle();
        // The argument selects the pass group, told by the first letter of the id. The taken n1
        // has slot 1, so finding it behind n2 and n3 shows that the group was reordered by the
        // reply.
        EXPECT_EQ(popup->PlaceOrder(*c.id == 'p').back(), c.id);
        EXPECT_FALSE(Flag(c.id, "CanReceive"));
        // The gold sound belongs to a result with gold; queueing and confirming belong to one with
        // a crate. Each case also checks that the other's effects are absent.
        EXPECT_EQ(Played("buyGold"), c.gold > 0);
        EXPECT_EQ(queued, *c.crate != 0 ? std::vector<std::string>{c.crate} : std::vector<std::string>{});
        EXPECT_EQ(!Body("ConfirmReward").empty(), *c.crate != 0);
        popup->Close(true);
        Frames(2);
    }
}

// The lobby keeps its tab from case to case. hq comes after troops so that reaching Battle is a
// real move away from Deck; placed first it would pass without any move.
TEST_F(DailyQuestPopupUITest, MoveTabLeadsToTheTabOfTheQuest)
{
    struct Case
    {
        Torka::QuestMoveTabType move;
        bool closes;
        Torka::LobbyTab tab;
    };
    // In this order: none leaves the battle tab the lobby opened on.
    const Case cases[] = {
        {Torka::QuestMoveTabType::none, false, Torka::LobbyTab::Battle},
        {Torka::QuestMoveTabType::troops, true, Torka::LobbyTab::Deck},
        {Torka::QuestMoveTabType::hq, true, Torka::LobbyTab::Battle},
        {Torka::QuestMoveTabType::shop, true, Torka::LobbyTab::Shop},
        {Torka::QuestMoveTabType::corps, true, Torka::LobbyTab::Corps},
        {Torka::QuestMoveTabType::challenge, true, Torka::LobbyTab::Challenge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.move));
        // Changes the shared row in place, before the pop-up opens. n2 is still at 0 of 3, so a
        // press on it leads to the tab instead of asking for the reward.
        Torka::GetGameData()->DailyQuestData["n2"]->moveTab = c.move;
        Open();
        const Host::Ref<DailyQuestPopupUI> held(popup);
        Press(*Item("n2"), "OnClick");
        Frames(2);
        // Both a destroyed pop-up and one still closing count as closed.
        EXPECT_EQ(held.Get() == nullptr || held->IsClosing(), c.closes);
        EXPECT_EQ(lobby->ActiveTab(), static_cast<int32_t>(c.tab));
        if (held.Get() != nullptr)
            held->Close(true);
        Frames(2);
    }
}

// The battle flag replaces the move to a tab: n2 points to the troops tab, yet Battle stays active
// in all three cases. Without a mode, or without a challenge to name, the press opens no dialog
// and leaves the pop-up as it was.
TEST_F(DailyQuestPopupUITest, ABattleQuestAsksFirstAndStartsItsBattleOnYes)
{
    struct Case
    {
        Torka::EntryBattleMode mode;
        const char* message;  // "" for no dialog at all
        Torka::LobbyTab tab;
    };
    const Case cases[] = {
        {Torka::EntryBattleMode::none, "", Torka::LobbyTab::Battle},
        {Torka::EntryBattleMode::normalBattle, "Start a Normal battle now?", Torka::LobbyTab::Battle},
        // The rotation of the fixture's faction is closed: no challenge to name, so nothing at all.
        {Torka::EntryBattleMode::challengeBattle, "", Torka::LobbyTab::Battle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto& row = *Torka::GetGameData()->DailyQuestData["n2"];
        row.shouldEnterBattle = true;
        row.entryBattleMode = c.mode;
        Open();
        const Host::Ref<DailyQuestPopupUI> held(popup);
        Press(*Item("n2"), "OnClick");
        Frames(2);
        Torka::YesNoPopupUI* dialog = Torka::YesNoPopupUI::Top();
        // No dialog is read as an empty text, so one comparison serves the cases with and without
        // a question.
        EXPECT_EQ(dialog != nullptr ? dialog->Message() : std::string(), c.message);
        if (dialog != nullptr) {
            Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes);
            Frames(2);
            EXPECT_TRUE(held.Get() == nullptr || held->IsClosing()) << "closed on yes";
        } else {
            EXPECT_TRUE(held.Get() != nullptr && !held->IsClosing());
        }
        EXPECT_EQ(lobby->ActiveTab(), static_cast<int32_t>(c.tab));
        if (held.Get() != nullptr)
            held->Close(true);
        Frames(2);
    }
}

TEST_F(DailyQuestPopupUITest, JackpotEffectStopsWhileAnInformationPopupOrTheOfferIsOpen)
{
    Quests({{"n1", 0}, {"n2", 0}, {"n3", 0, false, true}, {"p1", 0}, {"p2", 0}, {"p3", 0}});
    Open();
    ASSERT_EQ(popup->JackpotFXs().size(), 1u);
    // Fetched once and used in all four cases, which works because the pop-up stays open
    // underneath the layers that come and go.
    Host::ParticleEmitter* fx = popup->JackpotFXs().front().Get();
    ASSERT_NE(fx, nullptr);
    struct Case
    {
        const char* name;
        const char* item;  // the item whose reward icon is pressed; none: the offer button
        const char* sound;
        // Returns the common base class so that one table can hold layers of different types; null
        // means that the press did not open the expected one.
        std::function<OstrelLib::Engine::LUILayerBase*()> opened;
    };
    // The effect stops for the information of n1 and p1 too, not just for the jackpot quest's own.
    // n3 opens the gem form since its shown reward is the jackpot row.
    const Case cases[] = {
        {"gem jackpot's information", "n3", "shopGemPopup",
         [this] { return manager->GetLayer<Torka::AttendanceGoldGemInfoPopUpUI>(); }},
        {"gold information", "n1", "shopGoldPopup",
         [this] { return manager->GetLayer<Torka::AttendanceGoldGemInfoPopUpUI>(); }},
        {"crate information", "p1", "",
         [this] { return manager->GetLayer<Torka::AttendanceBoxInfoPopupUI>(); }},
        {"commander-pass offer", nullptr, "",
         [this] { return manager->GetLayer<Torka::CommanderPassPopupUI>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.clear();
        if (c.item != nullptr) {
            Press(*Item(c.item), "OnRewardInfo");
        } else {
            Press(*popup->Datayard(), "OnInfoButton");
        }
        OstrelLib::Engine::LUILayerBase* opened = c.opened();
        ASSERT_NE(opened, nullptr);
        // An empty name skips the check; it does not demand silence.
        if (*c.sound != 0) {
            EXPECT_TRUE(Played(c.sound));
        }
        // Checked with no frame in between: opening hides the effect at once, and closing below
        // shows and restarts it before the next frame.
        EXPECT_FALSE(fx->Owner().ActiveSelf());
        opened->Close(true);
        EXPECT_TRUE(fx->Owner().ActiveSelf());
        EXPECT_TRUE(fx->IsPlaying());
        Frames(2);
    }
}

TEST_F(DailyQuestPopupUITest, ANewDayLoadsFirstAndMovesTheItemsLater)
{
    Quests({{"n1", 0}, {"n2", 0}, {"n3", 0}, {"p1", 0}, {"p2", 0}, {"p3", 0}}, Today - 1);
    Open();
    EXPECT_EQ(Of(popup->Datayard(), "IsLoading"), Nimbra::NimbraValue::Storage(true));
    EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_TRUE(popup->PlaceOrder(false).empty()) << "drawn only after the reply";
    // Delivers the reply, dated Today by default, which ends the loading and lets the groups be
    // drawn.
    RunUntilIdle();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Of(popup->Datayard(), "IsLoading"), Nimbra::NimbraValue::Storage(false));
    ASSERT_EQ(popup->PlaceOrder(false), (std::vector<std::string>{"n1", "n2", "n3"}));
    // The items sit in their grid until 0.75 s after the drawing, then move over 0.5 s.
    Host::SceneObject& item = Item("n3")->Owner();
    const Host::Vector3 start = item.GetTransform().Position();
    Frames(10);  // 0.5 s
    // Compared exactly, as nothing may have moved after 0.5 s of the 0.75 s wait. The end position
    // below gets a tolerance because the item arrives there by a movement, over after 1.25 s.
    EXPECT_EQ(item.GetTransform().Position().x, start.x);
    EXPECT_EQ(item.GetTransform().Position().y, start.y);
    Frames(30);  // 2 s in all
    const Host::Vector3 anchor = popup->Anchor("n3")->GetTransform().Position();
    EXPECT_NEAR(item.GetTransform().Position().x, anchor.x, 1e-3);
    EXPECT_NEAR(item.GetTransform().Position().y, anchor.y, 1e-3);

    // Midnight with the pop-up open: asked within two seconds, the input blocked again.
    replyDate = Today + 1;
    // The advances add up to 43199, 43200 and 43201 s, each followed by a second of frames, so the
    // pop-up passes the change of day in small steps.
    Advance(12 * 3600 - 1);
    Frames(20);
    Advance(1);
    Frames(20);
    Advance(1);
    Frames(20);
    // Read while the request is still in flight; RunUntilIdle then delivers the answer, which has
    // to lift the block.
    EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
    RunUntilIdle();
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
}

// The wait starts anew with each request. After the first one, 30 and 55 s bring nothing and 61 s
// brings the second; from there 30 s bring nothing and 61 s bring the third.
TEST_F(DailyQuestPopupUITest, AStaleDateIsAskedForAgainAfterSixtySecondsWithoutBlocking)
{
    Quests({{"n1", 0}, {"n2", 0}, {"n3", 0}, {"p1", 0}, {"p2", 0}, {"p3", 0}}, Today - 1);
    replyDate = Today - 1;  // the server keeps answering with yesterday's quests
    Open();
    RunUntilIdle();
    EXPECT_EQ(updates, 1);
    struct Step
    {
        int32_t seconds;  // moved forward, then
        int32_t updates;  // the requests sent in all
        bool blocked;     // whether a request in flight blocks input
    };
    for (const Step& step : {Step{30, 1, false}, Step{25, 1, false}, Step{6, 2, false}, Step{30, 2, false},
                             Step{31, 3, false}}) {
        SCOPED_TRACE(step.seconds);
        Seconds(step.seconds);
        // Has to come before RunUntilIdle, while a retry may still be unanswered: unlike the
        // loading of a new day, a retry leaves the input free.
        EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
        RunUntilIdle();
        EXPECT_EQ(updates, step.updates);
    }
}

}  // namespace
}  // namespace TorkaTest
