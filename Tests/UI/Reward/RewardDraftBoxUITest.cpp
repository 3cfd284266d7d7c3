// The layers beside the crate opening: the draft pick's card values and its one pick, the epic
// announcement's faction and clip, the faction choice's keys and choice, and the crate-probability
// pop-up's web link, which opens only a sound https address on the configured host.
#include "System/FakeLobbyUI.h"
#include "UI/LobbyShellFixture.h"

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/ClipPlayer.h"
#include "Host/PlatformSdk.h"
#include "Host/SceneObject.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"
#include "Scripts/UI/Reward/CratesProbabilityInfoUI.h"
#include "Scripts/UI/Reward/RewardDraftBoxUI.h"
#include "Scripts/UI/Reward/RewardEpicBoxUI.h"
#include "Scripts/UI/Reward/RewardSelectFactionUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Nimbra::NimbraValue;
using Torka::CardRarity;
using Torka::Faction;

// Gold paid for each copy that goes beyond a card's full maximum: 2 surplus copies give 50, 7 give
// 175.
constexpr int32_t kDraftOverToGold = 25;
// Handed to AddLayer and read back as the panel's Depth, so its exact value carries no rule of its
// own.
constexpr int32_t kDraftDepth = 103;

// Every case starts from the same small card tables and an account with two factions. The layers
// work out what they publish from these, so a changed number here moves the expected values in the
// tests below.
class RewardDraftBoxUITest : public LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        // Texts such as "Extra gold +50" and "Crate probabilities" are compared literally, so the
        // strings must load first. A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(UseProjectStrings());
        SetCmdrCategories({});
        auto& data = *Torka::GetGameData();
        // GE_Tiger has card data but is not in the account's inventory; the epic announcement
        // takes its card from here. Each image name is built from the id, which lets a test tell
        // whose image is shown.
        for (const auto& [id, rarity] :
             {std::pair{"US_Rifleman", CardRarity::common}, std::pair{"US_Pershing", CardRarity::epic},
              std::pair{"GE_Tiger", CardRarity::epic}}) {
            auto card = std::make_shared<Torka::CardData>();
            card->id = id;
            card->rarity = rarity;
            card->image = std::string(id) + "_Image";
            card->cardType = Torka::CardType::infantry;
            data.BattleDatasheet->CardData[id] = card;
        }
        // Common: levels 2 and 3 above level 1, limit 5 (10 copies from level 1 to the full maximum);
        // epic: nothing above level 2, limit 4.
        data.CardLevelData.clear();
        // The key joins the rarity and the level to be reached, and the number is the copies that
        // step costs. A missing row for the next level means the card is already at its maximum
        // level.
        for (const auto& [key, need] :
             {std::pair{"common_2", 2}, std::pair{"common_3", 3}, std::pair{"epic_2", 2}}) {
            auto row = std::make_shared<Torka::CardLevelData>();
            row->rarityLevel = key;
            row->needCard = need;
            data.CardLevelData[key] = row;
        }
        data.CardMaxLevelData.clear();
        // The limit counts copies still accepted once the last level is reached. For a common card
        // at level 1 the sum is 2 + 3 + 5 = 10; for an epic card at level 2 it is just 4.
        for (const auto& [rarity, limit] :
             {std::pair{CardRarity::common, 5}, std::pair{CardRarity::epic, 4}}) {
            auto row = std::make_shared<Torka::CardMaxLevelData>();
            row->rarity = rarity;
            row->getLimit = limit;
            row->overToGold = kDraftOverToGold;
            data.CardMaxLevelData[rarity] = row;
        }

        auto account = std::make_shared<Torka::Account>();
        // The account knows these two factions and no others. The faction choice test relies on
        // this: SU and GO have no entry here and must get no key there.
        for (const auto& [faction, arena] : {std::pair{Faction::US, Torka::ArenaType::arena_3},
                                             std::pair{Faction::GE, Torka::ArenaType::arena_0}}) {
            auto factionData = std::make_shared<Torka::AccountFaction>();
            factionData->Faction = faction;
            factionData->ArenaNum = arena;
            account->Factions[faction] = factionData;
        }
        // The first number is the level and the second the copies held: US_Rifleman is at level 1
        // with 4, US_Pershing at level 2 with 3.
        account->Factions[Faction::US]->SetCardInvenInfo("US_Rifleman", Torka::CardInvenInfo(1, 4));
        account->Factions[Faction::US]->SetCardInvenInfo("US_Pershing", Torka::CardInvenInfo(2, 3));
        // The account must be in place before a layer opens, because Init computes counts, ratios
        // and surplus gold from it.
        Torka::SetAccount(account);

        // The id and the sound share one name, and the epic announcement test expects exactly that
        // name in the recorded sounds.
        auto sound = std::make_shared<Torka::UISoundData>();
        sound->id = sound->sound = "boxAppearEpicDelay";
        data.UISoundData[sound->id] = sound;
    }

    // Draft ids are separated by '|' and pick-up ids by ','. The manager holds the layer, so the
    // returned reference is good until the layer has closed and left the manager; the pick test
    // stops using it before that.
    Torka::RewardDraftBoxUI& OpenDraft(const std::string& draftCards, int32_t addCount,
                                       const std::string& pickUpCardIds = {})
    {
        auto* layer = manager->AddLayer<Torka::RewardDraftBoxUI>(kDraftDepth, {});
        // The callback appends to the fixture's list, so a second report of the same pick would
        // show up as a second entry.
        layer->Init(nullptr, Faction::US, draftCards, addCount, pickUpCardIds,
                    [this](const std::string& id) { picked.push_back(id); });
        return *layer;
    }
    // Because Get also answers from parent nodes, a value read here may be inherited. Use Holds to
    // prove that a key is absent.
    static NimbraValue::Storage Key(const Nimbra::NimbraDatayard* node, const std::string& key)
    {
        return node->Get(key).Value();
    }
    // Whether the node itself holds the key (Get also answers from the nodes above it).
    static bool Holds(const Nimbra::NimbraDatayard* node, const std::string& key)
    {
        // A node that has no data of its own holds nothing, so the null check gives false instead
        // of failing.
        return node->Data() != nullptr && node->Data()->GetItems().contains(key);
    }
    // Runs a published action the way a tap in the template would. If the action is missing, the
    // ASSERT leaves this helper alone and the calling test carries on.
    static void Call(const Nimbra::NimbraDatayard* node, const std::string& key,
                     std::vector<NimbraValue> args = {})
    {
        const NimbraValue action = node->Get(key);
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        action.AsCallable()->Invoke(args);
    }
    // The draft card's mode clips playing now, by mode (the template plays one clip per mode).
    std::vector<int32_t> PlayingModes(const Torka::RewardDraftBoxUI& layer, int32_t index) const
    {
        std::vector<int32_t> modes;
        const Host::SceneObject* card = layer.Owner().Find("Card_" + std::to_string(index));
        const auto* player = card != nullptr ? card->GetComponent<Host::ClipPlayer>() : nullptr;
        // Mode 0 plays before a pick, 1 on the picked card and 2 on the other one. A missing card
        // or player yields an empty list, which then fails the caller's comparison. Returning a
        // list also exposes two modes playing at once.
        for (int32_t mode = 0; player != nullptr && mode < 3; ++mode)
            if (player->IsPlaying("RewardDraftBox_Card_" + std::to_string(mode)))
                modes.push_back(mode);
        return modes;
    }

    // Shared by every draft a test opens, so a test that loops over cases must clear it each
    // round.
    std::vector<std::string> picked;
};

