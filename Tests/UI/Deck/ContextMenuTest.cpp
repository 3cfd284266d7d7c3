// Card menus: a press outside closes the menu (not during a lobby tutorial phase), a release on one of
// its buttons runs the button's action before the menu goes, the lend-lease copy shows the level the
// faction allows, the detail button opens the unit detail, and at most one menu is open.
#include "UI/Deck/DeckCardFixture.h"

#include "Host/Camera.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Scripts/UI/Deck/ContextMenu.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "UI/Tutorial/TutorialPhaseStart.h"

namespace TorkaTest {
namespace {

using Storage = Nimbra::NimbraValue::Storage;
using Torka::CardItemObj;
using Torka::ContextMenu;

// Drives the card menu through simulated touches on top of the deck card fixture. A test opens the
// lobby, puts a tile under the manager's root, adds a ContextMenu layer and fills it from that
// tile with Init or LendLeaseInit. What happened is then read from ContextMenu::Current(), from
// data keys of the menu or its card copy, or from a callback. A closed menu disappears over the
// following frames, so tests that check this hold it in a Host::Ref, which reads null once it is
// gone.
class ContextMenuTest : public DeckCardFixture
{
protected:
    // A tile at the middle of the screen.
    std::unique_ptr<CardItemObj> Tile(const std::string& id, int32_t level = 0)
    {
        // Level 0 means that no level is given. The detail test relies on this: its tile is built
        // without one, and the detail shows the owned level 4.
        auto tile = level > 0 ? std::make_unique<CardItemObj>(Node(), id, level)
                              : std::make_unique<CardItemObj>(Node(), id);
        tile->ItemObj()->SetParent(&manager->RootTm()->Owner(), false);
        tile->Refresh(nullptr);
        return tile;
    }
    ContextMenu* Open() { return manager->AddLayer<ContextMenu>("ContextMenu"); }
    // Where the object at the path below the menu is on the screen.
    Host::Vector3 ScreenOf(ContextMenu& menu, const char* path) const
    {
        Host::SceneObject* object = menu.Owner().Find(path);
        EXPECT_NE(object, nullptr) << path;
        // Touches and raycasts take screen coordinates, so the world position goes through the UI
        // camera first.
        return manager->UICamera()->WorldToScreenPoint(object->GetTransform().Position());
    }
    // No frame runs between press and release. The action of a button has already run when this
    // returns, as the lend-lease and detail tests expect.
    void Tap(Host::Vector3 p)
    {
        Host::TouchInput::Press(p.x, p.y);
        Host::TouchInput::Release(p.x, p.y);
    }
    void TearDown() override
    {
        // Some tests end with a menu still open, such as the second of two menus, so it is closed
        // before the base teardown starts.
        ContextMenu::CloseCurrent();
        DeckCardFixture::TearDown();
    }
};

TEST_F(ContextMenuTest, APressOutsideClosesTheMenuExceptDuringALobbyTutorialPhase)
{
    OpenLobby();
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "lobby tutorial" : "no tutorial");
        // A tutorial runs either way; only a lobby phase keeps the menu.
        StartTutorialPhase(Torka::Context()->Owner(),
                           tutorial ? Torka::TutorialPhaseType::lobby : Torka::TutorialPhaseType::battle);
        auto tile = Tile("US_Rifle");
        ContextMenu* menu = Open();
        menu->Init(nullptr, nullptr, *tile);
        Host::Ref<ContextMenu> ref = menu;
        Frames(1);
        // If something lay at this corner, the tap could land on it and would no longer be a plain
        // press outside the menu.
        ASSERT_EQ(Host::TouchInput::Raycast(3, 3), nullptr) << "the corner holds nothing";
        Tap({3, 3, 0});
        Frames(1);
        // Without a lobby phase both sides are true, so the menu must be gone; with one both are
        // false, so it must still exist.
        EXPECT_EQ(ref.Get() == nullptr, !tutorial);
        EXPECT_EQ(ContextMenu::Current() == nullptr, !tutorial);
        // In the tutorial round the menu has survived the tap and has to be closed by hand.
        ContextMenu::CloseCurrent();
        Frames(1);
        StopTutorial();
    }
}

