// The card upgrade show opened from the unit detail: the back key before the answer, an error, the skip
// before the gauge, the level-up rows counted up to the new level, the faction level-up queued behind the
// experience particles, and the mirror card's cost.
#include "UI/Deck/DeckCardFixture.h"

#include "Battle/ProjectFiles.h"

#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/System/TorkaUtil.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"
#include "Scripts/UI/DetailInfo/StatView.h"
#include "Scripts/UI/DetailInfo/UpgradeUI.h"
#include "Scripts/UI/DetailInfo/Upgrade_FactionUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/PointMotion.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Storage = Nimbra::NimbraValue::Storage;
using Torka::DetailInfoUnitUI;
using Torka::DetailInfoUnitUIAccess;
using Torka::DetailInfoUnitUIParam;
using Torka::UpgradeUI;

// The tests go through the same steps: Confirm opens the detail and sends the upgrade,
// RunUntilIdle lets the served answer arrive, and PlayOut steps frames until the rows are counted
// up. What the server answers is decided by the fields refuse, factionLevelUp and cardId, which
// the handler reads when it serves the request, so they have to be set before the answer is
// fetched.
class UpgradeUITest : public DeckCardFixture
{
protected:
    void SetUp() override
    {
        DeckCardFixture::SetUp();
        // The project's texts, for the notices.
        const auto file = Torka::Test::kDataDir / "Strings" / "strings.csv";
        // The table is saved first and Init follows. An ASSERT that fails here leaves SetUp early;
        // googletest then skips the test body but still runs TearDown.
        ASSERT_TRUE(Torka::TorkaUtil::Save(
            Torka::TorkaUtil::StringTableFile,
            Torka::StringTableDepot::FromCsv(Torka::Test::ReadText(file), file.string())));
        Torka::String()->Init();
        auto& data = *Torka::GetGameData();
        // Hit points 100 a level; the level-up row and a plain one.
        for (const char* id : {"US_Rifle", "US_Decoy"}) {
            // hp is filled from level 1 up, so level 3 stands for 300 and level 4 for 400: the
            // upgrade from 3 shows +100.
            auto unit = std::make_shared<Torka::UnitData>();
            unit->id = id;
            for (int level = 1; level <= 15; ++level)
                unit->hp.push_back(100 * level);
            data.BattleDatasheet->UnitData[id] = unit;
        }
        data.UnitInfoXml = R"(<UnitInfo>
            <Card id="US_Rifle"><StatPanel>
              <CommonStat statName="Hp" value="{$UnitData.US_Rifle.hp}" levelType="CardLevel" levelUpStat="true"/>
              <CommonStat statName="Sight" value="7"/>
            </StatPanel></Card>
            <Card id="US_Decoy"><StatPanel>
              <CommonStat statName="Hp" value="{$UnitData.US_Decoy.hp}" levelType="CardLevel" levelUpStat="true"/>
            </StatPanel></Card></UnitInfo>)";
        // The parsed document is cached, so it is dropped once the XML has changed, and again in
        // TearDown so that this XML does not reach later tests.
        Torka::UnitInfoDocument::ResetCache();
        // The key names the level the card reaches: an upgrade of a common card from 3 to 4 is
        // worth 40 experience.
        data.CardLevelData["common_4"]->getExp = 40;
        for (const char* sound : {"cardUpgrade", "upgradeStatUp", "factionLevelUp"}) {
            auto row = std::make_shared<Torka::UISoundData>();
            row->id = sound;
            row->sound = sound;
            data.UISoundData[sound] = row;
        }
        accountListener = Torka::AccountEvents::Subscribe([] {
            // The manager is looked up at each update, and the update is dropped when there is
            // none.
            if (OstrelLib::Engine::LUILayerManager* m = Torka::UIManager())
                m->FireAccountUpdated();
        });
        // The answer: the card one level up, the faction level raised when the test says so.
        server->SetHandler("Upgrade", [this](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
            // The flag is read per request, so one test can have an upgrade answered and a later
            // one refused without setting the handler again.
            if (refuse)
                return TorkaServer::ErrorCodeReply(400, 5);
            Torka::S_UpgradeCard answer;
            // The answer is built on copies. The faction is held by shared pointer, so copying the
            // account alone would leave both accounts with one faction object, and the level
            // written below would show in the live account before the answer arrives.
            answer.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
            auto us = std::make_shared<Torka::AccountFaction>(*answer.Account->Factions[Torka::Faction::US]);
            const Torka::CardInvenInfo before = us->GetCardInvenInfo(cardId, {});
            // Only the level moves; the card count goes back as it was. The entry is written to
            // the US faction for a shared card such as UK_Tank as well.
            us->SetCardInvenInfo(cardId, Torka::CardInvenInfo(before.Level + 1, before.CardCount));
            if (factionLevelUp)
                us->FactionLevel.Level += 1;
            answer.Account->Factions[Torka::Faction::US] = us;
            answer.FactionLevelChanged = factionLevelUp;
            return TorkaServer::RecordReply(answer);
        });
        OpenLobby();
        Torka::GetAccount()->TotalGold = 10000;
        Own("US_Rifle", 3, 10);
        Own("US_Decoy", 8, 20);
    }
    void TearDown() override
    {
        // The listener goes first, so that an account update during the base fixture's TearDown
        // does not call it.
        Torka::AccountEvents::Unsubscribe(accountListener);
        Torka::UnitInfoDocument::ResetCache();
        DeckCardFixture::TearDown();
    }

    // The card's unit detail with its upgrade confirmed: the show it opened, its request in flight.
    UpgradeUI* Confirm(const std::string& id, int32_t level)
    {
        cardId = id;
        DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::DeckUnavailable, id, level);
        detail = DetailInfoUnitUI::Open(param.InitDeckUnavailable(false));
        EXPECT_NE(detail.Get(), nullptr);
        // ASSERT macros return without a value and cannot be used in this function, so a missing
        // detail is reported by EXPECT and passed on as null; callers assert on the result.
        if (detail.Get() == nullptr)
            return nullptr;
        // The records are emptied after the detail has opened, so that the sounds and calls
        // checked later stem from the upgrade and not from opening the detail.
        Torka::LobbyShell::Reset();
        sounds.clear();
        detail.Get()->ExecuteUpgradeCard(false);
        // The show is looked up without a frame in between: it has to be open as soon as the
        // upgrade is confirmed, ahead of the answer.
        UpgradeUI* show = manager->GetLayer<UpgradeUI>();
        EXPECT_NE(show, nullptr);
        return show;
    }
    static Storage Key(const UpgradeUI& show, const char* key) { return show.Datayard()->Get(key).Value(); }
    static std::vector<Storage> Values(const UpgradeUI& show)
    {
        std::vector<Storage> values;
        for (const Torka::StatView* view : show.StatViews())
            values.push_back(view->Owner().GetComponent<Nimbra::NimbraDatayard>()->Get("StatValue").Value());
        return values;
    }
    // Frames of 0.05 s until the count-up is done, at most 5 s.
    void PlayOut(const Host::Ref<UpgradeUI>& show)
    {
        // The reference is read again every frame because the show may close meanwhile. The loop
        // also ends quietly at the limit, so reaching its end does not prove that the count-up
        // finished; tests that depend on it check CalcDone.
        for (int i = 0; i < 100 && show.Get() != nullptr && !show.Get()->CalcDone(); ++i)
            Frames(1);
    }
    bool SoundPlayed(const std::string& sound) const
    {
        return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
    }

    Torka::AccountEvents::Token accountListener = 0;
    std::string cardId;
    bool refuse = false;
    bool factionLevelUp = false;
    Host::Ref<DetailInfoUnitUI> detail;
};

