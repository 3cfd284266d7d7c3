// The skin popup over the deck tab: its looks and marks, the turning model on the background, drags and
// taps on the preview, the use button's local and sent activation, and the skin marks refreshed on close.
#include "UI/Deck/DeckTabFixture.h"

#include "Externals/OstrelLib/LJson.h"
#include "Host/ClipPlayer.h"
#include "Host/Scene.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Scripts/BattleRender/FXComp.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/ShadowMesh.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/SkinInfoUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/Tooltip/Tooltip_GuideUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::SkinInfoUI;
using Torka::SkinInven;

// Fixture for the popup tests. It adds to the deck fixture an object pool, render rows, two skins
// for US_A and none for US_B, and one weapon chain for US_A. Tests put their skins into
// Us().SkinInven first and open the popup afterwards, because the opening look is chosen from that
// inventory.
class SkinInfoTest : public DeckTabFixture
{
protected:
    void SetUp() override
    {
        // Runs first because world, the game data and Us() used below come from the base fixture.
        DeckTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        auto scenes = world->GetScene().FindComponents<Torka::SceneData>();
        // Guards scenes.front() below, which must not be called on an empty vector.
        ASSERT_FALSE(scenes.empty());
        pool = std::make_unique<Torka::ObjectPool>();
        Torka::RenderServices::Install(pool.get(), scenes.front());

        auto& data = *Torka::GetGameData();
        // Both cards get the same plain model, so look zero of either one is expected to show
        // "Infantry".
        for (const char* id : {"US_A", "US_B"}) {
            auto render = std::make_shared<Torka::UnitRenderData>();
            render->id = id;
            render->asset = "Infantry";
            render->scale = 1;
            data.UnitRenderData[id] = render;
        }
        // Skins 11 and 12 become looks 1 and 2 of US_A, after look 0. US_B stays without skins for
        // the test that needs a single look.
        AddSkin(11, "US_A", "US_Rifleman_Winter");
        AddSkin(12, "US_A", "US_Rifleman_Desert");

        auto& sheet = *data.BattleDatasheet;
        auto weapon = std::make_shared<Torka::WeaponData>();
        weapon->id = "US_A_Gun";
        weapon->fxId = "FX_Test";
        sheet.WeaponData[weapon->id] = weapon;
        // Links the unit to its effects by id: US_A to US_A_Gun to FX_Test. The tap test expects
        // the muzzles at the end of this chain.
        sheet.UnitData["US_A"]->weapon = weapon->id;
        auto fx = std::make_shared<Torka::WeaponFXData>();
        fx->id = "FX_Test";
        // The same two paths are written twice, as joined text here and as a list on the next
        // line, so a change to one needs the same change in the other.
        fx->muzzle = "Muzzle/FX_Muzzle_Rifle,Muzzle/FX_Muzzle_[IFF]";
        fx->muzzles = {"Muzzle/FX_Muzzle_Rifle", "Muzzle/FX_Muzzle_[IFF]"};
        data.WeaponFXData[fx->id] = fx;
        auto sound = std::make_shared<Torka::UnitSoundData>();
        sound->id = "US_A";
        sound->weapon = "snd_fire_small";
        data.UnitSound["US_A"] = sound;

        // A fresh, empty inventory per test. Tests fill it in place through the pointer.
        Us().SkinInven = std::make_shared<SkinInven>();
    }
    void TearDown() override
    {
        // The services were handed a raw pointer to the pool, so they are cleared before the pool
        // is destroyed.
        Torka::RenderServices::Install(nullptr, nullptr);
        pool.reset();
        DeckTabFixture::TearDown();
    }

    // Adds a skin row keyed by its own id. A second call with the same id replaces the first row.
    static void AddSkin(int32_t id, const char* cardId, const char* asset)
    {
        auto row = std::make_shared<Torka::SkinData>();
        row->id = id;
        row->cardId = cardId;
        row->asset = asset;
        Torka::GetGameData()->SkinData[id] = row;
    }

