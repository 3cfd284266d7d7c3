// The card step of the crate opening show and its card layer: the reveal order and the skin's place, the
// copy count-up of ordinary and late-counted crates with its length, the next-step rule by rarity, the
// draft pick, the card lights, and a show without a folder or with an unknown card.
#include "UI/CrateAnswers.h"
#include "UI/LobbyShellFixture.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Host/Camera.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardBoxEnvironment.h"
#include "Scripts/UI/Reward/RewardBox_UnitUI.h"
#include "Scripts/UI/Reward/RewardDraftBoxUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Env = Torka::RewardBoxEnvironment;
using Nimbra::NimbraValue;
using Torka::CardRarity;
using Torka::RewardBox_UnitUI;

// Gold paid for each copy beyond the limit: a surplus of 3 copies gives 15.
constexpr int32_t kOverToGold = 5;
// The most copies a card at its maximum level can hold. It is also the number shown as needed
// there, as no further level row exists.
constexpr int32_t kGetLimit = 20;

// The entries go in as listed, and the reveal test relies on that order being kept for cards of
// equal rarity. The key fits the arena and grade rows that SetUp adds.
std::shared_ptr<Torka::RewardBoxTakeResult> Crate(uint32_t id,
                                                  std::vector<std::pair<std::string, int32_t>> cards)
{
    auto result = std::make_shared<Torka::RewardBoxTakeResult>();
    result->UniqueId = id;
    result->Faction = Torka::Faction::US;
    result->Key = "arena_1_normal";
    for (const auto& [key, count] : cards)
        result->Cards[key] = count;
    return result;
}