TEST_F(UpgradeUITest, BackBeforeTheAnswerIsIgnoredAndAnErrorClosesTheShowAtOnce)
{
    for (const bool error : {false, true}) {
        SCOPED_TRACE(error ? "refused" : "answered");
        refuse = error;
        Host::Ref<UpgradeUI> show = Confirm("US_Rifle", 3);
        ASSERT_NE(show.Get(), nullptr);
        EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked()) << "input waits for the answer";
        show.Get()->OnBackButton();
        EXPECT_FALSE(show.Get()->IsClosing()) << "back before the answer does nothing";
        RunUntilIdle();
        EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
        ASSERT_TRUE(Sent("upgrade"));
        EXPECT_EQ(RecordedPrefix("ShowGenericError"), error);
        if (error) {
            EXPECT_TRUE(show.Get() == nullptr || show.Get()->IsClosing()) << "gone at once";
            EXPECT_NE(detail.Get(), nullptr) << "the detail stays on a refusal";
            // The show object may live on for some frames while closing, but the manager must
            // already have stopped listing it.
            EXPECT_EQ(manager->GetLayer<UpgradeUI>(), nullptr);
            // A refused upgrade leaves the detail open, so the test closes it; otherwise the check
            // below that the lobby is active would be made with the detail still up.
            if (DetailInfoUnitUI* d = detail.Get())
                d->Close(true);
        } else {
            Frames(1);
            EXPECT_EQ(detail.Get(), nullptr) << "the detail closes on success";
            ASSERT_NE(show.Get(), nullptr);
            PlayOut(show);
            EXPECT_FALSE(lobby->Owner().ActiveSelf()) << "the full-screen show hides the lobby";
            show.Get()->OnBackButton();
            EXPECT_TRUE(show.Get() == nullptr || show.Get()->IsClosing());
        }
        Frames(10);
        // The detail that opened the show is gone after a success: the show gives the lobby back.
        EXPECT_TRUE(lobby->Owner().ActiveSelf()) << "the lobby is shown again";
    }
}