    // Opens the deck tab, then the popup for a US card, and runs two frames so that tests read it
    // after it has been updated. onClose may be left empty.
    SkinInfoUI& Open(const std::string& cardId, std::function<void()> onClose = {})
    {
        OpenDeck();
        SkinInfoUI* popup = SkinInfoUI::Open(cardId, nullptr, Torka::UnitFaction::US, std::move(onClose));
        EXPECT_NE(popup, nullptr);
        Frames(2);
        return *popup;
    }
    // Which marks are shown, in look order.
    static std::vector<bool> Marks(const SkinInfoUI& popup)
    {
        // One entry per mark, whether shown or not. A mark whose object is gone counts as not
        // shown.
        std::vector<bool> shown;
        for (const auto& mark : popup.SelectMarks())
            shown.push_back(mark.Get() != nullptr && mark.Get()->ActiveSelf());
        return shown;
    }
    // Read from the holder and not from the model, so the value can be compared across a change of
    // look, which replaces the model.
    static float Yaw(const SkinInfoUI& popup) { return popup.Holder()->LocalRotation().EulerAngles().y; }
    // The signed difference b - a of two angles in degrees, in (-180, 180].
    static float AngleDiff(float a, float b)
    {
        // fmod leaves a value strictly between -360 and 360, so a single correction is enough.
        // From 350 to 10 it gives -340, which becomes 20. Exactly -180 becomes 180.
        float d = std::fmod(b - a, 360.0f);
        if (d > 180)
            d -= 360;
        if (d <= -180)
            d += 360;
        return d;
    }
    // Screen position of the preview, shifted sideways by dx. The shift is added before the
    // projection, so dx is in world units and not in pixels.
    Host::Vector3 PreviewPoint(const SkinInfoUI& popup, float dx = 0) const
    {
        Host::SceneObject* target = popup.Preview() != nullptr ? &popup.Preview()->Owner() : nullptr;
        EXPECT_NE(target, nullptr);
        Host::Vector3 p = target->GetTransform().Position();
        p.x += dx;
        return manager->UICamera()->WorldToScreenPoint(p);
    }
    // A press and a release at the same point with no move between them, each followed by a frame.
    // The rotation and attack checks after it therefore see the state two frames on.
    void Tap(const SkinInfoUI& popup)
    {
        const Host::Vector3 p = PreviewPoint(popup);
        Host::TouchInput::Press(p.x, p.y);
        Frames(1);
        Host::TouchInput::Release(p.x, p.y);
        Frames(1);
    }
    // A model without a ClipPlayer counts as not playing, so a false result alone does not prove
    // that the model could play the clip.
    static bool Playing(const SkinInfoUI& popup, const char* clip)
    {
        const auto* anim = popup.PreviewObject()->GetComponent<Host::ClipPlayer>();
        return anim != nullptr && anim->IsPlaying(clip);
    }
    // Decodes the skin activations from the server's request log, in log order. The list is
    // rebuilt on each call, so callers first run until idle to let pending requests arrive.
    std::vector<Torka::C_ActivateSkin> Activations() const
    {
        std::vector<Torka::C_ActivateSkin> sent;
        for (const TorkaServer::ServedRequest& request : server->Requests())
            if (request.Path == "activateskin")
                sent.push_back(OstrelLib::LJson::FromJson<Torka::C_ActivateSkin>(request.Json));
        return sent;
    }

    // Owned here, while RenderServices holds the raw pointer between SetUp and TearDown.
    std::unique_ptr<Torka::ObjectPool> pool;
};

TEST_F(SkinInfoTest, ACardWithoutSkinsOffersLookZeroAndUsingItSendsSkinZero)
{
    // Counts calls instead of setting a flag, so a callback that runs twice would fail the check
    // for 1 at the end.
    int32_t closed = 0;
    SkinInfoUI& popup = Open("US_B", [&closed] { ++closed; });
    EXPECT_EQ(popup.SkinIds(), std::vector<int32_t>({0}));
    EXPECT_EQ(popup.CurrentSkinId(), 0);
    ASSERT_EQ(popup.SelectMarks().size(), 4u) << "the template's marks";
    EXPECT_EQ(Marks(popup), std::vector<bool>({true, false, false, false}));
    // The icon name is the asset name without its first three characters plus "_Icon1": "Infantry"
    // gives "antry_Icon1", and "US_Rifleman_Winter" gives "Rifleman_Winter_Icon1".
    EXPECT_EQ(popup.Datayard()->Get("Skin_Image_S0").Value(),
              Nimbra::NimbraValue::Storage(std::string("antry_Icon1")));
    ASSERT_NE(popup.PreviewObject(), nullptr);
    EXPECT_EQ(popup.PreviewObject()->Name(), "Infantry");
    EXPECT_NE(popup.Background(), nullptr) << "Misc/SkinBg";

    popup.OnUseButton();
    RunUntilIdle();
    const auto sent = Activations();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Faction, Torka::UnitFaction::US);
    EXPECT_EQ(sent[0].CardId, "US_B");
    EXPECT_EQ(sent[0].SkinId, 0);
    // Lets the popup finish closing. The popup reference is not used from here on.
    Frames(20);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(manager->GetLayer<SkinInfoUI>(), nullptr);
}

