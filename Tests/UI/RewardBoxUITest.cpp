// The crate model in a UI panel over the project's crate models: one model per asset, clips, light and
// alpha by status and placement, the draft crate's Epic model, the materials kept in step with the
// panel, the perspective centre, and an arrival that waits while a pop-up covers the lobby.
#include "UI/LobbyShellFixture.h"

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/LEvent.h"
#include "Host/ClipPlayer.h"
#include "Host/Drawable.h"
#include "Host/Drawables.h"
#include "Host/Material.h"
#include "Host/UIWidgets.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace TorkaTest {
namespace {

using Torka::RewardBoxUI;

// An empty layer with no content of its own. The tests add it both as the lobby's layer and as the
// pop-up on top of it, so only its place on the stack matters.
class PlainLayer : public Host::Cloneable<PlainLayer, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(PlainLayer)
};

// The lobby as the crate model sees it: its layer on the normal stack.
class LayerLobby : public Torka::ILobbyUI
{
public:
    // Hands out a reference, so the event has to be a member that lives as long as the lobby
    // object.
    OstrelLib::LEvent<int32_t>& OnHeartBeat() override { return mBeat; }
    Torka::Faction CurrentFaction() const override { return Torka::Faction::US; }
    void OnResetAccount() override {}
    bool ServerDownNotified() const override { return false; }
    void SetServerDownNotified(bool) override {}
    const OstrelLib::Engine::LUILayerBase* Layer() const override { return layer; }
    // Not owned: the layer comes from the layer manager, and this pointer only tells the crate
    // model which layer counts as the lobby. It stays null until SetUp assigns it.
    const OstrelLib::Engine::LUILayerBase* layer = nullptr;

private:
    OstrelLib::LEvent<int32_t> mBeat;
};

// Builds one crate slot under a panel, with the lobby's layer on top of the normal stack, and
// fills the game data with just the rows the tests name. A test drives the box through SetBox,
// then runs Frames where the result is written per frame rather than inside the call.
class RewardBoxUITest : public LobbyShellFixture
{
protected:
    void SetUp() override
    {
        // Runs first, because the manager and the world used below belong to the base fixture.
        LobbyShellFixture::SetUp();
        Torka::RegisterRewardBoxUI();
        auto& data = *Torka::GetGameData();
        AddGrade(data, "normal", "normal");
        AddGrade(data, "basic", "basic");
        AddGrade(data, "draft", "draft");
        // The grade row exists but its asset has no model behind it, which is a different case
        // from a crate key without any row.
        AddGrade(data, "missing", "noSuchModel");
        AddBox(data, "arena_1_normal", "normal", 0);
        AddBox(data, "arena_1_basic", "basic", 0);
        // The two draft crates share a grade and differ only in the last number, 1 here and 0 for
        // arena_2, so a different model can only come from that number.
        AddBox(data, "arena_1_draft", "draft", 1);
        AddBox(data, "arena_2_draft", "draft", 0);
        AddBox(data, "arena_1_missing", "missing", 0);
        auto fx = std::make_shared<Torka::RewardBoxFxData>();
        fx->fxName = "FX_DropDust_Lobby";
        // The dust is due 0.3 s into the arrival. The arrival test runs 8 frames of 0.05 s, 0.4 s
        // in all, to get past it.
        fx->eventTime = 0.3f;
        data.RewardBoxFxData[fx->fxName] = fx;

        // Added before any pop-up, so it is the top normal layer until a test adds another one
        // above it.
        lobbyLayer = manager->AddLayer<PlainLayer>("Popup");
        lobby = std::make_shared<LayerLobby>();
        lobby->layer = lobbyLayer;
        Torka::SetLobby(lobby);

        Host::SceneObject& panelObj = world->GetScene().CreateObject(
            "CratePanel", manager->NormalTm() != nullptr ? &manager->NormalTm()->Owner() : nullptr);
        panel = &panelObj.AddComponent<Host::Panel>();
        // The materials are expected to take this queue from the panel, so the 3100 in the status
        // test must change along with it.
        panel->StartingRenderQueue = 3100;
        slot = &world->GetScene().CreateObject("Reward_1", &panelObj);
        box = &slot->AddComponent<RewardBoxUI>();
    }
    // The grade is both the map key and the row's own field. The asset is the part of the model's
    // name after "RewardBox_", so "normal" leads to RewardBox_normal.
    static void AddGrade(Torka::TorkaGameData& data, const std::string& grade, const std::string& asset)
    {
        auto row = std::make_shared<Torka::BoxGradeData>();
        row->grade = grade;
        row->boxAsset = asset;
        data.BoxGradeData[grade] = row;
    }
    // Each crate holds 4 cards and the same fixed entries apart from the first number of the third
    // one. That number is the Epic minimum: 0 keeps the grade's own asset, 1 turns "draft" into
    // "draftEpic".
    static void AddBox(Torka::TorkaGameData& data, const std::string& key, const std::string& grade,
                       int32_t epicMin)
    {
        auto row = std::make_shared<Torka::RewardBoxData>();
        row->grade = grade;
        row->totalCardCount = 4;
        row->fixOpen = {{1, 2}, {0, 1}, {epicMin, 1}};
        data.RewardBoxList[key] = row;
    }
    // Counts the slot's direct children by name prefix. BoxObject gives one pointer and would not
    // show an old model left beside the new one; this does.
    int ModelCount() const
    {
        int count = 0;
        for (int32_t i = 0; i < slot->ChildCount(); ++i)
            count += slot->GetChild(i).Name().starts_with("RewardBox_") ? 1 : 0;
        return count;
    }
    // Null while there is no model, so the tests assert it before they use the result.
    Host::ClipPlayer* Anim() const
    {
        return box->BoxObject() != nullptr ? box->BoxObject()->GetComponent<Host::ClipPlayer>() : nullptr;
    }