TEST_F(RewardDraftBoxUITest, EachDraftCardShowsItsCountsAgainstTheNextLevelOrTheLimitAndItsOverGold)
{
    // US_Rifleman: level 1 of 3 with 4 held and 8 given, 10 copies to the full maximum: 2 over.
    // US_Pershing: at its maximum level (no epic_3 row), 3 held of the limit 4: 7 over.
    const Torka::RewardDraftBoxUI& layer = OpenDraft("US_Rifleman|US_Pershing", 8, " US_Pershing, ,GE_Tiger");
    // The pick-up list given above has a leading space, a blank entry and a card outside the
    // draft. US_Pershing must still be matched, and the blank entry must not mark US_Rifleman.
    const Nimbra::NimbraDatayard* node = layer.Datayard();
    EXPECT_EQ(layer.Panel()->Depth, kDraftDepth);
    struct Row
    {
        std::string key;
        NimbraValue::Storage value;
    };
    // CardCount is what the account holds now, without the 8 given copies. US_Rifleman's ratio is
    // 4 / 2, capped at 1.0, and 4 + 8 - 10 leaves 2 surplus copies. US_Pershing's ratio is 3 / 4 =
    // 0.75, measured against the limit since no next level exists, and 3 + 8 - 4 leaves 7.
    const std::vector<Row> rows = {
        {"CardId_0", std::string("US_Rifleman")},
        {"Image_0", std::string("US_Rifleman_Image")},
        {"Grade_0", std::string("common")},
        {"CardCount_0", 4},
        {"IsMaxLevel_0", false},
        {"NeedCardCount_0", 2},
        {"CardCountRatio_0", 1.0f},
        {"Upgradable_0", true},
        {"OverGold_0", 2 * kDraftOverToGold},
        {"OverGoldStr_0", std::string("Extra gold +50")},
        {"IsPickUpCard_0", false},
        {"CardId_1", std::string("US_Pershing")},
        {"Grade_1", std::string("epic")},
        {"CardCount_1", 3},
        {"IsMaxLevel_1", true},
        {"Upgradable_1", false},
        {"NeedCardCount_1", 4},
        {"CardCountRatio_1", 0.75f},
        {"OverGold_1", 7 * kDraftOverToGold},
        {"IsPickUpCard_1", true},
        {"AddCount", std::string("x8")},
        {"UnitName_1", NimbraValue::Storage(Torka::String()->UnitName("US_Pershing"))},
    };
    // EXPECT with the key as its message lets one run list every wrong value instead of stopping
    // at the first.
    for (const Row& row : rows)
        EXPECT_EQ(Key(node, row.key), row.value) << row.key;
    // Both sides go through NimbraValue, so the test does not depend on how an enum is stored.
    EXPECT_EQ(Key(node, "Faction"), NimbraValue(Faction::US).Value());
    Frames(1);
    EXPECT_EQ(PlayingModes(layer, 0), std::vector<int32_t>{0});
    EXPECT_EQ(PlayingModes(layer, 1), std::vector<int32_t>{0});
}