// Runs the card layer in two ways: Start and TapThrough play the whole show, while Reveal opens
// the layer alone and drives its routines directly. Both leave "card ..." lines in the static call
// record, which most tests compare, so a test with several cases has to reset that record or allow
// for the earlier lines.
class RewardBox_UnitUITest : public LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        time = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2026, 8, 15, 9, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(time);
        // The lobby component serves as host for the routines that Reveal starts.
        host = &OpenLobbyFunc();
        SetCmdrCategories({{"US_Cmdr", Torka::Faction::US}});
        account = std::make_shared<Torka::Account>();
        // Own writes into this faction entry without creating it, so it has to exist before a test
        // calls Own.
        account->Factions[Torka::Faction::US] = std::make_shared<Torka::AccountFaction>();
        Torka::SetAccount(account);
        Torka::LobbyFunc::FindNotifyRoot()->Init();
        auto& data = *Torka::GetGameData();
        // Here id and clip differ, so the tests look for the clip name in the recorded sounds.
        // Only common and rare get an appearance sound row.
        for (const auto& [id, clip] : {std::pair{"amountGaugeUp", "UI_AmountGaugeUp"},
                                       std::pair{"boxAppearCommon", "UI_BoxAppear_Common"},
                                       std::pair{"boxAppearRare", "UI_BoxAppear_Rare"}}) {
            auto sound = std::make_shared<Torka::UISoundData>();
            sound->id = id;
            sound->sound = clip;
            data.UISoundData[sound->id] = sound;
        }
        auto row = std::make_shared<Torka::RewardBoxData>();
        row->arena = Torka::ArenaType::arena_1;
        row->grade = "normal";
        data.RewardBoxList[row->KeySelect()] = row;
        auto grade = std::make_shared<Torka::BoxGradeData>();
        grade->grade = "normal";
        grade->boxAsset = "normal";
        data.BoxGradeData[grade->grade] = grade;
        // US_A and US_B share a rarity and form the draft pair. US_Common1 and US_Common2 show how
        // cards of equal rarity are ordered.
        for (const auto& [id, rarity] :
             {std::pair{"US_Common1", CardRarity::common}, std::pair{"US_Common2", CardRarity::common},
              std::pair{"US_Rare", CardRarity::rare}, std::pair{"US_Elite", CardRarity::elite},
              std::pair{"US_Epic", CardRarity::epic}, std::pair{"US_A", CardRarity::rare},
              std::pair{"US_B", CardRarity::rare}}) {
            auto card = std::make_shared<Torka::CardData>();
            card->id = id;
            card->rarity = rarity;
            card->image = std::string(id) + "_Image";
            data.BattleDatasheet->CardData[id] = card;
        }
        // Levels 1..3 for each rarity: 4 copies to level 2, 10 to level 3, the maximum.
        for (CardRarity rarity :
             {CardRarity::common, CardRarity::rare, CardRarity::elite, CardRarity::epic}) {
            const std::string name = OstrelLib::LEnum<CardRarity>::ToString(rarity);
            // A row is keyed by the level it leads to: a level 1 card reads common_2 and needs 4,
            // a level 2 card reads common_3 and needs 10. Level 3 finds no next row and so counts
            // as the maximum.
            for (const auto& [level, need] : {std::pair{2, 4}, std::pair{3, 10}}) {
                auto levelRow = std::make_shared<Torka::CardLevelData>();
                levelRow->rarityLevel = name + "_" + std::to_string(level);
                levelRow->needCard = need;
                data.CardLevelData[levelRow->rarityLevel] = levelRow;
            }
            auto max = std::make_shared<Torka::CardMaxLevelData>();
            max->rarity = rarity;
            max->getLimit = kGetLimit;
            max->overToGold = kOverToGold;
            data.CardMaxLevelData[rarity] = max;
        }
    }
    // The show is cleared before the base fixture takes the world down, because its layers and
    // objects live there. It may be null, as some tests call only Reveal.
    void TearDown() override
    {
        if (env != nullptr)
            env->Clear();
        env.reset();
        Host::TouchInput::Reset();
        Env::ResetSkip();
        LobbyShellFixture::TearDown();
        OstrelLib::LDateTime::SetTimeSource(nullptr);
    }
    void Step(int count = 1, float dt = 0.05f)
    {
        for (int i = 0; i < count; ++i) {
            time->Advance(
                static_cast<int64_t>(static_cast<double>(dt) * OstrelLib::DateTime::TicksPerSecond));
            Frames(1, dt);
        }
    }
    // Sets what the account holds after the crate was paid out, for an ordinary crate, or before
    // it, for a late one. Level 0 with count 0 puts the card back to nothing held.
    void Own(const std::string& cardId, int32_t level, int32_t count)
    {
        account->Factions[Torka::Faction::US]->SetCardInvenInfo(cardId, Torka::CardInvenInfo(level, count));
    }
    // Replaces the show of an earlier call. The reference stays valid until env is reset or Start
    // runs again.
    Env& Start(std::shared_ptr<Torka::RewardBoxTakeResult> result)
    {
        env = std::make_unique<Env>();
        env->Init(std::move(result), false);
        return *env;
    }
    // Reads the static call record, so it stays true after the result screen opened until
    // LobbyShell::Reset.
    bool ResultOpened() const { return !Recorded("RewardBoxResultUI.Init: ").empty(); }
    // A player tapping through the show until the result screen opens; `each` runs every frame and says
    // whether to tap in it.
    void TapThrough(const std::function<bool()>& each = {})
    {
        // The limit is 600 frames, 30 s of show time. The tap comes before the step, so the frame
        // that follows already sees it.
        for (int i = 0; i < 600 && !ResultOpened(); ++i) {
            if (!each || each())
                Env::OnSkipButton();
            Step();
        }
        ASSERT_TRUE(ResultOpened());
    }
    static std::vector<std::string> Recorded(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& c : Torka::LobbyShell::Calls())
            if (c.starts_with(prefix))
                out.push_back(c);
        return out;
    }
    // The recorded lines of the card step: each card's count and the skin ("skin").
    static std::vector<std::string> CardLines()
    {
        std::vector<std::string> out;
        for (const std::string& c : Torka::LobbyShell::Calls()) {
            if (c.starts_with("card "))
                out.push_back(c);
            else if (c.starts_with("skin "))
                out.emplace_back("skin");
        }
        return out;
    }
    // The card layer opened alone, its entry refreshed and counted to the end.
    RewardBox_UnitUI& Reveal(std::shared_ptr<Torka::RewardBoxTakeResult> result, const std::string& key,
                             int* frames = nullptr)
    {
        auto* layer = manager->AddLayer<RewardBox_UnitUI>(Env::GoodsUIDepth, RewardBox_UnitUI::TemplateName);
        EXPECT_NE(layer, nullptr);
        layer->Init(nullptr, result);
        // These crates are counted late: their copies are not yet in the owned count, so the layer
        // counts up from that number instead of up to it.
        const bool late = result->IsDraft || result->IsChoice || result->Reopen;
        bool refreshed = false;
        OstrelLib::Engine::LRoutine refresh;
        // Marking wraps the layer's routine and sets the flag when it is done. The flag and the
        // routine object are locals, so both have to outlive the stepping below.
        refresh.Start(host, Marking(layer->Refresh(key, result->Cards.at(key), true, nullptr), &refreshed));
        // An epic card first plays its announcement.
        for (int n = 0; n < 100 && !refreshed; ++n)
            Step();
        EXPECT_TRUE(refreshed);
        // The count runs inside a frame, as in the show.
        Step();
        bool counted = false;
        OstrelLib::Engine::LRoutine count;
        count.Start(host, Marking(layer->PlayValueCalc(late), &counted));
        int n = 0;
        // Each pass is one frame, so n ends as the length of the count in frames, which the timing
        // test reads through the pointer.
        for (; n < 100 && !counted; ++n)
            Step();
        if (frames != nullptr)
            *frames = n;
        EXPECT_TRUE(counted);
        return *layer;
    }
    // Returns the stored variant, so an expected value must match in type too: AddCardCount is
    // text such as "x3", NeedCard a number.
    static NimbraValue::Storage Key(const RewardBox_UnitUI& layer, const char* key)
    {
        return layer.Datayard()->Get(key).Value();
    }

    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
    Host::Component* host = nullptr;
    std::shared_ptr<Torka::Account> account;
    std::unique_ptr<Env> env;
};

