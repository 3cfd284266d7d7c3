// The notch type from the device's safe area: the whole screen by default (no notch); an inset at y = 0
// or at the far end of the rectangle names the edge. The text checks, card level limits, league-level
// names and the lobby background's alliance pairing.
#include "Scripts/UI/LobbyUtil.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include "Host/Platform.h"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Notch = Torka::LobbyUtil::ENotchType;

TEST(LobbyUtilTest, TheNotchTypeNamesTheInsetEdges)
{
    // The device values are global, so they are reset before the defaults are read and again at
    // the end, after the cases have changed them.
    Host::Device::Reset();
    const Host::ScreenRect whole = Host::Device::SafeArea();
    EXPECT_EQ(whole.x, 0);
    EXPECT_EQ(whole.y, 0);
    EXPECT_EQ(whole.width, 640);
    EXPECT_EQ(whole.height, 360);
    EXPECT_EQ(Torka::LobbyUtil::IsDiffrentFromSafeArea(), Notch::None);

    struct Case
    {
        float y, height;
        Notch notch;
    };
    Host::Device::SetScreenSize(1080, 2340);
    // The top edge is judged by y and the bottom edge by y + height against 2340. So 100 + 2240 =
    // 2340 is Top alone, while 100 + 2160 = 2260 falls short at the far end as well and gives
    // Both.
    const Case cases[] = {
        {0, 2340, Notch::None},
        {100, 2240, Notch::Top},
        {0, 2260, Notch::Bottom},  // ends 80 pixels short of the screen height
        {100, 2160, Notch::Both},
    };
    for (const Case& c : cases) {
        // The x and the width cover the whole screen in each case, so only the vertical insets
        // vary.
        Host::Device::SetSafeArea(Host::ScreenRect{0, c.y, 1080, c.height});
        EXPECT_EQ(Torka::LobbyUtil::IsDiffrentFromSafeArea(), c.notch) << c.y << " + " << c.height;
    }
    Host::Device::Reset();
}

}  // namespace

namespace {

// Game data with the given forbidden words, "common_1" .. "common_13" and "rare_1" .. "rare_11" level
// rows and the commander categories "US_Cmdr", "US_Two" and "GE_Cmdr", put back at the end.
class LobbyUtilDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = Torka::GetGameData();
        auto data = std::make_shared<Torka::TorkaGameData>();
        // "Ugly" is stored with a capital, so the search has to ignore the case of the listed word
        // as well as that of the message.
        data->ForbiddenWords = {"badword", "Ugly"};
        // Levels start at 1 and have no gaps; the keys run "common_1" to "common_13" and "rare_1"
        // to "rare_11". These rows alone set the limits that the level test expects.
        for (const auto& [rarity, count] : {std::pair{"common", 13}, std::pair{"rare", 11}})
            for (int32_t level = 1; level <= count; ++level) {
                const std::string key = std::string(rarity) + "_" + std::to_string(level);
                data->CardLevelData[key] = std::make_shared<Torka::CardLevelData>();
            }
        data->BattleDatasheet = std::make_shared<Torka::BattleDatasheet>();
        // Two categories share the faction US, which lets a test choose one that exists but is not
        // owned and expect the other in its place.
        for (const auto& [id, faction] :
             {std::pair{"US_Cmdr", Torka::Faction::US}, std::pair{"US_Two", Torka::Faction::US},
              std::pair{"GE_Cmdr", Torka::Faction::GE}}) {
            auto category = std::make_shared<Torka::CmdrCategoryData>();
            category->category = id;
            category->faction = faction;
            category->_index = static_cast<int32_t>(data->BattleDatasheet->CmdrCategoryData.size());
            data->BattleDatasheet->CmdrCategoryData[id] = category;
        }
        data->BattleDatasheet->BuildIndices();
        Torka::SetGameData(data);
        // The reset follows the change of data, so that words taken from earlier data are not used
        // with the new one. TearDown keeps the same order for the data it puts back.
        Torka::LobbyUtil::ResetBanWords();
    }
    void TearDown() override
    {
        Torka::SetGameData(mSaved);
        Torka::LobbyUtil::ResetBanWords();
    }