TEST_F(SkinInfoTest, AnActiveSecondSkinOpensOnMarkTwoWithItsModelTurningAt25DegreesASecond)
{
    // Skin 12 is active and stands at index 2 of the ids {0, 11, 12}, hence the third mark below.
    Us().SkinInven->Skins = {{11, SkinInven::NotActive}, {12, SkinInven::Active}};
    Us().SkinInven->IsNewSkins = {{11, SkinInven::New}};
    SkinInfoUI& popup = Open("US_A");
    EXPECT_EQ(popup.SkinIds(), std::vector<int32_t>({0, 11, 12}));
    EXPECT_EQ(popup.CurrentSkinId(), 12);
    EXPECT_EQ(Marks(popup), std::vector<bool>({false, false, true, false}));
    ASSERT_NE(popup.PreviewObject(), nullptr);
    EXPECT_EQ(popup.PreviewObject()->Name(), "US_Rifleman_Desert");
    EXPECT_FLOAT_EQ(popup.PreviewObject()->GetTransform().LocalScale().x, 1.65f);
    // Checks each shadow found under the model. A model without one passes this loop.
    for (auto* shadow : popup.PreviewObject()->GetComponentsInChildren<Torka::ShadowMesh>(true))
        EXPECT_TRUE(shadow->IsNonUnit);
    const Nimbra::NimbraDatayard& node = *popup.Datayard();
    EXPECT_EQ(node.Get("Skin_Image_S1").Value(),
              Nimbra::NimbraValue::Storage(std::string("Rifleman_Winter_Icon1")));
    // The number in these keys is the look's index and not the skin id: 1 stands for skin 11 and 2
    // for skin 12.
    EXPECT_EQ(node.Get("IsNewSkin1").Value(), Nimbra::NimbraValue::Storage(true));
    EXPECT_EQ(node.Get("NotPurchased2").Value(), Nimbra::NimbraValue::Storage(false));

    // 25 degrees a second about the vertical axis.
    const float before = Yaw(popup);
    Frames(4, 0.05f);
    EXPECT_NEAR(AngleDiff(before, Yaw(popup)), 5.0f, 0.01f);

    // Another look: its mark, its model at the turn reached, no longer new.
    const float turned = Yaw(popup);
    popup.OnSkinSelected("Skin_S1");
    Frames(1);
    EXPECT_EQ(popup.CurrentSkinId(), 11);
    EXPECT_EQ(Marks(popup), std::vector<bool>({false, true, false, false}));
    EXPECT_EQ(popup.PreviewObject()->Name(), "US_Rifleman_Winter");
    EXPECT_NEAR(AngleDiff(turned, Yaw(popup)), 25.0f * 0.05f, 0.01f) << "one frame on from where it was";
    EXPECT_FALSE(Us().SkinInven->IsNewSkin(11));
    EXPECT_EQ(node.Get("IsNewSkin1").Value(), Nimbra::NimbraValue::Storage(false));

    // The back key closes it and gives the background back.
    Host::SceneObject* background = popup.Background();
    ASSERT_NE(background, nullptr);
    manager->OnBackButton();
    // Read before any frame runs: the rotation stops with the back key itself, while the layer is
    // looked up again after ten more frames.
    EXPECT_FALSE(popup.IsRotating());
    Frames(10);
    EXPECT_EQ(manager->GetLayer<SkinInfoUI>(), nullptr);
    EXPECT_FALSE(background->ActiveSelf()) << "returned to the pool";
    const Host::Mixer* mixer = Torka::SoundGroup::CurrentMixer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_NE(mixer->FormatLog().find("cue=release name=InfantrySounds"), std::string::npos)
        << mixer->FormatLog();
    EXPECT_TRUE(Us().SkinInven->IsActiveSkin(12)) << "closing activates nothing";
}