TEST_F(RewardBox_UnitUITest, CardsRevealInRisingRarityAndTheSkinComesBeforeTheFirstEpicOrAfterTheLast)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, int32_t>> cards;
        int32_t skinId;
        std::vector<std::string> lines;
        // One back paper for each item of the crate, the skin included: one rare and a skin make
        // 2.
        std::size_t papers;
        // While the skin shows, the card layer: 0 gone, 1 hidden, -1 no skin.
        int cardLayerDuringSkin;
    };
    const Case cases[] = {
        {"epic, common, rare, common: the commons in the server's order",
         {{"US_Epic", 1}, {"US_Common2", 2}, {"US_Rare", 1}, {"US_Common1", 3}},
         0,
         {"card US_Common2 x2 0 -> 2", "card US_Common1 x3 0 -> 3", "card US_Rare x1 0 -> 1",
          "card US_Epic x1 0 -> 1"},
         4,
         -1},
        {"one rare and a skin: the skin after the card layer closes",
         {{"US_Rare", 1}},
         1,
         {"card US_Rare x1 0 -> 1", "skin"},
         2,
         0},
        {"a common, an epic and a skin: the skin just before the epic",
         {{"US_Epic", 1}, {"US_Common1", 2}},
         1,
         {"card US_Common1 x2 0 -> 2", "skin", "card US_Epic x1 0 -> 1"},
         3,
         1},
    };
    // Gives each crate its own id, so no two cases share one.
    uint32_t id = 10;
    for (const Case& c : cases) {
        // Without this the result screen recorded by the previous case would end TapThrough at
        // once.
        Torka::LobbyShell::Reset();
        auto crate = Crate(++id, c.cards);
        crate->SkinId = c.skinId;
        // The crate's copies are on the account already.
        for (const auto& [key, count] : c.cards)
            Own(key, 1, count);
        Env& show = Start(crate);
        std::size_t papers = 0;
        NimbraValue::Storage epicCounter;
        int cardLayerDuringSkin = -1;
        // Taps start with the first card, so its next-step wait is not ended by earlier taps and the
        // papers are all there.
        TapThrough([&] {
            RewardBox_UnitUI* layer = show.UnitUI();
            // Read once, on the first frame with a card layer. From then on the value above 0 also
            // lets the taps begin.
            if (layer != nullptr && papers == 0)
                papers = show.BackPaperObjs().size();
            // Overwritten in every frame that shows the epic, so the last published value is the
            // one compared.
            if (layer != nullptr && layer->CardId() == "US_Epic")
                epicCounter = Key(*layer, "RemainGoodsCount");
            // Adds a value the cases never expect: 2 for a card layer still active under the skin,
            // which fails the comparison.
            if (show.SkinUI() != nullptr)
                cardLayerDuringSkin = layer == nullptr ? 0 : layer->IsActive() ? 2 : 1;
            return papers > 0 || !Recorded("skin ").empty();
        });
        EXPECT_EQ(cardLayerDuringSkin, c.cardLayerDuringSkin) << c.name;
        EXPECT_EQ(CardLines(), c.lines) << c.name;
        EXPECT_EQ(papers, c.papers) << c.name;
        std::vector<std::string> keys;
        for (const auto& [key, count] : show.TakeResult()->Cards)
            keys.push_back(key);
        std::vector<std::string> revealed;
        // Cuts the card id out of the line: the text after "card " up to the next space, so "card
        // US_Rare x1 0 -> 1" gives US_Rare.
        for (const std::string& line : Recorded("card "))
            revealed.push_back(line.substr(5, line.find(' ', 5) - 5));
        EXPECT_EQ(keys, revealed) << c.name << ": the result lists the reveal order";
        // Only the last case has both a skin and two cards, which makes three items with the epic
        // as the third.
        if (c.skinId > 0 && c.cards.size() == 2) {
            EXPECT_EQ(epicCounter, NimbraValue::Storage(3)) << "the skin counts as a revealed item";
        }
        env->Clear();
        env.reset();
        // The cases share one account and some of the cards, so the copies are taken back for the
        // next case.
        for (const auto& [key, count] : c.cards)
            Own(key, 0, 0);
    }
}

