// The UI layer stack and the layer base: depths, occlusion, the back key, lookups, closing groups,
// preloading, fades, closing once, the static helpers, and the curtain.
#include "OstrelLib/Engine/UIFixture.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/Engine/LUILayerCurtain.h"
#include "Host/Analytics.h"
#include "Host/AssetTypes.h"
#include "Host/UIWidgets.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace OstrelLib::Engine {
namespace {

// An ordinary layer with the base's own behaviour. The tests use it for lookups by type, fades and
// the default back reaction, where PartUI layers would be mixed up with others of their type.
class SampleUI : public Host::Cloneable<SampleUI, LUILayerBase>
{
public:
    L_UI_LAYER(SampleUI)
};

class PartUI : public Host::Cloneable<PartUI, LUILayerBase>
{
public:
    L_UI_LAYER(PartUI)
};

// Reports itself as full-screen, which makes the manager hide layers further down when it is
// added.
class FullUI : public Host::Cloneable<FullUI, LUILayerBase>
{
public:
    L_UI_LAYER(FullUI)
    bool FullScreenUI() const override { return true; }
};

// Replaces the back reaction with a counter. The layer does not close, so the same object can
// receive several presses in one test.
class CountingUI : public Host::Cloneable<CountingUI, LUILayerBase>
{
public:
    L_UI_LAYER(CountingUI)
    void OnBackButton() override { ++presses; }
    int presses = 0;
};

// Writes the layer templates to the fixture's folder before Init. A layer added without a template
// name uses its class name less the UI ending, so the files are called Sample, Part and so on.
// Tall and Deep carry further panels at the given depths.
class LayerTest : public OstrelTest::UIFixture
{
public:
    LayerTest()
    {
        for (const char* name : {"Sample", "Part", "Full", "Counting", "LobbyFunc", "DevPanel", "Notice"})
            WriteLayer(name);
        WriteLayer("Tall", {6});
        WriteLayer("Deep", {2, 5});
        Init();
    }
};

TEST_F(LayerTest, NormalLayersStackAboveTheDeepestPanelBelow)
{
    // A template's inner depths are added to that of the layer's main panel: Tall at 1 with an
    // inner panel of 6 reaches 7.
    PartUI* first = manager->AddLayer<PartUI>("Tall");
    EXPECT_EQ(first->Panel()->Depth, 1) << "the first layer";
    EXPECT_EQ(first->RecalcMaxDepth(), 7);
    PartUI* second = manager->AddLayer<PartUI>("Deep");
    // One above the 7 below. The inner depths 2 and 5 of Deep move along with it to 10 and 13, so
    // two layers never share a depth here.
    EXPECT_EQ(second->Panel()->Depth, 8);
    std::vector<int32_t> depths;
    for (Host::Panel* p : Host::Panel::GetPanels(second->Owner()))
        depths.push_back(p->Depth);
    EXPECT_EQ(depths, (std::vector<int32_t>{8, 10, 13}));
    EXPECT_EQ(second->MaxDepth(), 13);
    EXPECT_EQ(manager->TopLayerInNormal(), second);
    EXPECT_EQ(&second->Owner().Parent()->GetTransform(), manager->NormalTm());
}

TEST_F(LayerTest, AFullScreenLayerHidesTheLayersBeneathUpToTheFirstFullScreenOne)
{
    struct Case
    {
        std::vector<std::string> stack;  // bottom first
        std::vector<bool> activeAfter;   // of the stack, after 0.2 s
    };
    // The layer directly beneath the new full-screen one stays active; hiding starts with the one
    // below that. So a single Part stays shown, while of Full, Part, Part just the last does.
    const Case cases[] = {
        {{"Full", "Part", "Part"}, {false, false, true}},
        {{"Part", "Part"}, {false, true}},
        {{"Part"}, {true}},
    };
    for (const Case& c : cases) {
        // Closes the layers of the previous case at once, so that they take no part in the next
        // stack.
        manager->CloseOpenNormalLayers(nullptr, true);
        Frames(1);
        std::vector<LUILayerBase*> layers;
        for (const std::string& name : c.stack)
            layers.push_back(name == "Full" ? static_cast<LUILayerBase*>(manager->AddLayer<FullUI>())
                                            : manager->AddLayer<PartUI>());
        manager->AddLayer<FullUI>();
        // The hide waits 0.2 s: after three frames, 0.15 s, everything is still active, and two
        // more frames bring the time to 0.25 s.
        Frames(3);  // 0.15 s: still shown
        for (LUILayerBase* layer : layers)
            EXPECT_TRUE(layer->IsActive());
        Frames(2);
        for (std::size_t i = 0; i < layers.size(); ++i)
            EXPECT_EQ(layers[i]->IsActive(), c.activeAfter[i]) << c.stack.size() << " layers, position " << i;
    }
}

TEST_F(LayerTest, AShowCancelsAPendingHide)
{
    // A layer is needed between this one and the full-screen one, because the layer directly
    // beneath a full-screen one is not hidden and there would be no pending hide to cancel.
    PartUI* below = manager->AddLayer<PartUI>();
    manager->AddLayer<PartUI>();
    manager->AddLayer<FullUI>();
    Frames(2);
    // True means shown. It comes after 0.1 s, and the four frames that follow run to 0.3 s, beyond
    // the moment at which the first hide was due.
    below->SetLayerOcclusion(true);
    Frames(4);
    EXPECT_TRUE(below->IsActive()) << "shown again within the 0.2 s: stays shown";
}

TEST_F(LayerTest, TheBackKeyReachesTheTopActiveLayerUnlessBlocked)
{
    CountingUI* low = manager->AddLayer<CountingUI>();
    CountingUI* top = manager->AddLayer<CountingUI>();
    int fallback = 0;
    manager->SetBackButtonHandler([&] { ++fallback; });
    manager->OnBackButton();
    // An inactive layer stays in the stack but is passed over, so the second press goes to the
    // layer below.
    top->SetActive(false);
    manager->OnBackButton();
    EXPECT_EQ(top->presses, 1);
    EXPECT_EQ(low->presses, 1) << "the next active layer down";
    // Two blockers: one release is not enough.
    manager->SetDisableBackButton(true);
    manager->SetDisableBackButton(true);
    // Blocking is counted, not switched: two blocks and one release leave a count of 1, and the
    // press must reach nobody.
    manager->SetDisableBackButton(false);
    manager->OnBackButton();
    EXPECT_EQ(low->presses, 1);
    manager->SetDisableBackButton(false);
    // A surplus release must stop at 0. At -1 the next block would only bring the count back to 0
    // and would not block.
    manager->SetDisableBackButton(false);  // not below 0
    EXPECT_EQ(manager->DisableBackButtonCount(), 0);
    manager->OnBackButton();
    EXPECT_EQ(low->presses, 2);
    low->SetActive(false);
    manager->OnBackButton();
    // The count of 1 also shows that the handler was not called by the earlier presses, neither
    // those taken by a layer nor the blocked one.
    EXPECT_EQ(fallback, 1) << "no active normal layer: the handler";
}

TEST_F(LayerTest, GetLayerPrefersTheOtherLayersAndClosingKeepsLobbyFuncAndDevPanel)
{
    SampleUI* normal = manager->AddLayer<SampleUI>();
    EXPECT_EQ(normal->Owner().Name().substr(0, 6), "Sample") << "the default template drops UI";
    // Giving a depth puts the layer among the other layers, with exactly that depth, instead of
    // stacking it with the normal ones. Both groups now hold a SampleUI, which makes the order of
    // the lookup visible.
    SampleUI* other = manager->AddLayer<SampleUI>(900, "LobbyFunc");
    EXPECT_EQ(other->Panel()->Depth, 900);
    EXPECT_EQ(manager->GetLayer<SampleUI>(), other);
    // A lookup by the base type matches any layer, and still has to search the other layers first.
    EXPECT_EQ(manager->GetLayer<LUILayerBase>(), other);
    std::vector<std::string> closed;
    // DevPanel and Notice are of the same type, PartUI, so it is the name and not the class that
    // spares a layer from closing.
    for (const char* name : {"DevPanel", "Notice"}) {
        auto* layer = manager->AddLayer<PartUI>(1000, name);
        layer->OnCloseEvent().Add([&closed, layer] { closed.push_back(layer->Owner().Name()); });
    }
    auto* later = manager->AddLayer<PartUI>(1000, "Notice");
    later->OnCloseEvent().Add([&closed] { closed.push_back("later"); });
    // Closes at once, so the callbacks have run when the call returns. Of the four other layers
    // the two Notice ones go, the newer first, which leaves two.
    manager->CloseOpenOtherLayers(true);
    EXPECT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed.front(), "later") << "the last opened first";
    EXPECT_EQ(manager->OtherLayers().size(), 2u) << "LobbyFunc and DevPanel stay";
    EXPECT_THROW(manager->AddLayer<SampleUI>("Missing"), InvalidOperationError);
}