TEST_F(RewardDraftBoxUITest, NoCopiesBeyondTheMaximumGiveNoOverGoldAndAnIdWithoutCardDataShowsOnlyItsName)
{
    // US_Pershing holds 3 and gets 1, which lands exactly on the limit of 4: the boundary where
    // nothing is surplus yet.
    const Torka::RewardDraftBoxUI& layer = OpenDraft("US_Pershing|US_Unknown", 1);
    const Nimbra::NimbraDatayard* node = layer.Datayard();
    EXPECT_EQ(Key(node, "OverGold_0"), NimbraValue::Storage(0));
    // With no surplus the number is published as 0, but its text is left out altogether, not set
    // to "+0".
    EXPECT_FALSE(Holds(node, "OverGoldStr_0"));
    EXPECT_EQ(Key(node, "IsPickUpCard_0"), NimbraValue::Storage(false));
    EXPECT_EQ(Key(node, "CardId_1"), NimbraValue::Storage(std::string("US_Unknown")));
    EXPECT_TRUE(Holds(node, "UnitName_1"));
    // These keys need card data, so they must be absent from the node itself; a default value
    // would wrongly pass for a real one.
    for (const char* key : {"Image_1", "CardCount_1", "IsMaxLevel_1", "OverGold_1", "IsPickUpCard_1"})
        EXPECT_FALSE(Holds(node, key)) << key;
}

