// The faction choice over its template: where the alliance frames go for each choice, the motion's
// sound, music and input block, closing with and without the fade, and the four-button pop-up.
#include "System/FakeLobbyUI.h"
#include "UI/LobbyShellFixture.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Host/Transform.h"
#include "Scripts/BattleRender/BGMSound.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/SelectFactionUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using Torka::Alliance;
using Torka::Faction;
using Torka::SelectFactionUI;

// Opens the screen with a callback that records each faction handed over, so a test can tell
// choosing a faction from passing it on. Most checks read the screen's bound values, the frame
// positions and the recorded sounds.
class SelectFactionUITest : public TorkaTest::LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        auto music = std::make_shared<Torka::BGMSoundData>();
        // One track per faction in the order US, GE, SU, GO. The tests rely on this order: GE,
        // whose value is 1, is expected to play the entry at index 1.
        music->lobby = {"BGM_Lobby_US", "BGM_Lobby_GE", "BGM_Lobby_SU", "BGM_Lobby_GO"};
        music->factionChoiceDefault = "BGM_FactionChoice";
        Torka::GetGameData()->BGMSoundData = music;
        // The music is static state that outlives a test, so it is stopped here and again in
        // TearDown; otherwise a track left from another test could pass a check on Current.
        Torka::BGMSound::Stop();
    }
    void TearDown() override
    {
        Torka::BGMSound::Stop();
        // Drops the lobby that SetLobbyFaction may have installed, before the base fixture is torn
        // down.
        Torka::SetLobby(nullptr);
        LobbyShellFixture::TearDown();
    }
    // The returned reference is to the manager's layer and must not be used once the screen has
    // closed. Tests that go on after a close ask the manager for the layer instead.
    SelectFactionUI& Open(Faction current)
    {
        SelectFactionUI* ui = manager->AddLayer<SelectFactionUI>(700, "SelectFaction");
        ui->Init(Torka::NimbraRoot(), current, [this](Faction f) { handed.push_back(f); });
        return *ui;
    }
    // Returns the raw storage of a bound value, so the expected side of a comparison is also
    // unwrapped with Value().
    static Nimbra::NimbraValue::Storage Value(const SelectFactionUI& ui, const char* key)
    {
        return ui.Owner().GetComponent<Nimbra::NimbraDatayard>()->Get(key).Value();
    }
    // A missing frame gives (-1, -1, -1), which matches none of the expected positions, so the
    // test fails on a comparison and not on a null pointer.
    static Host::Vector3 At(const SelectFactionUI& ui, Alliance alliance)
    {
        const Host::Transform* tm = ui.AllianceTm(alliance);
        return tm != nullptr ? tm->LocalPosition() : Host::Vector3{-1, -1, -1};
    }
    // Searches all sounds recorded so far, so a true result says that the sound was played but not
    // when. For timing, check that it is false first, as the SU choice does.
    bool Played(const std::string& sound) const
    {
        return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
    }
    void ExpectAt(const Host::Vector3& at, float x, float y, const char* what)
    {
        EXPECT_FLOAT_EQ(at.x, x) << what;
        EXPECT_FLOAT_EQ(at.y, y) << what;
    }
    void SetLobbyFaction(Faction faction)
    {
        auto lobby = std::make_shared<TorkaTest::FakeLobbyUI>();
        lobby->SetCurrentFaction(faction);
        Torka::SetLobby(lobby);
    }

    std::vector<Faction> handed;  // what the screen handed to its caller
};

TEST_F(SelectFactionUITest, OpeningWithGELaysOutTheFramesAndPlaysItsChoiceWithoutABlock)
{
    SelectFactionUI& ui = Open(Faction::GE);
    // The chosen alliance stands at x 0, the other 165 to the left and 50 further out: AN is at
    // 390 here and at 340 when it is the chosen one, AP at -285 when chosen and -335 otherwise.
    ExpectAt(At(ui, Alliance::AP), 0, -285, "AP, the chosen alliance");
    ExpectAt(At(ui, Alliance::AN), -165, 390, "AN, the other");
    ASSERT_NE(ui.SwipeFrame(Alliance::AN), nullptr);
    ASSERT_NE(ui.SwipeFrame(Alliance::AN)->ActivePage(), nullptr);
    EXPECT_EQ(ui.SwipeFrame(Alliance::AN)->ActivePage()->Index(), 0);
    // No frame has run since opening, so for a faction already held the sound and music start at
    // once, without the intro that a new choice gets.
    EXPECT_TRUE(Played("factionChoiceGE"));
    EXPECT_EQ(Torka::BGMSound::Current(), "BGM_Lobby_GE");
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_EQ(Value(ui, "CurrentFaction"), Nimbra::NimbraValue(1).Value());
    EXPECT_EQ(Value(ui, "EnableSelect"), Nimbra::NimbraValue(true).Value());
    EXPECT_EQ(Value(ui, "Faction"), Nimbra::NimbraValue("GE").Value());
    EXPECT_EQ(Value(ui, "US_FactionLevel"), Nimbra::NimbraValue(1).Value()) << "no data of the faction";
}