TEST_F(LayerTest, PreloadingLoadsTheTemplatesABunchAtATime)
{
    // Lets an asynchronous load take one frame, so that the bunches are spread over time and the
    // pause between them can be seen.
    Host::AssetStore::SetAsyncFrames(1);
    auto& host = scene.CreateObject("Host").AddComponent<LEmptyComponent>();
    // Missing templates: each load names its path in the missing list when it starts.
    host.StartRoutine(
        LUILayerManager::PreloadLayerTemplates({"Widgets/A", "Widgets/B", "Widgets/C", "Widgets/D"}, 2));
    // A reference to the store's own list, so the second check sees the entries added since. The
    // first bunch of two starts as soon as the routine does, before any frame.
    const auto& missing = Host::AssetStore::BuiltIn().Missing();
    EXPECT_EQ(missing, (std::vector<std::string>{"Widgets/A", "Widgets/B"}));
    // Enough frames for the first bunch to finish and the second to begin. C and D may only be
    // requested once A and B are done.
    Frames(3);
    EXPECT_EQ(missing, (std::vector<std::string>{"Widgets/A", "Widgets/B", "Widgets/C", "Widgets/D"}));
}

TEST_F(LayerTest, AFontNoticeRebuildsTheActivePanelsOnceInTheNextFrame)
{
    PartUI* shown = manager->AddLayer<PartUI>("Deep");
    PartUI* hidden = manager->AddLayer<PartUI>("Tall");
    hidden->SetActive(false);
    Host::UIToolkit::FontRebuilt().Raise();
    // Two notices before the next update must lead to one rebuild per panel, not two.
    Host::UIToolkit::FontRebuilt().Raise();
    EXPECT_EQ(shown->Panel()->Rebuilds(), 0) << "not before the manager's update";
    Frames(2);
    // Deep has three panels, the main one and two inner ones, and the rebuild has to reach them
    // all.
    for (Host::Panel* p : Host::Panel::GetPanels(shown->Owner()))
        EXPECT_EQ(p->Rebuilds(), 1);
    EXPECT_EQ(hidden->Panel()->Rebuilds(), 0) << "inactive panels wait";
}