TEST_F(SkinInfoTest, ALockedLookShowsLockSkinAndSendsNothing)
{
    // Skin 11 has a row in the game data but no entry in the inventory, which makes look 1 a
    // locked one.
    Us().SkinInven->Skins = {{12, SkinInven::Active}};
    SkinInfoUI& popup = Open("US_A");
    popup.OnSkinSelected("Skin_S1");
    popup.OnUseButton();
    // Gives a wrongly sent request time to reach the log, so that the empty list below means
    // something.
    RunUntilIdle();
    EXPECT_TRUE(Recorded("ShowNotify: You do not own this skin yet. [fail]"));
    EXPECT_TRUE(Activations().empty());
    EXPECT_TRUE(Us().SkinInven->IsActiveSkin(12));
    EXPECT_EQ(manager->GetLayer<SkinInfoUI>(), &popup) << "the popup stays";

    // The guide button opens the skin guide under its anchor, with the anchor's text.
    Host::SceneObject* button = popup.Owner().Find("Header/Tooltip");
    ASSERT_NE(button, nullptr);
    // The button is tapped through touch input at its projected position, so the test also covers
    // the path from the touch to the button.
    const Host::Vector3 t = manager->UICamera()->WorldToScreenPoint(button->GetTransform().Position());
    Host::TouchInput::Press(t.x, t.y);
    Frames(1);
    Host::TouchInput::Release(t.x, t.y);
    Frames(1);
    const Torka::Tooltip_GuideUI* guide = manager->GetLayer<Torka::Tooltip_GuideUI>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->ParentObj(), button);
    EXPECT_EQ(guide->Owner().Parent(), button->Find("Anchor_TooltipGuide"));
    EXPECT_EQ(guide->Text(), Torka::TextOrId("Skin.Guide.Desc"));
}

TEST_F(SkinInfoTest, ADragOfTenUnitsTurnsTheModelBackBy150TimesTheFrameTimeAndItsReleasePlaysNoAttack)
{
    SkinInfoUI& popup = Open("US_A");
    const Host::Vector3 a = PreviewPoint(popup);
    // The first move, to 6 units, starts the drag. The turn is measured over the second move, from
    // 6 to 16, which makes the ten units.
    const Host::Vector3 start = PreviewPoint(popup, 6);
    const Host::Vector3 end = PreviewPoint(popup, 16);
    Host::TouchInput::Press(a.x, a.y);
    // This frame sets the frame time that the drag works with: 150 * 0.05 gives 7.5 degrees,
    // against the direction of the model's own turning.
    Frames(1, 0.05f);
    Host::TouchInput::Move(start.x, start.y);
    EXPECT_FALSE(popup.IsRotating()) << "the drag stops the rotation";
    // No frame runs between the two readings, so the whole difference comes from the drag.
    const float before = Yaw(popup);
    Host::TouchInput::Move(end.x, end.y);
    EXPECT_NEAR(AngleDiff(before, Yaw(popup)), -150.0f * 0.05f, 0.01f);
    Host::TouchInput::Release(end.x, end.y);
    EXPECT_TRUE(popup.IsRotating()) << "the drag's end restarts it";
    // Gives an attack one frame to start, in case the release had been taken for a tap.
    Frames(1);
    EXPECT_EQ(popup.Preview()->AttackStep(), 0);
    for (const char* clip : {"Attack_Start01", "Attack_Shot01", "Attack_Reload01"})
        EXPECT_FALSE(Playing(popup, clip)) << clip;
    EXPECT_TRUE(popup.Preview()->LastMuzzles().empty());
}