private:
    std::shared_ptr<Torka::TorkaGameData> mSaved;
};

TEST_F(LobbyUtilDataTest, AForbiddenWordIsFoundIgnoringCaseAndBlanksButNotGluedToPunctuation)
{
    struct Case
    {
        const char* msg;
        bool banned;
    };
    // A message is cut at spaces, tabs and line breaks, and a whole piece has to equal a listed
    // word. Thus "one\tbadword\ttwo" is caught, while "badword!" and "badwords" are different
    // pieces and pass.
    const Case cases[] = {
        {"", false},
        {"hello there", false},
        {"BadWord", true},
        {"you are  ugly", true},
        {"one\tbadword\ttwo", true},
        {"first line\nBADWORD", true},
        {"badword!", false},
        {"(ugly)", false},
        {"badwords", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Torka::LobbyUtil::HaveBanWord(c.msg), c.banned) << '"' << c.msg << '"';
}

TEST_F(LobbyUtilDataTest, TheAdjustedLevelStaysWithinTheRaritysLevelRows)
{
    struct Case
    {
        Torka::CardRarity rarity;
        int32_t level, adjusted;
    };
    // The level is held between 1 and the rarity's last row: common 20 becomes 13 and rare 12
    // becomes 11, while 0 and -3 are raised to 1. A level inside the range, such as 7, is
    // unchanged.
    const Case cases[] = {
        {Torka::CardRarity::common, 20, 13}, {Torka::CardRarity::common, 0, 1},
        {Torka::CardRarity::common, 7, 7},   {Torka::CardRarity::rare, 12, 11},
        {Torka::CardRarity::rare, -3, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Torka::LobbyUtil::GetAdjustLevel(c.rarity, c.level), c.adjusted)
            << static_cast<int>(c.rarity) << " level " << c.level;
    EXPECT_EQ(Torka::LobbyUtil::GetMaxLevel(Torka::CardRarity::common), 13);
    EXPECT_EQ(Torka::LobbyUtil::GetAdjustLevel("NoSuchCard", 20), 13) << "an unknown card is common";
}

TEST(LobbyUtilTextTest, TwoSpacesInARowAndTheLeagueLevelsSplitAtZero)
{
    // Only two plain spaces side by side count: two tabs do not, nor do single spaces spread over
    // the text.
    for (const auto& [msg, continuous] : {std::pair{"a  b", true}, std::pair{"a b c", false},
                                          std::pair{"a\t\tb", false}, std::pair{"", false}})
        EXPECT_EQ(Torka::LobbyUtil::CheckContinuousWhiteSpace(msg), continuous) << '"' << msg << '"';
    using Split = std::pair<std::string, std::string>;
    // The number part loses its leading zero: "officer01" is split into "officer" and "1", not
    // "01".
    EXPECT_EQ(Torka::LobbyUtil::SplitLeagueLevel("officer01"), (Split{"officer", "1"}));
    EXPECT_EQ(Torka::LobbyUtil::SplitLeagueLevel("general03"), (Split{"general", "3"}));
}

TEST(LobbyUtilTextTest, TheLobbyBackgroundsAlliancePairing)
{
    using Torka::Alliance;
    using Torka::Faction;
    const std::pair<Faction, Alliance> pairing[] = {{Faction::US, Alliance::AP},
                                                    {Faction::GE, Alliance::AN},
                                                    {Faction::SU, Alliance::AP},
                                                    {Faction::GO, Alliance::AN},
                                                    {Faction::none, Alliance::none}};
    for (const auto& [faction, alliance] : pairing)
        EXPECT_EQ(Torka::LobbyUtil::GetAlliance(faction), alliance) << static_cast<int>(faction);
    // The way back is not the inverse of the pairing above, as two factions share an alliance: SU
    // gives AP, and AP gives US. Only none maps to none in both directions.
    EXPECT_EQ(Torka::LobbyUtil::GetRepresentativeFaction(Alliance::AN), Faction::GE);
    EXPECT_EQ(Torka::LobbyUtil::GetRepresentativeFaction(Alliance::AP), Faction::US);
    EXPECT_EQ(Torka::LobbyUtil::GetRepresentativeFaction(Alliance::none), Faction::none);
}

}  // namespace

namespace {

TEST(LobbyUtilAnchorTest, TheNotchMovesTheTaggedEdgeWidgets)
{
    struct Case
    {
        float y, height;
        float topOffset, bottomOffset;  // "iosX_Top"'s top and "iosX_Bottom"'s bottom anchor offsets after
    };
    // The offsets are fixed amounts and do not follow the size of the inset: the bottom edge ends
    // 80 pixels short in the second case and 40 in the last (20 + 300 = 320 of 360), and both give
    // 50. The top moves by -70, the bottom by 50, so each goes inwards.
    const Case cases[] = {
        {0, 360, 0, 0},
        {0, 280, 0, 50},     // ends 80 pixels short of the screen height: Bottom
        {20, 340, -70, 0},   // Top
        {20, 300, -70, 50},  // Both
    };
    for (const Case& c : cases) {
        // A new world for each case gives widgets with untouched offsets, so one case's shift
        // cannot add to the next.
        Host::World world;
        Host::SceneObject& root = world.GetScene().CreateObject("Screen");
        Host::Panel& panel = root.AddComponent<Host::Panel>();
        // The widgets are children of the panel's object and are recognised by the name in their
        // tag, which the object's own name merely repeats.
        const auto edge = [&root](const char* tag) -> Host::Widget& {
            Host::SceneObject& o = root.GetScene().CreateObject(tag, &root);
            o.AddComponent<Nimbra::NimbraTag>().Name = tag;
            return o.AddComponent<Host::Sprite>();
        };
        Host::Widget& top = edge("iosX_Top");
        Host::Widget& bottom = edge("iosX_Bottom");
        Host::Device::SetScreenSize(640, 360);
        Host::Device::SetSafeArea(Host::ScreenRect{0, c.y, 640, c.height});
        // The screen size and safe area must be set before this call, which works out the notch
        // from them.
        Torka::LobbyUtil::BasicAdjustResolutionAnchor(panel);
        EXPECT_FLOAT_EQ(top.AnchorOffsets.w, c.topOffset) << c.y << " + " << c.height;
        EXPECT_FLOAT_EQ(bottom.AnchorOffsets.y, c.bottomOffset) << c.y << " + " << c.height;
    }
    Host::Device::Reset();
}

TEST(LobbyUtilRibbonTest, NewRibbonsAreTheRemoteBitsNotHeldLocallyInBitOrder)
{
    using Torka::Ribbon;
    EXPECT_EQ(Torka::LobbyUtil::GetNewRibbons(0, 0), std::vector<Ribbon>{});
    // The remote bits 1, 4, 8 and 256 less the local 1 and 8 leave 4 and 256, which are GoldStar
    // and Anniversary1st, lowest bit first.
    EXPECT_EQ(Torka::LobbyUtil::GetNewRibbons(1 | 8, 1 | 4 | 8 | 256),
              (std::vector<Ribbon>{Ribbon::GoldStar, Ribbon::Anniversary1st}));
    EXPECT_EQ(Torka::LobbyUtil::GetNewRibbons(2, 0), std::vector<Ribbon>{}) << "a ribbon lost is not new";
}

TEST_F(LobbyUtilDataTest, AKeptPresetCountsOnlyWhenTheCommanderHasThatDeck)
{
    Torka::Account account;
    auto cmdr = std::make_shared<Torka::CmdrData>(std::make_shared<Torka::DeckData>());
    cmdr->DeckData.push_back(std::make_shared<Torka::DeckData>());  // two decks: presets 0 and 1
    account.GetOrCreateFactionData(Torka::Faction::US).CmdrData["US_Cmdr"] = cmdr;
    auto local = std::make_shared<Torka::LocalData>();
    Torka::SetLocalData(local);
    struct Case
    {
        std::optional<int32_t> kept;
        const char* cmdr;
        int32_t preset;
    };
    // With two decks, 1 is the last valid preset: a kept 2 falls back to 0, as does a commander
    // the account does not own, even with a kept 1.
    const Case cases[] = {
        {std::nullopt, "US_Cmdr", 0},
        {1, "US_Cmdr", 1},
        {2, "US_Cmdr", 0},
        {1, "GE_Other", 0},
    };
    for (const Case& c : cases) {
        // One LocalData object serves all cases, so the preset of the case before has to go;
        // otherwise the case without a kept preset would not be tested.
        local->CategoryPreset.clear();
        if (c.kept)
            local->CategoryPreset[c.cmdr] = *c.kept;
        EXPECT_EQ(Torka::LobbyUtil::GetLastCmdrPreset(account, c.cmdr), c.preset)
            << c.cmdr << " kept " << c.kept.value_or(-1);
    }
    Torka::SetLocalData(nullptr);
}

// An account owning only "US_Cmdr", with two decks.
std::shared_ptr<Torka::Account> OwnerOfOneCommander()
{
    // The constructor takes the deck of preset 0 and the push adds preset 1, so a stored preset of
    // 2 is out of range for this commander.
    auto account = std::make_shared<Torka::Account>();
    auto cmdr = std::make_shared<Torka::CmdrData>(std::make_shared<Torka::DeckData>());
    cmdr->DeckData.push_back(std::make_shared<Torka::DeckData>());
    account->GetOrCreateFactionData(Torka::Faction::US).CmdrData["US_Cmdr"] = cmdr;
    return account;
}

TEST_F(LobbyUtilDataTest, TheDevicesCommanderChoicesAreRepairedAfterLogin)
{
    using Presets = std::vector<std::pair<std::string, int32_t>>;
    struct Case
    {
        const char* current;
        Presets presets;
        const char* currentAfter;
        Presets presetsAfter;
    };
    const Case cases[] = {
        // Owned: kept; presets above 0 of commanders not owned go, preset 0 stays.
        {"US_Cmdr",
         {{"US_Cmdr", 1}, {"US_Two", 1}, {"GE_Cmdr", 0}},
         "US_Cmdr",
         {{"US_Cmdr", 1}, {"GE_Cmdr", 0}}},
        // Not owned: the faction's first; a preset past the commander's decks goes.
        {"US_Two", {{"US_Cmdr", 2}}, "US_Cmdr", {}},
        // No category, or one without a faction: cleared with every preset.
        {"", {{"US_Cmdr", 1}}, "", {}},
        {"Nobody", {{"US_Cmdr", 1}}, "", {}},
    };
    // One account serves all cases, as only the device's local data is rebuilt for each.
    Torka::SetAccount(OwnerOfOneCommander());
    for (const Case& c : cases) {
        auto local = std::make_shared<Torka::LocalData>();
        local->CurrentCategory = c.current;
        for (const auto& [cmdr, preset] : c.presets)
            local->CategoryPreset[cmdr] = preset;
        Torka::SetLocalData(local);
        // The repair works on the object that was just set, so its effect can be read through
        // "local".
        Torka::LobbyUtil::ValidateCmdrLocalData();
        EXPECT_EQ(local->CurrentCategory, c.currentAfter) << c.current;
        // Comparing as vectors makes the order count: the pairs that stay are expected in the
        // order they were inserted, with "US_Cmdr" before "GE_Cmdr".
        const Presets after(local->CategoryPreset.begin(), local->CategoryPreset.end());
        EXPECT_EQ(after, c.presetsAfter) << c.current;
    }
    Torka::SetLocalData(nullptr);
    Torka::SetAccount(nullptr);
}

}  // namespace