    std::shared_ptr<LayerLobby> lobby;
    PlainLayer* lobbyLayer = nullptr;
    Host::Panel* panel = nullptr;
    Host::SceneObject* slot = nullptr;
    RewardBoxUI* box = nullptr;
};

TEST_F(RewardBoxUITest, TheSameCrateTwiceChangesNothingAndAnotherStatusOnlyClipsLightAndAlpha)
{
    box->SetBox("arena_1_normal", "Opened");
    Frames(1);
    // Kept for comparing addresses later: an equal pointer shows the model was reused and not
    // rebuilt to look the same.
    Host::SceneObject* model = box->BoxObject();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Layer(), RewardBoxUI::UILayer);
    ASSERT_NE(box->LightEffect(), nullptr);
    Host::SceneObject* light = box->LightEffect();

    box->SetBox("arena_1_normal", "Opened");
    Frames(1);
    EXPECT_EQ(box->BoxObject(), model);
    EXPECT_EQ(box->LightEffect(), light);
    EXPECT_EQ(ModelCount(), 1);

    // Only the status differs from the call before. The idle clip becomes the plain one and the
    // light goes, while the model must be the same object.
    box->SetBox("arena_1_normal", "Locked");
    Frames(1);
    EXPECT_EQ(box->BoxObject(), model) << "the model stays";
    EXPECT_EQ(box->IdleClip(), "RewardBox_normal_Idle");
    EXPECT_EQ(box->LightEffect(), nullptr);
    EXPECT_EQ(ModelCount(), 1);

    // The earlier crate and status both have to survive, so the lookup must fail before either is
    // overwritten.
    box->SetBox("no_such_crate", "Opened");
    EXPECT_EQ(box->BoxAsset(), "normal") << "a key without a crate row changes nothing";
    EXPECT_EQ(box->OpenStatus(), "Locked");
}

TEST_F(RewardBoxUITest, StatusAndPlacementGiveClipLightAndAlpha)
{
    struct Case
    {
        const char* key;
        bool lockedAsTransparent;
        const char* status;
        float alpha;
        const char* idle;
        bool light;
    };
    // Locked gives alpha 0.5 only where locked crates are drawn transparent. That placement also
    // uses the plain idle and shows no light, even for Opened. In the other placement Opening and
    // Opened use the lobby idle, and the normal crate gets a light where the basic one gets none.
    const Case cases[] = {
        {"arena_1_normal", true, "Locked", 0.5f, "RewardBox_normal_Idle", false},
        {"arena_1_normal", true, "Opened", 1.0f, "RewardBox_normal_Idle", false},
        {"arena_1_normal", false, "Locked", 1.0f, "RewardBox_normal_Idle", false},
        {"arena_1_normal", false, "Opening", 1.0f, "RewardBox_normal_Lobby_Idle", true},
        {"arena_1_normal", false, "Opened", 1.0f, "RewardBox_normal_Lobby_Idle", true},
        {"arena_1_basic", false, "Opened", 1.0f, "RewardBox_basic_Lobby_Idle", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.status + (c.lockedAsTransparent ? " transparent" : ""));
        // Clearing makes each row start without a model, so nothing from the row before can
        // satisfy the checks. The placement flag is set before SetBox, so the new model is built
        // under it.
        box->Clear();
        box->LockedBoxAsTransparent = c.lockedAsTransparent;
        box->SetBox(c.key, c.status);
        Frames(1);
        EXPECT_EQ(box->Alpha(), c.alpha);
        EXPECT_EQ(box->IdleClip(), c.idle);
        ASSERT_NE(Anim(), nullptr);
        EXPECT_TRUE(Anim()->IsPlaying(c.idle));
        EXPECT_EQ(box->LightEffect() != nullptr, c.light);
        // Goes through every mesh of the model, since one part left with the wrong alpha or queue
        // would draw differently from the rest of the crate.
        for (Host::Drawable* drawable : box->BoxObject()->GetComponentsInChildren<Host::MeshDrawable>()) {
            const auto material = drawable->SharedMaterial();
            ASSERT_NE(material, nullptr);
            EXPECT_EQ(material->GetFloat("_Alpha"), c.alpha) << drawable->Owner().Name();
            EXPECT_EQ(material->RenderQueue(), 3100);
            EXPECT_TRUE(material->IsKeywordEnabled("PERSPECTIVE_VERTEX"));
        }
    }
}