TEST_F(ContextMenuTest, AReleaseOnAMenuButtonRunsItsActionAndThenTheMenuCloses)
{
    OpenLobby();
    auto tile = Tile("US_Tank", 12);
    ContextMenu* menu = Open();
    int lent = 0;
    // Starts false, so the check below also fails if the action never runs.
    bool openWhenRun = false;
    menu->LendLeaseInit(
        *tile, nullptr,
        [&] {
            ++lent;
            // Noted inside the action, because after the tap it could no longer be told whether
            // the menu was still open at that moment.
            openWhenRun = ContextMenu::Current() != nullptr;
        },
        {}, true);
    Host::Ref<ContextMenu> ref = menu;
    Frames(1);
    const Host::Vector3 use = ScreenOf(*menu, "Use");
    ASSERT_EQ(Host::TouchInput::Raycast(use.x, use.y), menu->Owner().Find("Use")) << "the button is on top";
    Tap(use);
    // Checked before another frame runs: the release itself triggers the action, and exactly once.
    EXPECT_EQ(lent, 1);
    EXPECT_TRUE(openWhenRun);
    Frames(2);
    EXPECT_EQ(ref.Get(), nullptr) << "the release on the menu closed it";
    EXPECT_EQ(ContextMenu::Current(), nullptr);
}

TEST_F(ContextMenuTest, TheLendLeaseCopyShowsTheLevelTheFactionAllows)
{
    OpenLobby();
    // The faction level 9 lies below the tile's level 12, so a copy that merely repeated the tile
    // would show 12 and fail.
    Us().FactionLevel.Level = 9;
    auto tile = Tile("US_Tank", 12);
    ContextMenu* menu = Open();
    // The callbacks can stay empty because no button is pressed here.
    menu->LendLeaseInit(*tile, nullptr, {}, {}, true);
    const CardItemObj& copy = *menu->CardItem();
    EXPECT_EQ(Key(copy, "Level"), Storage(9));
    EXPECT_EQ(Key(copy, "DetailInfo"), Storage(true));
    EXPECT_EQ(Key(copy, "Upgrade"), Storage(false));
    EXPECT_EQ(menu->Datayard()->Get("IsLendLeaseMode").Value(), Storage(true));
    EXPECT_EQ(menu->Datayard()->Get("HaveSkin").Value(), Storage(false));
}

TEST_F(ContextMenuTest, DetailOpensTheUnitDetailInTheDeckContextAndClosesTheMenu)
{
    OpenLobby();
    Own("US_Rifle", 4, 1);
    auto tile = Tile("US_Rifle");
    ContextMenu* menu = Open();
    menu->Init(nullptr, nullptr, *tile);
    Host::Ref<ContextMenu> ref = menu;
    Frames(1);
    Tap(ScreenOf(*menu, "Detail"));
    const auto* detail = Torka::UIManager()->GetLayer<Torka::DetailInfoUnitUI>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Param().Access, Torka::DetailInfoUnitUIAccess::DeckContext);
    EXPECT_EQ(detail->Param().CardId, "US_Rifle");
    EXPECT_EQ(detail->Param().CardLevel, 4);
    EXPECT_TRUE(detail->Param().AlreadyUsed) << "without a deck tab the card counts as used";
    EXPECT_FALSE(detail->Param().IsActiveAce);
    EXPECT_TRUE(detail->Param().IsShowGauge);
    // The menu pointer is read before the next frame runs, since that frame removes the menu.
    EXPECT_EQ(menu->DetailInfoUnit(), detail);
    Frames(1);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(ContextMenuTest, OpeningASecondMenuClosesTheFirst)
{
    OpenLobby();
    auto first = Tile("US_Rifle");
    auto second = Tile("US_Tank");
    ContextMenu* a = Open();
    a->Init(nullptr, nullptr, *first);
    Host::Ref<ContextMenu> refA = a;
    ContextMenu* b = Open();
    b->Init(nullptr, nullptr, *second);
    // The second menu is current at once, while the object of the first is checked after a frame
    // has passed.
    EXPECT_EQ(ContextMenu::Current(), b);
    Frames(1);
    EXPECT_EQ(refA.Get(), nullptr);
}

}  // namespace
}  // namespace TorkaTest