TEST_F(RewardBox_UnitUITest, CopiesCountFromWhatTheAccountHeldUpToWhatItHoldsAndLateCratesFromTheOwnedCount)
{
    struct Case
    {
        const char* name;
        bool reopen;
        bool choice;
        int32_t level;
        int32_t owned;
        int32_t added;
        // Shows how many copies did not reach the account: 10 gold at 5 each means 2 of the 3 were
        // surplus, so only one was added and the count runs from 19 to 20.
        int32_t overGold;  // from the server, for an ordinary crate
        std::string line;
        int32_t need;
        bool maxLevel;
        bool upgradable;
        int32_t shownOverGold;
    };
    // An ordinary crate starts at owned minus added, 10 - 3 = 7. A late crate ends at owned plus
    // added, 10 + 3 = 13, held to the limit at the maximum level: 18 + 5 = 23 stops at 20 and
    // turns 3 copies into 15 gold. Upgradable follows the final count, 13 against 10 or 3 against
    // 4.
    const Case cases[] = {
        {"an ordinary crate's 3 copies now owned 10 times", false, false, 2, 10, 3, 0,
         "card US_Rare x3 7 -> 10", 10, false, true, 0},
        {"a re-opened crate counts from the owned count", true, false, 2, 10, 3, 0,
         "card US_Rare x3 10 -> 13", 10, false, true, 0},
        {"a choice crate too", false, true, 1, 2, 1, 0, "card US_Rare x1 2 -> 3", 4, false, false, 0},
        {"copies beyond the maximum turned into gold by the server", false, false, 3, 20, 3, 2 * kOverToGold,
         "card US_Rare x3 19 -> 20", kGetLimit, true, false, 2 * kOverToGold},
        {"a late crate past the maximum turns its surplus into gold", true, false, 3, 18, 5, 0,
         "card US_Rare x5 18 -> 20", kGetLimit, true, false, 3 * kOverToGold},
    };
    ASSERT_TRUE(UseProjectStrings());
    uint32_t id = 20;
    for (const Case& c : cases) {
        // Clears the lines of the case before, as the comparison expects exactly one card line.
        Torka::LobbyShell::Reset();
        Own("US_Rare", c.level, c.owned);
        auto crate = Crate(++id, {{"US_Rare", c.added}});
        crate->Reopen = c.reopen;
        crate->IsChoice = c.choice;
        // The entry is added only when the server paid gold, so the late crate has to work out its
        // own surplus.
        if (c.overGold > 0)
            crate->OverGolds["US_Rare"] = c.overGold;
        RewardBox_UnitUI& layer = Reveal(crate, "US_Rare");
        EXPECT_EQ(Recorded("card "), std::vector<std::string>{c.line}) << c.name;
        EXPECT_EQ(Key(layer, "NeedCard"), NimbraValue::Storage(c.need)) << c.name;
        EXPECT_EQ(Key(layer, "IsMaxLevel"), NimbraValue::Storage(c.maxLevel)) << c.name;
        EXPECT_EQ(Key(layer, "Upgradable"), NimbraValue::Storage(c.upgradable))
            << c.name << ": a card at its maximum level is never upgradable";
        EXPECT_EQ(Key(layer, "OverGold"), NimbraValue::Storage(c.shownOverGold)) << c.name;
        EXPECT_EQ(Key(layer, "Level"), NimbraValue::Storage(c.level)) << c.name;
        EXPECT_EQ(Key(layer, "Image"), NimbraValue::Storage(std::string("US_Rare_Image"))) << c.name;
        EXPECT_EQ(Key(layer, "Grade"), NimbraValue::Storage(std::string("rare"))) << c.name;
        EXPECT_EQ(Key(layer, "AddCardCount"), NimbraValue::Storage("x" + std::to_string(c.added))) << c.name;
        // The layer is closed and given a frame so that the next Reveal adds a fresh one.
        layer.Close(true);
        Step();
    }
}