TEST_F(RewardBoxUITest, MaterialsAreTheirOwnAndFollowThePanelAndTheAlpha)
{
    box->SetBox("arena_1_normal", "Opened");
    Frames(1);
    // The asset's own material, loaded to compare with the one on the model. Writing alpha or
    // keywords into it would change everything else that uses the asset.
    const auto shared = OstrelLib::Engine::LAssetBundle::Load<Host::Material>("UI/Reward/RewardBox_normal");
    ASSERT_NE(shared, nullptr);
    Host::MeshDrawable* body = box->BoxObject()->Find("Bone_Body/Body")->GetComponent<Host::MeshDrawable>();
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->SharedMaterial().get(), shared.get());
    EXPECT_EQ(shared->GetFloat("_Alpha"), 1.0f) << "the asset is left alone";
    EXPECT_FALSE(shared->IsKeywordEnabled("PERSPECTIVE_VERTEX"));

    // The box is not told of the new queue. It has to read the panel again during the next frame.
    panel->StartingRenderQueue = 3300;
    // The crate is Opened and the placement flag is not set here, so the 0.5 comes from the
    // argument alone.
    box->SetAlpha(true);
    Frames(1);
    EXPECT_EQ(body->SharedMaterial()->RenderQueue(), 3300);
    EXPECT_EQ(body->SharedMaterial()->GetFloat("_Alpha"), 0.5f);
    EXPECT_EQ(box->RenderQueue(), 3300);
}

TEST_F(RewardBoxUITest, ADraftCrateWithAnEpicMinimumShowsTheEpicModel)
{
    // No frame runs in this test: the asset is chosen and the model made inside SetBox. The second
    // call then swaps Epic for plain on the same box.
    box->SetBox("arena_1_draft", "Opened");
    EXPECT_EQ(box->BoxAsset(), "draftEpic");
    ASSERT_NE(box->BoxObject(), nullptr);
    EXPECT_EQ(box->BoxObject()->Name(), "RewardBox_draftEpic");
    box->SetBox("arena_2_draft", "Opened");
    EXPECT_EQ(box->BoxAsset(), "draft");
}

TEST_F(RewardBoxUITest, AMissingModelLeavesNoModelAndClearForgetsTheCrate)
{
    box->SetBox("arena_1_missing", "Opened");
    EXPECT_EQ(box->BoxObject(), nullptr);
    Frames(1);  // no model: nothing per frame
    // A failed load must not leave the box stuck; the next valid crate has to get its model.
    box->SetBox("arena_1_normal", "Locked");
    ASSERT_NE(box->BoxObject(), nullptr);
    // Moves the alpha off its default of 1, so that the check after Clear shows a real reset.
    box->LockedBoxAsTransparent = true;
    box->SetAlpha(true);
    box->Clear();
    Frames(1);
    EXPECT_EQ(box->BoxObject(), nullptr);
    EXPECT_EQ(box->BoxAsset(), "");
    EXPECT_EQ(box->OpenStatus(), "");
    EXPECT_EQ(box->Alpha(), 1.0f);
    EXPECT_EQ(ModelCount(), 0);
}