TEST_F(LayerTest, ALayerFadesInOnUnscaledTimeAndClosesOnce)
{
    // With the time scale at 0 a fade on game time would never advance, so reaching alpha 1 proves
    // that it runs on unscaled time.
    world.SetTimeScale(0);
    SampleUI* layer = manager->AddLayer<SampleUI>();
    EXPECT_EQ(layer->Panel()->Alpha, 0.0f);
    Frames(4);
    EXPECT_EQ(layer->Panel()->Alpha, 1.0f) << "0.2 s of unscaled time, the game paused";
    world.SetTimeScale(1);

    int closes = 0;
    bool listedWhenClosing = false;
    layer->OnCloseEvent().Add([&] {
        ++closes;
        // Asks the manager from inside the callback, which shows that handlers can still find the
        // closing layer there.
        listedWhenClosing = manager->GetLayer<SampleUI>() == layer;
    });
    // The Ref turns false once the object is destroyed, so it can be tested after the fade, when
    // the layer pointer may no longer be used.
    Host::Ref<Host::SceneObject> object = &layer->Owner();
    // A faded close takes the layer off the manager's list at once, while its object lives on for
    // the 0.2 s of the fade.
    layer->Close(false);
    EXPECT_TRUE(listedWhenClosing) << "OnCloseEvent runs before the removal";
    EXPECT_EQ(manager->GetLayer<SampleUI>(), nullptr);
    Frames(2);
    // Although this asks for an immediate close, the one already under way wins: the object
    // survives the call, and the close event is not raised again, as the count at the end shows.
    layer->Close(true);  // during the fade: nothing
    EXPECT_TRUE(object) << "still fading";
    Frames(2);
    EXPECT_FALSE(object) << "destroyed after the 0.2 s fade";
    // The faded close ends at 0.01, not 0.
    SampleUI* other = manager->AddLayer<SampleUI>();
    Frames(5);
    // No alpha is negative, so -1 would reveal that the callback never ran.
    float endAlpha = -1;
    other->SetVisible(false, 0.2f, [&] { endAlpha = other->Panel()->Alpha; });
    Frames(5);
    EXPECT_NEAR(endAlpha, 0.01f, 1e-6f);
    EXPECT_EQ(closes, 1);
}