TEST_F(SelectFactionUITest, TheFirstChoiceStartsWithoutAFactionAndBlocksForTheIntroOfItsMotion)
{
    SelectFactionUI& ui = Open(Faction::none);
    EXPECT_EQ(Value(ui, "CurrentFaction"), Nimbra::NimbraValue(-1).Value());
    EXPECT_EQ(Value(ui, "EnableSelect"), Nimbra::NimbraValue(false).Value());
    EXPECT_EQ(Torka::BGMSound::Current(), "BGM_FactionChoice");

    ui.OnClose();  // refused with a notice
    EXPECT_EQ(manager->GetLayer<SelectFactionUI>(), &ui);
    // The single recorded shell call is the notice; the layer staying in place is the refusal.
    EXPECT_EQ(Torka::LobbyShell::Calls().size(), 1u);

    ui.OnSelectFactionButton("XX");  // not a faction: ignored
    EXPECT_EQ(ui.SelectedFaction(), Faction::none);

    ui.OnSelectFactionButton("SU");
    // The block begins within the call, but the sound comes only after the intro. Both are checked
    // before any frame runs and again at 0.35 s.
    EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_FALSE(Played("factionChoiceSU"));
    ExpectAt(At(ui, Alliance::AN), 0, 340, "AN, the chosen alliance");
    ExpectAt(At(ui, Alliance::AP), -165, -335, "AP, the other");
    Frames(7);  // 0.35 s
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_TRUE(Played("factionChoiceSU"));
    EXPECT_EQ(Torka::BGMSound::Current(), "BGM_Lobby_SU");
    // Choosing hands nothing over; that happens only when the screen closes.
    EXPECT_TRUE(handed.empty());
}

TEST_F(SelectFactionUITest, TheLobbysOwnFactionClosesAtOnceWithoutTheFadeOrTheCallback)
{
    OpenLobbyFunc();
    SetLobbyFaction(Faction::GE);
    Open(Faction::GE).OnClose();
    EXPECT_EQ(manager->GetLayer<SelectFactionUI>(), nullptr);
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked()) << "no fade";
    // 2.5 s, well past the 1.05 s by which the fade in the next test has handed over, so a late
    // callback would be seen here.
    Frames(50);
    EXPECT_TRUE(handed.empty());
}

TEST_F(SelectFactionUITest, AnotherFactionIsHandedOverAtTheMiddleOfTheFade)
{
    OpenLobbyFunc();
    SetLobbyFaction(Faction::US);
    Open(Faction::US).OnSelectFactionButton("GO");
    // 0.5 s, long enough for the intro's own block to end, so the block seen after OnClose belongs
    // to the fade.
    Frames(10);
    manager->GetLayer<SelectFactionUI>()->OnClose();
    EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
    // Brackets the handover: nothing at 0.95 s, done at 1.05 s. Comparing the whole list also
    // shows that the callback ran exactly once.
    Frames(19);  // 0.95 s
    EXPECT_TRUE(handed.empty());
    EXPECT_NE(manager->GetLayer<SelectFactionUI>(), nullptr);
    Frames(2);  // 1.05 s
    EXPECT_EQ(handed, std::vector<Faction>{Faction::GO});
    EXPECT_EQ(manager->GetLayer<SelectFactionUI>(), nullptr);
}

TEST_F(SelectFactionUITest, ThePopupClosesOnAnyChoiceAndTheHoldFormIgnoresTheCurrentFaction)
{
    SetLobbyFaction(Faction::GE);
    struct Case
    {
        bool ignoreSame;
        const char* chosen;
        std::optional<Faction> handedOver;
    };
    // The current faction is GE. With ignoreSame, choosing GE hands over nothing and US goes
    // through; without it GE is handed over too. A name that is no faction hands over nothing, yet
    // the pop-up still closes.
    const Case cases[] = {
        {true, "GE", std::nullopt},
        {true, "US", Faction::US},
        {false, "GE", Faction::GE},
        {false, "XX", std::nullopt},
    };
    for (const Case& c : cases) {
        auto* popup = manager->AddLayer<Torka::SelectFactionPopupUI>();
        std::optional<Faction> got;
        // The flag also picks the text key and the last argument, so each row uses one of two
        // complete forms of the pop-up.
        popup->Init(
            Torka::NimbraRoot(), [&got](Faction f) { got = f; }, c.ignoreSame,
            c.ignoreSame ? "Sum_SelectFaction_Popup" : "Sum_SelectFaction_Popup_Friendly", !c.ignoreSame);
        popup->OnSelectFaction(c.chosen);
        // Checked straight after the choice with no frame between, so the callback must run inside
        // OnSelectFaction. The pop-up is only closing at this point, not yet gone.
        EXPECT_EQ(got, c.handedOver) << c.ignoreSame << " " << c.chosen;
        EXPECT_TRUE(popup->IsClosing()) << c.ignoreSame << " " << c.chosen;
    }
}

}  // namespace