TEST_F(RewardBox_UnitUITest, ACountOf200CopiesTakesAtMostOneAndAHalfSecondsAndOneCopyOneFrame)
{
    Own("US_Common1", 1, 1);
    int frames = 0;
    Reveal(Crate(30, {{"US_Common1", 1}}), "US_Common1", &frames).Close(true);
    // The shortest count: a single copy, from 0 to 1, is done in one frame.
    EXPECT_EQ(frames, 1);
    Step();
    // At one copy a frame, 200 copies would take 10 s. The cap of 1.5 s allows 30 frames of 0.05
    // s, and the test accepts one more or less. An ordinary crate without server gold is not cut
    // at the limit of 20, so the line runs up to 200.
    Own("US_Common1", 3, 200);
    Reveal(Crate(31, {{"US_Common1", 200}}), "US_Common1", &frames).Close(true);
    EXPECT_GE(frames, 29) << "a frame a copy, up to 1.5 s";
    EXPECT_LE(frames, 31);
    EXPECT_EQ(Recorded("card ").back(), "card US_Common1 x200 0 -> 200");
}

TEST_F(RewardBox_UnitUITest, AHeldTouchAdvancesCardsBelowEpicButAnEpicWaitsForASkipPress)
{
    Own("US_Common1", 1, 1);
    Own("US_Epic", 1, 1);
    Start(Crate(40, {{"US_Epic", 1}, {"US_Common1", 1}}));
    // The finger stays down for the rest of the test, and TearDown resets it. No skip press is
    // sent until the epic has been shown to wait.
    Host::TouchInput::Press(600, 20);
    for (int i = 0; i < 200 && Recorded("card US_Epic").empty(); ++i)
        Step();
    ASSERT_EQ(Recorded("card ").size(), 2U) << "the common advanced by itself";
    // Two more seconds with the finger held, enough for a card below epic to move on, must leave
    // the epic in place.
    Step(40);
    EXPECT_FALSE(ResultOpened()) << "the epic waits for a press";
    EXPECT_EQ(Recorded("close RewardBox_UnitUI").size(), 0U);
    Env::OnSkipButton();
    for (int i = 0; i < 60 && !ResultOpened(); ++i)
        Step();
    EXPECT_TRUE(ResultOpened());
}

