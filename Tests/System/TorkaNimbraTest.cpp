// The binding root of the locator and its "PlayAnim" action, driven through an event handler on an
// object with a clip player.
#include "Scripts/System/TorkaNimbra.h"
#include "Host/ClipPlayer.h"
#include "Host/World.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/TorkaServices.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a small tree: the binding root on "UIRoot", under it "Screen" with its own node, and
// under that "Panel" with the clip player and the event handler. Tests look values up and trigger
// events at the screen's node.
class TorkaNimbraTest : public ::testing::Test
{
protected:
    TorkaNimbraTest()
    {
        auto texts = std::make_shared<OstrelLib::LStringTable::Dictionary>();
        texts->insert({"Lobby.Title", "Lobby"});
        Torka::SetStringTable(std::make_shared<OstrelLib::LStringTable>(texts));
        root = &Torka::TorkaNimbra::CreateNimbraRoot(scene.CreateObject("UIRoot"));
        Torka::SetNimbraRoot(root);
        Host::SceneObject& screen = scene.CreateObject("Screen", &root->Owner());
        panel = &scene.CreateObject("Panel", &screen);
        auto clip = std::make_shared<Host::Clip>();
        clip->name = "Open";
        clip->length = 10;
        // Player and handler share one object, because PlayAnim plays on the widget whose handler
        // was called.
        player = &panel->AddComponent<Host::ClipPlayer>();
        player->AddClip(clip);
        handler = &panel->AddComponent<Nimbra::NimbraEventHandler>();
        handler->EventName = "Play";
        // The event's arguments replace Arg0 to Arg2 in order: clip name, speed and delay.
        // {"Open", 2.0f, 0} plays "Open" at double speed at once.
        handler->ActionExpr = "{PlayAnim:{Arg0},{Arg1},{Arg2}}";
        node = &Nimbra::NimbraDatayard::Install(screen, root);
    }
    // Empties the slots while the world still exists; members are destroyed after this body, and
    // the root slot would then point at a dead object.
    ~TorkaNimbraTest() override
    {
        Torka::SetNimbraRoot(nullptr);
        Torka::SetStringTable(nullptr);
    }

    // Declared before `scene`, which is a reference into it and is initialized from it.
    Host::World world;
    Host::Scene& scene = world.GetScene();
    Nimbra::NimbraDatayard* root = nullptr;
    Nimbra::NimbraDatayard* node = nullptr;
    Host::SceneObject* panel = nullptr;
    Host::ClipPlayer* player = nullptr;
    Nimbra::NimbraEventHandler* handler = nullptr;
};

TEST_F(TorkaNimbraTest, TheRootEndsInTheActiveStringTable)
{
    EXPECT_EQ(root->Name, "NimbraRoot");
    // The screen's node has no such value, so the lookup climbs to the root and ends in the string
    // table; an id unknown there gives empty text.
    EXPECT_EQ(Nimbra::NimbraExpr::ToString(node->Get("Lobby.Title")), "Lobby");
    EXPECT_EQ(Nimbra::NimbraExpr::ToString(node->Get("Nobody")), "");
}

TEST_F(TorkaNimbraTest, DataSheetReferencesResolveBeforeTheStringTable)
{
    auto data = std::make_shared<Torka::TorkaGameData>();
    data->BattleDatasheet = std::make_shared<Torka::BattleDatasheet>();
    auto unit = std::make_shared<Torka::UnitData>();
    unit->id = "US_Rifleman";
    // A reference without an index yields the first value, 420.
    unit->hp = {420, 460};
    data->BattleDatasheet->UnitData["US_Rifleman"] = unit;
    auto weapon = std::make_shared<Torka::WeaponData>();
    weapon->id = "W_Rifle";
    // "#3" counts from one and picks -35, shown without its sign as "35"; "#4" is past the end and
    // gives empty text.
    weapon->infantry = {10, 20, -35};
    data->BattleDatasheet->WeaponData["W_Rifle"] = weapon;
    Torka::SetGameData(data);
    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        {"$UnitData.US_Rifleman.hp", "420"},
        {"$WeaponData.W_Rifle.infantry#3", "35"},
        {"$WeaponData.W_Rifle.infantry#4", ""},
        {"$UnitData.Nobody.hp", ""},  // no row: the string table has no such id either
        {"$Lobby.Title", "Lobby"},    // not a reference: the id without its "$"
        {"Lobby.Title", "Lobby"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Nimbra::NimbraExpr::ToString(node->Get(c.name)), c.text) << c.name;
    // The destructor clears only the root and the string table, so the game data is taken out
    // here.
    Torka::SetGameData(nullptr);
}

TEST_F(TorkaNimbraTest, PlayAnimPlaysOnTheCallingWidget)
{
    // Moved off the start so that the time of 0 below proves the clip was rewound.
    player->GetState("Open")->time = 3;
    ASSERT_TRUE(node->TriggerEvent("Play", {"Open", 2.0f, 0}));
    EXPECT_TRUE(player->IsPlaying("Open"));
    EXPECT_EQ(player->GetState("Open")->time, 0);
    EXPECT_EQ(player->GetState("Open")->speed, 2);
    // Speed 0 keeps the clip's own speed; a delay waits in scaled time.
    player->Stop();
    // The first play left the speed at 2; set to 1, the check below can tell "kept" from
    // "overwritten with 0".
    player->GetState("Open")->speed = 1;
    node->TriggerEvent("Play", {"Open", 0, 0.5f});
    EXPECT_FALSE(player->IsPlaying("Open"));
    // The delay is 0.5 s: after this frame 0.3 s have passed, after the next 0.6 s, and the clip
    // starts.
    world.Frame(0.3f);
    EXPECT_FALSE(player->IsPlaying("Open"));
    world.Frame(0.3f);
    EXPECT_TRUE(player->IsPlaying("Open"));
    EXPECT_EQ(player->GetState("Open")->speed, 1);
    // An unknown clip and an inactive object do nothing.
    player->Stop();
    // The player has only "Open", so this name finds no clip.
    node->TriggerEvent("Play", {"Close", 1, 0});
    EXPECT_FALSE(player->IsPlaying());
    panel->SetActive(false);
    node->TriggerEvent("Play", {"Open", 1, 0});
    EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