TEST_F(LayerTest, TheBackReactionLogsTheLobbyTabAndCloses)
{
    struct Case
    {
        std::function<std::string()> source;
        std::vector<std::string> screens;
    };
    // The logged screen name is the lobby's tab followed by Tab, so Deck becomes DeckTab. An empty
    // function stands for having no lobby.
    const Case cases[] = {
        {{}, {}},  // no lobby: nothing logged
        {[] { return std::string("Deck"); }, {"DeckTab"}},
    };
    std::vector<std::string> screens;  // the screen views handed to the analytics hook
    Host::Analytics::SetScreenHook(
        [&screens](const std::string& name, const std::optional<std::string>&) { screens.push_back(name); });
    for (const Case& c : cases) {
        screens.clear();
        LUILayerBase::SetLobbyTabSource(c.source);
        SampleUI* layer = manager->AddLayer<SampleUI>();
        manager->OnBackButton();
        EXPECT_EQ(screens, c.screens);
        // The layer's own reaction to the back key is a faded close. The object still exists at
        // this point, so the pointer can be read.
        EXPECT_TRUE(layer->SmoothClosing());
    }
    LUILayerBase::SetLobbyTabSource({});
    // The hook holds a reference to a local vector and is kept outside this test, so it has to be
    // removed before the vector goes out of scope. The tab source above is reset so that later
    // tests start without a lobby.
    Host::Analytics::SetScreenHook({});
}

TEST_F(LayerTest, HelpersSetSpritesButtonsAndLabelsFoundByPath)
{
    Host::Texture t;
    t.width = 4;
    t.height = 4;
    // 4 x 4 pixels of 4 bytes each make 64, all at 255. The names in the atlas matter here, not
    // the picture.
    t.pixels.assign(64, 255);
    std::filesystem::create_directories(folder.Path() / "UI");
    Host::WritePng((folder.Path() / "UI/Atlas.png").string(), t);
    Write("UI/Atlas.atlas.json",
          R"({"texture": "UI/Atlas", "sprites": {"ok": [0, 0, 2, 2], "dflt": [2, 2, 2, 2]}})");
    Write("Widgets/Helpers.json", R"({"name": "Helpers", "children": [
        {"name": "Icon", "components": [{"type": "Sprite", "Atlas": "UI/Atlas", "SpriteName": "ok"}]},
        {"name": "Btn", "components": [{"type": "Button"}]},
        {"name": "Text", "components": [{"type": "Label"}]}]})");
    SampleUI* layer = manager->AddLayer<SampleUI>("Helpers");
    Host::SceneObject& base = layer->Owner();
    struct Case
    {
        const char* name;
        const char* fallback;
        const char* result;
    };
    // The atlas knows ok and dflt. A known name is used as it is; an unknown one gives way to the
    // fallback, but only if the atlas has that: nope with dflt gives dflt, while gone is not taken
    // over.
    const Case cases[] = {
        {"dflt", "", "dflt"}, {"nope", "dflt", "dflt"}, {"nope", "", ""}, {"nope", "gone", ""}};
    for (const Case& c : cases) {
        Host::Sprite* sprite = LUILayerBase::SetSprite(&base, "Icon", c.name, c.fallback);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->SpriteName, c.result) << c.name << " / " << c.fallback;
    }
    // A null base and a path that leads nowhere both return null, so callers need no check before
    // the call.
    EXPECT_EQ(LUILayerBase::SetSprite(nullptr, "Icon", "ok"), nullptr);
    EXPECT_EQ(LUILayerBase::SetSprite(&base, "None", "ok"), nullptr);
    std::vector<int> clicks;
    LUILayerBase::ButtonAction(base, "Btn", [&] { clicks.push_back(1); });
    // A second action on the same button replaces the first. If they were added up, one click
    // would run both and record 1 and 2.
    LUILayerBase::ButtonAction(base, "Btn", [&] { clicks.push_back(2); });
    base.Find("Btn")->GetComponent<Host::Button>()->OnClick();
    EXPECT_EQ(clicks, std::vector<int>{2});
    EXPECT_EQ(LUILayerBase::SetButtonSprite(&base, "Btn", "pressed")->NormalSprite, "pressed");
    Host::Label* label = LUILayerBase::SetLabel(&base, "Text", "HELLO", Host::Color{1, 0, 0, 1});
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text, "HELLO");
    EXPECT_EQ(label->GetColor(), (Host::Color{1, 0, 0, 1}));
}