TEST_F(RewardBox_UnitUITest, PickingTheSecondCardOfADraftPairStoresTrueShowsItAndHoldsTheCameraMeanwhile)
{
    Own("US_B", 1, 5);
    // A draft entry joins both card ids with a bar, and its count of 2 goes to whichever card is
    // picked.
    auto crate = Crate(50, {{"US_A|US_B", 2}});
    crate->IsDraft = true;
    Host::Camera* camera = manager->UICamera();
    ASSERT_NE(camera, nullptr);
    // Remembered before the show starts, so the last check compares with the camera's own depth
    // and not a fixed number.
    const float depth = camera->Depth;
    Env& show = Start(crate);
    float depthDuringPick = depth;
    bool picked = false;
    TapThrough([&] {
        // The draft layer may still be there in later frames, so the flag makes sure the pick is
        // sent only once. Taps go on all the while, and the pick is still the one stored.
        if (auto* draft = manager->GetLayer<Torka::RewardDraftBoxUI>(); draft != nullptr && !picked) {
            depthDuringPick = camera->Depth;
            draft->OnSelectCard("US_B");
            picked = true;
        }
        return true;
    });
    ASSERT_TRUE(picked);
    EXPECT_FLOAT_EQ(depthDuringPick, 20);
    EXPECT_FLOAT_EQ(camera->Depth, depth) << "the camera's depth is back";
    ASSERT_NE(show.SelectDraftCards(), nullptr);
    // The value tells which half of the pair was taken: true stands for the second card, US_B.
    EXPECT_EQ(*show.SelectDraftCards(), (std::map<std::string, bool>{{"US_A|US_B", true}}));
    // A draft is counted late, so the 5 owned copies are the start and 5 + 2 = 7 the end.
    EXPECT_EQ(Recorded("card "), std::vector<std::string>{"card US_B x2 5 -> 7"})
        << "the picked card, counted from the owned number up";
}

TEST_F(RewardBox_UnitUITest, EliteAndEpicCardsLightUpAndEveryCardOfAnEpicCrateGetsTheCrateLight)
{
    struct Case
    {
        const char* name;
        std::string cardId;
        std::string key;
        bool foreseen;
        // The start of the light's name, or empty when the card gets none. Only the beginning is
        // compared, which leaves room for a suffix on the created object.
        std::string cardFx;
        bool epicCrateFx;
    };
    // The card light depends on the card's rarity and on whether the crate foresaw it: a foreseen
    // epic shows the fixed elite light instead of its own. The crate light depends on the crate's
    // key alone, so even a common card gets it.
    const Case cases[] = {
        {"a common card", "US_Common1", "arena_1_normal", false, "", false},
        {"an elite card", "US_Elite", "arena_1_normal", false, "FX_CardLight_Elite", false},
        {"an epic card", "US_Epic", "arena_1_normal", false, "FX_CardLight_Epic", false},
        {"a foreseen epic card", "US_Epic", "arena_1_normal", true, "FX_CardLight_Elite_Fixed", false},
        {"a common card of an epic crate", "US_Common1", "arena_1_epic", false, "", true},
    };
    uint32_t id = 60;
    for (const Case& c : cases) {
        Own(c.cardId, 1, 1);
        auto crate = Crate(++id, {{c.cardId, 1}});
        crate->Key = c.key;
        if (c.foreseen)
            crate->ForeseenCards = {c.cardId};
        RewardBox_UnitUI& layer = Reveal(crate, c.cardId);
        Host::SceneObject* cardFx = layer.CardFxObj();
        if (c.cardFx.empty()) {
            EXPECT_EQ(cardFx, nullptr) << c.name;
        } else {
            EXPECT_TRUE(cardFx != nullptr && cardFx->Name().starts_with(c.cardFx)) << c.name;
        }
        EXPECT_EQ(layer.EpicBoxFxObj() != nullptr, c.epicCrateFx) << c.name;
        // Release has to give up both lights while the layer is still open, so the pointers are
        // checked before Close.
        layer.Release();
        EXPECT_EQ(layer.CardFxObj(), nullptr) << c.name;
        EXPECT_EQ(layer.EpicBoxFxObj(), nullptr) << c.name;
        layer.Close(true);
        Step();
    }
}

