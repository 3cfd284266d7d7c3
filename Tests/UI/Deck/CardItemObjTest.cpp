// Card tiles: the level a tile shows (the shared-faction cap and the start level), the upgrade and
// maximum-level marks, the mirror card's cost, the active skin's icon, the cost colours and Destroy.
#include "UI/Deck/DeckCardFixture.h"

#include "Host/SceneObject.h"

namespace TorkaTest {
namespace {

using Torka::CardItemObj;
using Storage = Nimbra::NimbraValue::Storage;

// The tests share one path: open the lobby, set up the account's US faction, build a tile on a
// fresh node and read the keys that Refresh wrote.
class CardItemObjTest : public DeckCardFixture
{
};

TEST_F(CardItemObjTest, TheTileShowsTheLevelAndTheUpgradeMarksOfItsOwnedCard)
{
    OpenLobby();
    struct Case
    {
        const char* name;
        const char* card;
        int32_t owned;
        int32_t count;
        int32_t level;  // "Level"
        bool maxLevel, detailInfo, upgrade;
    };
    // The faction is at level 9; a rare card starts at 5; level 15 has no next row.
    const Case cases[] = {
        {"shared above the faction: capped, no upgrade", "UK_Tank", 12, 100, 9, false, true, false},
        {"shared below its start level: the start level", "UK_Tank", 3, 100, 5, false, false, true},
        {"level 15 without a next row", "US_Tank", 15, 100, 15, true, true, false},
        {"too few cards for the next level", "US_Tank", 6, 6, 6, false, true, false},
        {"enough cards, owned", "US_Tank", 6, 7, 6, false, false, true},
    };
    // This level caps the shared UK card: owned at 12 it shows 9, while owned at 3 it is raised to
    // its start level 5. The US card is not shared and keeps 15 or 6.
    Us().FactionLevel.Level = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets level and count anew for each case. At level 6 a count of 6 is too few and 7 is
        // enough, which pins the exact limit for the upgrade mark.
        Own(c.card, c.owned, c.count);
        CardItemObj tile(Node(), c.card);
        tile.Refresh(nullptr);
        EXPECT_EQ(Key(tile, "Level"), Storage(c.level));
        EXPECT_EQ(Key(tile, "IsMaxLevel"), Storage(c.maxLevel));
        EXPECT_EQ(Key(tile, "DetailInfo"), Storage(c.detailInfo));
        EXPECT_EQ(Key(tile, "Upgrade"), Storage(c.upgrade));
        EXPECT_EQ(Key(tile, "HaveCard"), Storage(true));
        // The cap changes what is shown and not the data: the tile that shows 9 still holds 12.
        EXPECT_EQ(tile.ItemData().CardLevel(), c.owned) << "the model keeps the own level";
    }
}

TEST_F(CardItemObjTest, TheAceAndDetailFormCapsASharedCardOnlyWhenItIsOwned)
{
    OpenLobby();
    Us().FactionLevel.Level = 9;
    struct Case
    {
        bool haveInven;
        int32_t level;
    };
    // The level 12 is handed to the tile and not read from the inventory. An owned card is cut to
    // the faction's 9, one that is not owned keeps the 12.
    for (const Case& c : {Case{true, 9}, Case{false, 12}}) {
        SCOPED_TRACE(c.haveInven ? "owned" : "not owned");
        CardItemObj tile(Node(), "UK_Tank", 12);
        tile.Refresh(false, c.haveInven, nullptr, true);
        EXPECT_EQ(Key(tile, "Level"), Storage(c.level));
        EXPECT_EQ(Key(tile, "HaveCard"), Storage(c.haveInven));
        EXPECT_EQ(Key(tile, "ShowAceIcon"), Storage(true));
        EXPECT_EQ(Key(tile, "SharedCard"), Storage(true));
        EXPECT_EQ(Key(tile, "UnitFaction"), Storage(std::string("UK")));
    }
}

TEST_F(CardItemObjTest, AMirrorCardCostsAQuestionMarkAndANotOwnedCardShowsNoLevel)
{
    OpenLobby();
    CardItemObj mirror(Node(), "US_Decoy");
    mirror.Refresh(nullptr);
    // The cost is a text and not a number, since a mirror card has no fixed cost to show.
    EXPECT_EQ(Key(mirror, "MpCost"), Storage(std::string("?")));
    EXPECT_EQ(Key(mirror, "HaveCard"), Storage(false));
    EXPECT_EQ(Key(mirror, "ShowLevel"), Storage(false));

    CardItemObj rifle(Node(), "US_Rifle");
    rifle.Refresh(nullptr);
    EXPECT_EQ(Key(rifle, "MpCost"), Storage(std::string("3")));
    EXPECT_EQ(Key(rifle, "Grade"), Storage(std::string("common")));
    EXPECT_EQ(Key(rifle, "Id"), Storage(std::string("US_Rifle")));
}

TEST_F(CardItemObjTest, TheActiveSkinsIconIsItsAssetWithoutTheThreeCharacterPrefix)
{
    OpenLobby();
    auto skin = std::make_shared<Torka::SkinData>();
    skin->id = 7;
    skin->cardId = "US_Rifle";
    skin->asset = "SK_Rifle_Winter";
    Torka::GetGameData()->SkinData[7] = skin;
    // Starts empty, so the first tile shows the card without a skin although the game data already
    // has one for it.
    Us().SkinInven = std::make_shared<Torka::SkinInven>();

    CardItemObj plain(Node(), "US_Rifle");
    plain.Refresh(nullptr);
    EXPECT_EQ(Key(plain, "Skin"), Storage(std::string()));
    EXPECT_EQ(Key(plain, "IsNormalSkin"), Storage(true));

    Us().SkinInven->Skins[7] = Torka::SkinInven::Active;
    CardItemObj skinned(Node(), "US_Rifle");
    skinned.Refresh(nullptr);
    // "SK_Rifle_Winter" loses "SK_" and gains "_Icon2".
    EXPECT_EQ(Key(skinned, "Skin"), Storage(std::string("Rifle_Winter_Icon2")));
    EXPECT_EQ(Key(skinned, "IsNormalSkin"), Storage(false));
}

TEST_F(CardItemObjTest, ChangeMpCostColoursTheCostByTheLastingEffect)
{
    OpenLobby();
    CardItemObj tile(Node(), "US_Rifle");
    struct Case
    {
        bool remain, penalty;
        const char* colour;
    };
    // Without a lasting effect the penalty flag makes no difference to the colour; with one, the
    // flag chooses between the two others.
    for (const Case& c :
         {Case{false, true, "FFFEDB"}, Case{true, true, "FF2D2D"}, Case{true, false, "6DF46E"}}) {
        SCOPED_TRACE(c.colour);
        // One tile serves all cases, so each call must overwrite the colour of the one before.
        tile.ChangeMpCost(2, c.remain, c.penalty);
        EXPECT_EQ(Key(tile, "MpCost"), Storage(std::string("2")));
        EXPECT_EQ(Key(tile, "MpCostColor"), Storage(std::string(c.colour)));
    }
}

TEST_F(CardItemObjTest, DestroyTakesTheTileOnceAndIsSafeToRepeat)
{
    OpenLobby();
    auto tile = std::make_unique<CardItemObj>(Node(), "US_Rifle");
    // This reference does not own the object and reads as null once the object is gone, so it can
    // outlive the tile.
    Host::Ref<Host::SceneObject> object = tile->ItemObj();
    ASSERT_NE(object.Get(), nullptr);
    EXPECT_NE(tile->Draggable(), nullptr) << "the tile's drag component is hooked up";
    tile->Destroy();
    tile->Destroy();
    EXPECT_EQ(tile->ItemObj(), nullptr);
    // The destructor runs after two calls of Destroy and must cope with an object already given
    // up.
    tile.reset();
    // The tile lets go of its object at once, but the object itself is checked after a frame, when
    // its removal has been carried out.
    Frames(1);
    EXPECT_EQ(object.Get(), nullptr);
}

}  // namespace
}  // namespace TorkaTest