TEST_F(UpgradeUITest, TheLevelUpRowsCountUpToTheNewLevelWithOrWithoutASkipBeforeTheGauge)
{
    struct Case
    {
        const char* name;
        bool skip;
        int32_t glows;
    };
    for (const Case c : {Case{"played through", false, 2}, Case{"skipped at once", true, 0}}) {
        SCOPED_TRACE(c.name);
        Host::Ref<UpgradeUI> show = Confirm("US_Rifle", 3);
        ASSERT_NE(show.Get(), nullptr);
        // Pressed while the request is still in flight, before the answer has given the show its
        // new level.
        if (c.skip)
            show.Get()->OnSkipButton();
        RunUntilIdle();
        if (!c.skip) {
            // Answered during the animation: the row waits with its gain shown, the show being open.
            ASSERT_FALSE(show.Get()->CalcDone());
            EXPECT_EQ(Values(*show.Get()),
                      std::vector<Storage>{Storage(std::string("300 [c][126FB0]+100[-][/c]"))});
        }
        PlayOut(show);
        ASSERT_NE(show.Get(), nullptr);
        EXPECT_TRUE(show.Get()->CalcDone());
        EXPECT_EQ(Key(*show.Get(), "ShowStat"), Storage(true));
        // Level 4 needs 4 cards; the gauge ends empty.
        EXPECT_EQ(Key(*show.Get(), "Level"), Storage(4));
        EXPECT_EQ(Key(*show.Get(), "CardCountGauge"), Storage(0.0f));
        EXPECT_EQ(Key(*show.Get(), "CardCount"), Storage(std::string("0 / 4")));
        EXPECT_EQ(show.Get()->CardEffectCount(), c.glows);
        // Only the level-up row, from level 3's 300 by the gain of 100; "StatCount" counts the block.
        EXPECT_EQ(Values(*show.Get()), std::vector<Storage>{Storage(std::string("[c][126FB0]400[-][/c]"))});
        EXPECT_EQ(Key(*show.Get(), "StatCount"), Storage(2));
        EXPECT_EQ(Key(*show.Get(), "HasWeapon"), Storage(false));
        EXPECT_TRUE(SoundPlayed("cardUpgrade"));
        EXPECT_TRUE(SoundPlayed("upgradeStatUp")) << "the count-up plays after a skip too";
        // The card was upgraded from the level shown.
        EXPECT_EQ(Us().GetCardInvenInfo("US_Rifle", {}).Level, 4);
        show.Get()->OnBackButton();
        Frames(10);
        EXPECT_EQ(show.Get(), nullptr);
        // The upgrade left the card at level 4 in the account, so it is put back to 3 for the next
        // case, which starts from the same level.
        Own("US_Rifle", 3, 10);
    }
}