TEST_F(SkinInfoTest, TapsPlayStartShotWithBlueMuzzlesAndSoundThenReloadAndStartAgain)
{
    SkinInfoUI& popup = Open("US_A");
    struct Step
    {
        const char* clip;
        bool muzzles;
    };
    // The last step repeats the first one, which proves that the sequence wraps after the reload.
    const Step steps[] = {{"Attack_Start01", false},
                          {"Attack_Shot01", true},
                          {"Attack_Reload01", false},
                          {"Attack_Start01", false}};
    for (const Step& step : steps) {
        // The muzzle list keeps its content between taps, so a step without a flash is recognised
        // by an unchanged list and not by an empty one.
        const std::vector<std::string> earlier = popup.Preview()->LastMuzzles();
        Tap(popup);
        EXPECT_TRUE(Playing(popup, step.clip)) << step.clip;
        EXPECT_FALSE(popup.IsRotating()) << "a tap holds the model until its stop timer";
        if (step.muzzles) {
            EXPECT_EQ(popup.Preview()->LastMuzzles(),
                      std::vector<std::string>({"Muzzle/FX_Muzzle_Blue", "Muzzle/FX_Muzzle_Rifle"}))
                << "last to first, [IFF] as Blue";
            bool attached = false;
            // Searches the whole scene right after the tap, before the longer wait at the end of
            // the step.
            for (Torka::FXComp* fx : world->GetScene().FindComponents<Torka::FXComp>())
                attached = attached || fx->AssetPath() == "Muzzle/FX_Muzzle_Rifle";
            EXPECT_TRUE(attached) << "the pooled flash";
            const Host::Mixer* mixer = Torka::SoundGroup::CurrentMixer();
            ASSERT_NE(mixer, nullptr);
            EXPECT_NE(mixer->FormatLog().find("snd_fire_small"), std::string::npos) << mixer->FormatLog();
        } else {
            EXPECT_EQ(popup.Preview()->LastMuzzles(), earlier) << step.clip << " shows no muzzle";
        }
        // 20 frames of 0.05 s make the 1 s of the stop timer. It also brings the model back to
        // turning before the next tap.
        Frames(20, 0.05f);
        EXPECT_TRUE(popup.IsRotating()) << "the stop timer restarts the rotation after 1 s";
    }
}

TEST_F(SkinInfoTest, ClosingRefreshesTheSkinMarksOfTheDeckAndOfTheUnitDetailBelow)
{
    Us().SkinInven->Skins = {{11, SkinInven::NotActive}};
    OpenDeck();
    // Opens the popup through the deck's own button and not through Open(), because this path also
    // puts the unit detail below it.
    deck->OnSkinButton("US_A");
    Frames(2);
    SkinInfoUI* popup = manager->GetLayer<SkinInfoUI>();
    ASSERT_NE(popup, nullptr);
    Torka::DetailInfoUnitUI* detail = manager->GetLayer<Torka::DetailInfoUnitUI>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Param().Access, Torka::DetailInfoUnitUIAccess::DeckSkin);
    Frames(6);
    EXPECT_FALSE(detail->IsActive()) << "the detail below would cover the model";
    // Tile and detail both hold a card item, so one reader serves the two.
    const auto skinMark = [](Torka::CardItemObj& card) { return card.Datayard()->Get("Skin").Value(); };
    EXPECT_EQ(skinMark(Tile("US_A")), Nimbra::NimbraValue::Storage(std::string()));

    popup->OnSkinSelected("Skin_S1");
    popup->OnUseButton();
    Frames(20);
    RunUntilIdle();
    EXPECT_TRUE(Us().SkinInven->IsActiveSkin(11));
    // The card mark uses the "_Icon2" picture, while the popup's looks use "_Icon1". The asset
    // name is shortened in the same way.
    const Nimbra::NimbraValue::Storage winter(std::string("Rifleman_Winter_Icon2"));
    EXPECT_EQ(skinMark(Tile("US_A")), winter);
    ASSERT_NE(detail->CardItem(), nullptr);
    EXPECT_EQ(skinMark(*detail->CardItem()), winter);
    ASSERT_EQ(Activations().size(), 1u);
    EXPECT_EQ(Activations()[0].SkinId, 11);
    // The same detail object as before, which the popup's opening had hidden and its closing shows
    // again.
    EXPECT_TRUE(detail->IsActive()) << "shown again";
    EXPECT_EQ(manager->GetLayer<SkinInfoUI>(), nullptr);
}

}  // namespace
}  // namespace TorkaTest