TEST_F(RewardBoxUITest, PerspectiveFactorIsClampedAndWrittenEveryFrame)
{
    struct Case
    {
        float range;
        float factor;
    };
    // The outer rows are the two ends of the clamp, 10 for a range of 0.02 and 0.1 for a range of
    // 10. The last row, 1 giving 0.4, lies between them.
    for (const Case c : {Case{0.02f, 10.0f}, Case{10.0f, 0.1f}, Case{1.0f, 0.4f}}) {
        EXPECT_FLOAT_EQ(RewardBoxUI::PerspectiveFactor(c.range), c.factor) << c.range;
        box->PerspectiveRange = c.range;
        // From the second pass on this is the same crate with the same status, which changes
        // nothing. The new range can therefore reach the material only through the per-frame
        // write.
        box->SetBox("arena_1_normal", "Opened");
        Frames(1);
        const Host::Camera* camera = manager->UICamera();
        ASSERT_NE(camera, nullptr);
        const Host::Vector4 center = box->BoxObject()
                                         ->Find("Bone_Body/Body")
                                         ->GetComponent<Host::MeshDrawable>()
                                         ->SharedMaterial()
                                         ->GetVector4("_PerspectiveCenter");
        // The factor is scaled by the negated depth element of the projection. If that element
        // were -1, a factor of 0.4 would give w = 0.4.
        EXPECT_FLOAT_EQ(center.w, c.factor * -camera->ProjectionMatrix()(2, 2)) << c.range;
        // The expected centre is the slot's position, not the mesh's, taken through the view
        // matrix first and the projection second.
        const Host::Vector3 p = (camera->ProjectionMatrix() * camera->WorldToCameraMatrix())
                                    .MultiplyPoint3x4(slot->GetTransform().Position());
        EXPECT_FLOAT_EQ(center.x, p.x);
        EXPECT_FLOAT_EQ(center.y, p.y + 0.1f) << "PerspectiveHeight 1 lifts the centre by 0.1";
    }
}

TEST_F(RewardBoxUITest, AnArrivalWaitsWhileAPopupCoversTheLobby)
{
    PlainLayer* popup = manager->AddLayer<PlainLayer>("Popup");
    auto& data = *Torka::GetGameData();
    // This form takes the rows themselves, and its last argument asks for the arrival. With the
    // pop-up on top the clip is only remembered as pending, and the idle plays meanwhile.
    box->SetBox(data.BoxGradeData.at("normal").get(), data.RewardBoxList.at("arena_1_normal").get(), "Locked",
                true);
    ASSERT_NE(Anim(), nullptr);
    EXPECT_EQ(box->PendingAppearClip(), "RewardBox_Get_Lobby");
    EXPECT_FALSE(Anim()->IsPlaying("RewardBox_Get_Lobby"));
    EXPECT_TRUE(Anim()->IsPlaying("RewardBox_normal_Idle"));

    popup->Close(true);
    // The frame lets the closed pop-up leave the stack. The assert that follows makes sure the
    // lobby is on top, as the rest of the test depends on it.
    Frames(1);
    ASSERT_EQ(manager->TopLayerInNormal(), lobbyLayer);
    // The arrival starts within this call: the clip, its sound and the emptied pending name are
    // all checked before another frame runs.
    box->SetBox("arena_1_normal", "Opened");
    EXPECT_TRUE(Anim()->IsPlaying("RewardBox_Get_Lobby"));
    EXPECT_EQ(box->PendingAppearClip(), "");
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "getBox"), sounds.end());
    EXPECT_EQ(box->DustEffect(), nullptr) << "the dust waits for the effect's event time";
    Frames(8, 0.05f);
    ASSERT_NE(box->DustEffect(), nullptr);
    EXPECT_EQ(box->DustEffect()->Parent()->Name(), "Bone_Body");

    // The pending name was used up when the clip started, so a further status change goes to an
    // idle clip and does not replay the arrival.
    box->SetBox("arena_1_normal", "Locked");
    EXPECT_FALSE(Anim()->IsPlaying("RewardBox_Get_Lobby")) << "once per model";
}

TEST_F(RewardBoxUITest, AnArrivalPendingBehindAPopupPlaysWhenTheObjectIsEnabledAgainWithTheLobbyOnTop)
{
    PlainLayer* popup = manager->AddLayer<PlainLayer>("Popup");
    auto& data = *Torka::GetGameData();
    box->SetBox(data.BoxGradeData.at("normal").get(), data.RewardBoxList.at("arena_1_normal").get(), "Opened",
                true);
    // The pop-up closes while the slot is inactive. No SetBox call or frame follows the
    // reactivation, so enabling the object must itself start the pending arrival.
    slot->SetActive(false);
    popup->Close(true);
    Frames(1);
    slot->SetActive(true);
    ASSERT_NE(Anim(), nullptr);
    EXPECT_TRUE(Anim()->IsPlaying("RewardBox_Get_Lobby"));
    EXPECT_EQ(box->PendingAppearClip(), "");
}

}  // namespace
}  // namespace TorkaTest