TEST_F(RewardDraftBoxUITest, APickRaisesThePickedAndTheOtherCardsModesReportsTheIdOnceAndCloses)
{
    struct Case
    {
        const char* id;
        int32_t pickedIndex;
    };
    // Picking the second card and then the first shows that the modes follow the pick, not the
    // position.
    for (const Case& c : {Case{"US_Pershing", 1}, Case{"US_Rifleman", 0}}) {
        picked.clear();
        Torka::RewardDraftBoxUI& layer = OpenDraft("US_Rifleman|US_Pershing", 3);
        Frames(1);
        Call(layer.Datayard(), "OnSelectCard", {NimbraValue(std::string(c.id))});
        // A second tap must change nothing. In the first round it names the other card, in the
        // second round the same card again.
        Call(layer.Datayard(), "OnSelectCard", {NimbraValue(std::string("US_Rifleman"))});
        // A short step lets the clips start while the 0.25 s delay has hardly begun.
        Frames(1, 0.01f);
        EXPECT_EQ(PlayingModes(layer, c.pickedIndex), std::vector<int32_t>{1}) << c.id;
        // With two cards, 1 - index is the one that was not picked.
        EXPECT_EQ(PlayingModes(layer, 1 - c.pickedIndex), std::vector<int32_t>{2}) << c.id;
        EXPECT_TRUE(layer.Selected());
        // The time since the pick is now 0.21 s, still under the delay. The two steps after it
        // bring it to 0.31 s, past the delay.
        Frames(1, 0.2f);
        EXPECT_TRUE(picked.empty()) << "the pick is reported 0.25 s later";
        Frames(2, 0.05f);
        EXPECT_EQ(picked, std::vector<std::string>{c.id});
        // Closing starts together with the report, but the layer stays with the manager until its
        // closing has run, which the ten frames allow for.
        EXPECT_TRUE(layer.IsClosing());
        Frames(10);
        EXPECT_EQ(manager->GetLayer<Torka::RewardDraftBoxUI>(), nullptr);
    }
}

TEST_F(RewardDraftBoxUITest, AnIdNotAmongTheDraftCardsRaisesPositionMinusOneAndZeroAndIsStillReported)
{
    Torka::RewardDraftBoxUI& layer = OpenDraft("US_Rifleman|US_Pershing", 3);
    // No card of the template answers position -1: a watch of its own does.
    std::vector<std::string> minusOne;
    // The function is set on the layer's own node so that the watch's action expression can find
    // it by name. It writes to a local list, which must outlive the events.
    layer.Datayard()->Set("NoteMode",
                          NimbraValue::Function([&minusOne](std::string v) { minusOne.push_back(v); }));
    auto& handler =
        world->GetScene().CreateObject("Watch", &layer.Owner()).AddComponent<Nimbra::NimbraEventHandler>();
    handler.EventName = "DraftCardAniMode_-1";
    handler.ActionExpr = "{NoteMode:\"\"{Arg0}}";
    // The watch was made by hand and not by the template, so it has to be linked to the layer's
    // node for the event to reach it.
    Nimbra::NimbraDatayard::Link(handler.Owner(), layer.Datayard());
    Frames(1);

    // US_Sherman is neither in the draft nor in the card tables. The call goes straight to the
    // method, with no card to tap for it.
    layer.OnSelectCard("US_Sherman");
    Frames(1, 0.01f);
    EXPECT_EQ(minusOne, std::vector<std::string>{"1"});
    EXPECT_EQ(PlayingModes(layer, 0), std::vector<int32_t>{2});
    // Six steps of 0.05 s add 0.3 s, enough to pass the report delay.
    Frames(6, 0.05f);
    EXPECT_EQ(picked, std::vector<std::string>{"US_Sherman"});
}

TEST_F(RewardDraftBoxUITest, TheBackKeyLeavesNeitherTheDraftPickNorTheEpicAnnouncement)
{
    Torka::RewardDraftBoxUI& draft = OpenDraft("US_Rifleman|US_Pershing", 3);
    // This layer is never given its Init, so the back key must also be harmless before the
    // announcement has begun.
    auto* epic = manager->AddLayer<Torka::RewardEpicBoxUI>(kDraftDepth, {});
    draft.OnBackButton();
    epic->OnBackButton();
    // Ten frames are enough for a picked draft to close and leave the manager, so a close started
    // by the back key would show by now.
    Frames(10);
    EXPECT_FALSE(draft.IsClosing());
    EXPECT_FALSE(epic->IsClosing());
    EXPECT_TRUE(picked.empty());
}