// The base constructor has set up the manager by the time this one runs, so the curtain's template
// can be written afterwards and loaded by AddLayer. Init is a separate call; the tests expect
// Blocker and Fader to be hidden after it.
class CurtainTest : public LayerTest
{
public:
    LUILayerCurtain* curtain = nullptr;
    CurtainTest()
    {
        Write("Widgets/Curtain.json", R"({"name": "Curtain", "children": [
            {"name": "Blocker", "children": [{"name": "WaitMsg"}]},
            {"name": "Fader", "components": [{"type": "UIImage", "WidgetColor": [0, 0, 0, 0.5]}]}]})");
        curtain = manager->AddLayer<LUILayerCurtain>("Curtain");
        curtain->Init();
    }
    Host::SceneObject& Child(const char* path) { return *curtain->Owner().Find(path); }
};

TEST_F(CurtainTest, BlockingShowsTheBlockerAtOnceAndTheMessageAfterTwoSeconds)
{
    EXPECT_FALSE(Child("Blocker").ActiveSelf());
    curtain->BlockUI();
    EXPECT_TRUE(Child("Blocker").ActiveSelf());
    EXPECT_FALSE(Child("Blocker/WaitMsg").ActiveSelf());
    // The message is due after 2 s, which is 40 frames: 39 make 1.95 s and must not show it, two
    // more make 2.05 s and must.
    Frames(39);
    EXPECT_FALSE(Child("Blocker/WaitMsg").ActiveSelf());
    Frames(2);
    EXPECT_TRUE(Child("Blocker/WaitMsg").ActiveSelf()) << "after 2 s";
    curtain->UnblockUI();
    EXPECT_FALSE(Child("Blocker").ActiveSelf());
    // Unblocked within the 2 s: the message never shows.
    curtain->BlockUI();
    Frames(20);
    curtain->UnblockUI();
    // Blocks again with the message moved to y = 30. The position is set in the call, before the
    // message itself is visible.
    curtain->BlockUI(2, "", 30);
    EXPECT_EQ(Child("Blocker/WaitMsg").GetTransform().LocalPosition().y, 30.0f);
    curtain->UnblockUI();
    // Another 2 s, in which a message left over from either of the cancelled blocks would have
    // fallen due.
    Frames(40);
    EXPECT_FALSE(Child("Blocker/WaitMsg").ActiveSelf());
}

TEST_F(CurtainTest, AFadeTakesItsShareOfTheDurationAndShowsTheFaderWhileSeen)
{
    Host::UIImage* fader = Child("Fader").GetComponent<Host::UIImage>();
    EXPECT_FALSE(Child("Fader").ActiveSelf()) << "hidden at set-up";
    // The duration is that of a full fade from 0 to 1. Starting at alpha 0.5 half the way is left,
    // so it takes 0.5 s, or 10 frames: after 9 the alpha is below 1, after the tenth exactly 1.
    curtain->SetFade(true, 1);  // from 0.5: 0.5 s
    EXPECT_TRUE(Child("Fader").ActiveSelf()) << "shown as the fade towards 1 starts";
    Frames(9);
    EXPECT_LT(fader->GetAlpha(), 1.0f);
    Frames(1);
    EXPECT_EQ(fader->GetAlpha(), 1.0f) << "after 0.5 s";
    // A fade to the value already reached must not start, or it would be in the way of the one
    // that follows.
    curtain->SetFade(true, 1);      // already there: nothing
    curtain->SetFade(false, 0.5f);  // its first step counts the frame it starts in
    // A full fade of 0.5 s would be 10 frames, but the step made at the start counts as one, so
    // the fader is still shown after 8 and hidden after 9.
    Frames(8);
    EXPECT_TRUE(Child("Fader").ActiveSelf());
    Frames(1);
    EXPECT_EQ(fader->GetAlpha(), 0.0f);
    EXPECT_FALSE(Child("Fader").ActiveSelf()) << "hidden when the fade to 0 ends";
}

}  // namespace
}  // namespace OstrelLib::Engine