TEST_F(RewardBox_UnitUITest, WithoutAFolderNoCardShowsAndTheResultStillListsThemInRevealOrder)
{
    // Init has already created the environment object, but no frame has run yet. Destroying the
    // anchor now means the card step finds no folder when it gets there.
    Env& show = Start(Crate(70, {{"US_Epic", 1}, {"US_Common1", 1}}));
    Host::SceneObject* anchor =
        Nimbra::NimbraTagFindExt::FindNimbraTag(*show.EnvironmentObj(), "FolderAnchor");
    ASSERT_NE(anchor, nullptr);
    world->GetScene().Destroy(*anchor);
    TapThrough();
    EXPECT_TRUE(CardLines().empty());
    std::vector<std::string> keys;
    for (const auto& [key, count] : show.TakeResult()->Cards)
        keys.push_back(key);
    // The crate lists the epic first, so this order shows that the sorting by rarity happens even
    // when no card is revealed.
    EXPECT_EQ(keys, (std::vector<std::string>{"US_Common1", "US_Epic"}));
}

TEST_F(RewardBox_UnitUITest, AnEntryWithoutCardDataCountsNothingAndPlaysNoSound)
{
    Own("US_Rare", 2, 9);
    Start(Crate(80, {{"US_Rare", 3}, {"Unknown", 2}}));
    // Holds the number of sounds recorded when the unknown entry's line appeared, and stays empty
    // until then. The difference keeps "not reached yet" apart from "reached with no sounds".
    std::optional<std::size_t> soundsBefore;
    TapThrough([&] {
        // Taps start once the unknown entry shows, so it waits for them.
        if (Recorded("card ").size() == 1 && !soundsBefore)
            soundsBefore = sounds.size();
        return soundsBefore.has_value();
    });
    // The crate lists US_Rare first, yet the unknown entry is revealed before it. The rare then
    // counts as usual, 9 - 3 = 6 up to 9.
    EXPECT_EQ(Recorded("card "),
              (std::vector<std::string>{"card Unknown x2 no card data", "card US_Rare x3 6 -> 9"}))
        << "the unknown entry sorts as common";
    ASSERT_TRUE(soundsBefore.has_value());
    // Only the sounds up to the snapshot are searched, because US_Rare plays its own afterwards.
    const std::vector<std::string> unknownSounds(sounds.begin(),
                                                 sounds.begin() + static_cast<std::ptrdiff_t>(*soundsBefore));
    EXPECT_EQ(std::count(unknownSounds.begin(), unknownSounds.end(), "UI_AmountGaugeUp"), 0);
    EXPECT_EQ(std::count(unknownSounds.begin(), unknownSounds.end(), "UI_BoxAppear_Common"), 0);
    // Proves that appearance sounds are recorded in this setup, so the zero counts above carry
    // meaning.
    EXPECT_GT(std::count(sounds.begin(), sounds.end(), "UI_BoxAppear_Rare"), 0);
}

}  // namespace
}  // namespace TorkaTest