TEST_F(RewardDraftBoxUITest, TheEpicAnnouncementShowsThePrefixFactionPlaysItsClipAndClosesAfterIt)
{
    FakeLobbyUI lobby;
    lobby.SetCurrentFaction(Faction::US);
    // The pointer is built on an empty owner and therefore never deletes the lobby, which lives on
    // the stack. It must be taken back before this test returns.
    Torka::SetLobby(std::shared_ptr<Torka::ILobbyUI>(std::shared_ptr<void>{}, &lobby));
    struct Case
    {
        const char* id;
        bool isDraft;
        Faction faction;
        const char* clip;
        float length;
    };
    // The lobby stays on US, so GE_Tiger proves that the id's prefix wins, and XX_Tiger that an
    // unknown prefix falls back to the lobby's faction. The draft flag changes the clip and its
    // length, not the faction.
    for (const Case& c : {Case{"GE_Tiger", false, Faction::GE, "RewardEpicBox_GetHero", 1.5f},
                          Case{"GE_Tiger", true, Faction::GE, "RewardEpicBox_Draft", 1.0f},
                          Case{"XX_Tiger", false, Faction::US, "RewardEpicBox_GetHero", 1.5f}}) {
        sounds.clear();
        // The card is copied so that a new id does not alter the shared table. The copy keeps its
        // image, which is why XX_Tiger is still expected to show GE_Tiger_Image.
        auto card = std::make_shared<Torka::CardData>(
            *Torka::GetGameData()->BattleDatasheet->CardData.at("GE_Tiger"));
        card->id = c.id;
        auto* layer = manager->AddLayer<Torka::RewardEpicBoxUI>(kDraftDepth, {});
        bool ended = false;
        OstrelLib::Engine::LRoutine routine;
        // The lambda captures nothing and gets all it needs as parameters, which are copied into
        // the coroutine. Captures would die with the temporary lambda while the coroutine is still
        // suspended.
        routine.Start(manager,
                      [](Torka::RewardEpicBoxUI* epic, std::shared_ptr<const Torka::CardData> data,
                         bool isDraft, bool* done) -> Host::Routine {
                          co_yield epic->Init(nullptr, std::move(data), isDraft);
                          *done = true;
                      }(layer, card, c.isDraft, &ended));
        // No frame has run yet, so Init must publish its values, sound and clip before its first
        // wait.
        EXPECT_EQ(layer->Datayard()->Get("Faction").Value(), NimbraValue(c.faction).Value()) << c.id;
        EXPECT_EQ(layer->Datayard()->Get("Image").Value(),
                  NimbraValue::Storage(std::string("GE_Tiger_Image")));
        EXPECT_EQ(layer->Datayard()->Get("Grade").Value(), NimbraValue::Storage(std::string("epic")));
        EXPECT_EQ(sounds, std::vector<std::string>{"boxAppearEpicDelay"});
        const auto* player = layer->Owner().GetComponent<Host::ClipPlayer>();
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(player->IsPlaying(c.clip)) << c.clip;
        // Frames are taken as 0.05 s, and the added 0.5 rounds off float error: 1.5 s gives 30 and
        // 1.0 s gives 20. The checks fall two frames before the end and one after it, for example
        // at 1.4 s and 1.55 s.
        const int32_t frames = static_cast<int32_t>(c.length / 0.05f + 0.5f);
        Frames(frames - 2);
        EXPECT_FALSE(ended) << c.clip;
        EXPECT_NE(manager->GetLayer<Torka::RewardEpicBoxUI>(), nullptr);
        Frames(3);
        EXPECT_TRUE(ended) << c.clip;
        EXPECT_EQ(manager->GetLayer<Torka::RewardEpicBoxUI>(), nullptr);
    }
    // Drops the pointer to the local lobby before that object goes out of scope.
    Torka::SetLobby(nullptr);
}

TEST_F(RewardDraftBoxUITest, TheFactionChoiceMarksOnlyTheAccountsFactionsAndGivesTheChoiceAfterClosing)
{
    auto* layer = manager->AddLayer<Torka::RewardSelectFactionUI>();
    std::vector<Faction> chosen;
    layer->Init(nullptr, [&chosen, layer](Faction f) {
        // The choice must arrive when the layer is already closing, so that whatever the receiver
        // opens next does not meet an active choice layer.
        EXPECT_TRUE(layer->IsClosing());
        chosen.push_back(f);
    });
    const Nimbra::NimbraDatayard* node = layer->Datayard();
    EXPECT_EQ(Key(node, "NoFaction_US"), NimbraValue::Storage(true));
    EXPECT_EQ(Key(node, "NoFaction_GE"), NimbraValue::Storage(false));
    EXPECT_FALSE(Holds(node, "NoFaction_SU"));
    EXPECT_FALSE(Holds(node, "NoFaction_GO"));
    // SU has no account entry and no NoFaction key, yet it can be chosen. The result is read
    // without running a frame, so the callback must come within the click.
    Call(node, "Click_Faction_SU");
    EXPECT_EQ(chosen, std::vector<Faction>{Faction::SU});

    // No frame has passed since the first choice, so the second layer is checked through its own
    // pointer and not looked up by type.
    auto* other = manager->AddLayer<Torka::RewardSelectFactionUI>();
    other->Init(nullptr, [&chosen](Faction f) { chosen.push_back(f); });
    Call(other->Datayard(), "PurchasePopupClose");
    EXPECT_TRUE(other->IsClosing());
    EXPECT_EQ(chosen.size(), 1u) << "closing chooses nothing";
}