TEST_F(UpgradeUITest, AFactionLevelUpFliesTheExperienceFirstThenOpensTheLevelUpShowWithInputBlockedBetween)
{
    factionLevelUp = true;
    Torka::LobbyMotion* motion = Torka::GetLobbyMotion();
    ASSERT_NE(motion, nullptr);
    Host::Ref<UpgradeUI> show = Confirm("US_Rifle", 3);
    ASSERT_NE(show.Get(), nullptr);
    RunUntilIdle();
    PlayOut(show);
    ASSERT_NE(show.Get(), nullptr);
    EXPECT_TRUE(show.Get()->FactionLevelUp());
    show.Get()->OnBackButton();
    EXPECT_TRUE(motion->GetPointMotion().HavePlayingMotions()) << "the level's 40 experience flies";
    EXPECT_EQ(manager->GetLayer<Torka::Upgrade_FactionUI>(), nullptr);
    int frames = 0;
    // 200 frames of 0.02 s give the flight 4 s. The block is checked in every frame of the wait,
    // since a single open frame would let the player press something between the two shows.
    while (manager->GetLayer<Torka::Upgrade_FactionUI>() == nullptr && frames < 200) {
        EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked()) << "frame " << frames;
        Frames(1, 0.02f);
        ++frames;
    }
    Torka::Upgrade_FactionUI* levelUp = manager->GetLayer<Torka::Upgrade_FactionUI>();
    ASSERT_NE(levelUp, nullptr) << "opened once the particles landed";
    EXPECT_FALSE(motion->GetPointMotion().HavePlayingMotions());
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    // The served answer raised the faction level by one, from 3 to 4.
    EXPECT_EQ(levelUp->FactionLevel(), 4);
    EXPECT_TRUE(Recorded("ShowNotify: Faction level up! [fail]"));
    EXPECT_TRUE(motion->Running());
    levelUp->OnBackButton();
    Frames(10);
    EXPECT_FALSE(motion->Running()) << "closing ends the lobby action";
}

TEST_F(UpgradeUITest, LeavingFliesTheLevelsExperienceOrASharedCardsGemRewardWhenItHasOne)
{
    struct Case
    {
        const char* name;
        const char* card;
        int32_t level;
        bool rewardRow;
        bool exp;
        bool gems;
    };
    // The shared card shows at its rarity's start level 5: the reward row is level 6's.
    const Case cases[] = {
        {"an own card", "US_Rifle", 3, true, true, false},
        {"a shared card with a reward row", "UK_Tank", 5, true, false, true},
        {"a shared card without one", "UK_Tank", 5, false, false, false},
    };
    Torka::LobbyMotion* motion = Torka::GetLobbyMotion();
    ASSERT_NE(motion, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& rewards = Torka::GetGameData()->SharedFactionLevelUpReward;
        rewards.clear();
        auto row = std::make_shared<Torka::SharedFactionLevelUpReward>();
        // The table is not left empty in the third case: it gets a row for level 7, which shows
        // that the level has to match and not merely that a row exists. An upgrade from 5 reaches
        // 6.
        row->level = c.rewardRow ? 6 : 7;
        row->eliteCardGem = 15;
        rewards.push_back(row);
        Own(c.card, c.level, 10);
        Host::Ref<UpgradeUI> show = Confirm(c.card, c.level);
        ASSERT_NE(show.Get(), nullptr);
        RunUntilIdle();
        PlayOut(show);
        ASSERT_NE(show.Get(), nullptr);
        show.Get()->OnBackButton();
        Torka::PointMotion& points = motion->GetPointMotion();
        // The two handlers are asked separately, because HavePlayingMotions alone would not tell
        // experience from gems.
        EXPECT_EQ(points.GetHandler(Torka::PointMotionType::Exp)->HavePlayingInst(), c.exp);
        EXPECT_EQ(points.GetHandler(Torka::PointMotionType::Gem)->HavePlayingInst(), c.gems);
        // The particles are run out so that those of this case are not taken for the next one's.
        for (int i = 0; i < 200 && points.HavePlayingMotions(); ++i)
            Frames(1, 0.02f);
    }
}

TEST_F(UpgradeUITest, AMirrorCardShowsAQuestionMarkForItsCost)
{
    for (const auto& [id, level, cost] : {std::tuple{"US_Rifle", 3, "3"}, std::tuple{"US_Decoy", 8, "?"}}) {
        SCOPED_TRACE(id);
        Host::Ref<UpgradeUI> show = Confirm(id, level);
        ASSERT_NE(show.Get(), nullptr);
        // Cost and id are read before the answer is fetched, so they have to be there from the
        // moment the show opens.
        EXPECT_EQ(Key(*show.Get(), "MpCost"), Storage(std::string(cost)));
        EXPECT_EQ(Key(*show.Get(), "UnitId"), Storage(std::string(id)));
        RunUntilIdle();
        PlayOut(show);
        show.Get()->OnBackButton();
        Frames(10);
    }
}

}  // namespace
}  // namespace TorkaTest