TEST_F(RewardDraftBoxUITest, TheCratePageAddressIsHttpsOnAPlainHostWithACheckedLanguageCode)
{
    struct Case
    {
        const char* host;
        const char* language;
        std::optional<std::string> url;
    };
    // The refused hosts carry a path and query, a port, a user part, a leading hyphen or an empty
    // label. The refused codes are lower case, a path, nine letters long or empty. An underscore
    // is accepted, as in ZH_TW.
    const std::vector<Case> cases = {
        {"www.example.com", "ENG", "https://www.example.com/crates-info/ENG.html"},
        {"example.com", "ZH_TW", "https://example.com/crates-info/ZH_TW.html"},
        {"", "ENG", std::nullopt},
        {"evil.example/x?", "ENG", std::nullopt},
        {"example.com:8080", "ENG", std::nullopt},
        {"user@example.com", "ENG", std::nullopt},
        {"-bad.example.com", "ENG", std::nullopt},
        {"example..com", "ENG", std::nullopt},
        {"www.example.com", "eng", std::nullopt},
        {"www.example.com", "../ENG", std::nullopt},
        {"www.example.com", "ABCDEFGHI", std::nullopt},
        {"www.example.com", "", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Torka::CratesProbabilityInfoUI::CratesInfoUrl(c.host, c.language, &error), c.url)
            << c.host << " " << c.language;
        // The error text and the address exclude each other: a refusal must give a reason, and an
        // accepted address must leave the text empty.
        EXPECT_EQ(error.empty(), c.url.has_value()) << c.host << " " << c.language;
    }
}

TEST_F(RewardDraftBoxUITest, TheLinkOpensThePageOfTheConfiguredHostOnlyAndClosesThePopup)
{
    // The settings are shared by the whole process, so a copy is kept and put back at the end for
    // the tests that follow.
    const Torka::ClientSettings saved = Torka::ClientSettings::Current();
    // With no host configured the link still closes the pop-up but opens no page; with one it does
    // both.
    for (const char* host : {"", "www.example.com"}) {
        Torka::ClientSettings settings = saved;
        settings.WebSiteHost = host;
        Torka::ClientSettings::SetCurrent(settings);
        // Clears the recorded platform calls, so the exact comparison below sees this round's
        // alone.
        Host::PlatformSdk::Reset();
        auto* layer = manager->AddLayer<Torka::CratesProbabilityInfoUI>();
        layer->Init(nullptr);
        const Nimbra::NimbraDatayard* node = layer->Datayard();
        EXPECT_EQ(Key(node, "TitleLabel"), NimbraValue::Storage(std::string("Crate probabilities")));
        EXPECT_TRUE(Holds(node, "DescriptionLabel"));
        Call(node, "OnClickLink");
        EXPECT_TRUE(layer->IsClosing());
        // The code comes from the loaded strings, so the expected address holds in whatever
        // language the tests run.
        const std::string lang = Torka::String()->LangCode();
        const std::vector<std::string> expected =
            std::string(host).empty()
                ? std::vector<std::string>{}
                : std::vector<std::string>{"Application.OpenURL: https://www.example.com/crates-info/" +
                                           lang + ".html"};
        EXPECT_EQ(Host::PlatformSdk::Calls(), expected) << host;
        // Lets the closing pop-up go before the next round adds another of the same type.
        Frames(10);
    }
    Torka::ClientSettings::SetCurrent(saved);
}

}  // namespace
}  // namespace TorkaTest
