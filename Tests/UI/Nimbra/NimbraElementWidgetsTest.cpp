// The widgets that drive a toolkit element: button touches through the touch input, label texts and
// colours, the sprite's colour compared by text, the texture's material ending the refresh, position,
// fill and size.
#include "Scripts/UI/Nimbra/NimbraElementWidgets.h"
#include "Host/TouchInput.h"
#include "Host/Tween.h"
#include "Host/UIWidgets.h"
#include "Scripts/UI/Nimbra/NimbraPropertyWidgets.h"
#include "UI/Nimbra/NimbraScreenFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace NimbraTest;

// Binds widgets to toolkit elements under the fixture's screen, stores values in the screen's
// node, runs a frame and reads the element back. Add builds object, element and widget in the
// order linking needs. Several tests walk a case table on one widget, where a none or an
// unreadable value keeps what an earlier case left, so the order of the rows matters. Touches go
// through the shared touch input at one fixed point.
class NimbraElementTest : public NimbraScreenFixture
{
protected:
    // A child of the screen with the toolkit element E and the widget T, linked.
    template <class T, class E = void> T& Add(const std::string& name, const std::function<void(T&)>& setUp)
    {
        Host::SceneObject& object = scene.CreateObject(name, screenObject);
        // The element is added before the widget, so it is there when the widget links; with E
        // left void the widget stands alone.
        if constexpr (!std::is_void_v<E>)
            object.AddComponent<E>();
        T& widget = object.AddComponent<T>();
        // Expressions are read when the object is linked, so they are set before Link. The
        // callback may also size or add other components.
        setUp(widget);
        NimbraDatayard::Link(object, screen);
        return widget;
    }
    // No frame runs between press and release, so no time passes and the touch cannot turn into a
    // hold.
    void Tap() { Host::TouchInput::Press(320, 180), Host::TouchInput::Release(320, 180); }
    void Hold()
    {
        Host::TouchInput::Press(320, 180);
        // This is twice the 0.1 s HoldSec of the button under test, so the hold fires before the
        // release.
        for (int i = 0; i < 12; ++i)  // 0.2 s
            Frame();
        Host::TouchInput::Release(320, 180);
    }
};

TEST_F(NimbraElementTest, ADisabledButtonIgnoresClickPressAndHold)
{
    std::vector<std::string> ran;
    // The name is captured by value because the loop variable changes; ran is shared by all three
    // functions.
    for (const char* action : {"Click", "Press", "Hold"})
        screen->Set(action, NimbraValue::Function([&ran, action] { ran.emplace_back(action); }));
    auto& button = Add<NimbraButton, Host::BoxCollider>("Buy", [](NimbraButton& w) {
        // The collider needs a size to catch the touches sent to (320, 180).
        w.Owner().GetComponent<Host::BoxCollider>()->Size = {100, 100, 1};
        w.OnClickExpr = "{Click}";
        w.OnPressExpr = "{Press}";
        w.OnHoldExpr = "{Hold}";
        w.HoldSec = 0.1f;
        w.EnableExpr = "{Enabled}";
    });
    int pressed = 0;
    button.OnPressed().Add([&pressed] { ++pressed; });
    struct Case
    {
        NimbraValue enabled;
        bool runs;
    };
    // None leaves the enabled state as it was.
    const std::vector<Case> cases = {
        {true, true}, {false, false}, {NimbraValue(), false}, {"1", true}, {NimbraValue(), true},
    };
    // The rows build on each other: the third keeps the false of the second, and the fifth keeps
    // the true that the text "1" set in the fourth.
    for (const Case& c : cases) {
        screen->Set("Enabled", c.enabled);
        Frame();
        // Gives the full list when the button is enabled and an empty one when it is not, so no
        // part of a gesture may get through.
        const auto expect = [&](std::vector<std::string> all) {
            return c.runs ? all : std::vector<std::string>{};
        };
        ran.clear();
        Tap();
        EXPECT_EQ(ran, expect({"Press", "Click"})) << NimbraExpr::ToDisplayString(c.enabled);
        ran.clear();
        Hold();
        // A press that became a hold does not also click on release.
        EXPECT_EQ(ran, expect({"Press", "Hold"})) << NimbraExpr::ToDisplayString(c.enabled);
    }
    // The first, fourth and fifth rows run, with one tap each, which makes 3.
    EXPECT_EQ(pressed, 3) << "raised after every click that ran, not after a hold";
}

TEST_F(NimbraElementTest, AToolkitButtonLosesItsOwnClickCallbacks)
{
    std::vector<std::string> ran;
    screen->Set("Click", NimbraValue::Function([&ran] { ran.emplace_back("bound"); }));
    Host::SceneObject& object = scene.CreateObject("Ok", screenObject);
    object.AddComponent<Host::BoxCollider>().Size = {100, 100, 1};
    // Registered before linking. If the toolkit button kept it, one tap would run both functions
    // and "own" would show up in the list.
    object.AddComponent<Host::Button>().onClick.emplace_back([&ran] { ran.emplace_back("own"); });
    object.AddComponent<NimbraButton>().OnClickExpr = "{Click}";
    NimbraDatayard::Link(object, screen);
    Frame();
    Tap();
    EXPECT_EQ(ran, std::vector<std::string>{"bound"});
}

TEST_F(NimbraElementTest, LabelTextAndColours)
{
    auto& widget = Add<NimbraLabel, Host::Label>("Score", [](NimbraLabel& w) {
        w.TextExpr = "{Score}";
        w.ColorExpr = "{Color}";
        w.EffectColorExpr = "{Color}";
    });
    Host::Label& label = *widget.Owner().GetComponent<Host::Label>();
    // Runs before anything is stored, to see what the label shows for an unknown name.
    Frame();
    EXPECT_EQ(label.Text, "") << "a name published nowhere shows nothing";
    struct Case
    {
        NimbraValue score, color;
        std::string text;
        Host::Color shown;
    };
    // ff8000 reads as 255, 128, 0, hence 128 / 255. Text that is no colour gives all zeros, alpha
    // included. In 00FF00AA the last two digits are ignored. An empty text clears the label, while
    // none leaves "12" standing.
    const std::vector<Case> cases = {
        {12, "ff8000", "12", {1, 128 / 255.0f, 0, 1}},
        {NimbraValue(), "zz", "12", {0, 0, 0, 0}},  // none keeps the text
        {"", "", "", {0, 0, 0, 0}},
        {1.5f, "00FF00AA", "1.5", {0, 1, 0, 1}},  // six digits, always opaque
    };
    for (const Case& c : cases) {
        screen->Set("Score", c.score);
        screen->Set("Color", c.color);
        Frame();
        EXPECT_EQ(label.Text, c.text) << NimbraExpr::ToDisplayString(c.score);
        EXPECT_EQ(label.GetColor(), c.shown) << NimbraExpr::ToString(c.color);
        EXPECT_EQ(label.EffectColor, c.shown) << NimbraExpr::ToString(c.color);
    }
}

TEST_F(NimbraElementTest, SpriteColourIsComparedByText)
{
    auto& widget = Add<NimbraSprite, Host::Sprite>("Icon", [](NimbraSprite& w) {
        w.Owner().AddComponent<Host::Button>();
        w.SpriteExpr = "{Name}";
        w.GrayExpr = "{Gray}";
        w.ColorExpr = "{Color}";
    });
    Host::Sprite& sprite = *widget.Owner().GetComponent<Host::Sprite>();
    // The alpha of 0.5 tells whether the widget wrote the colour: the text form leaves alpha out,
    // and a written colour is opaque.
    const Host::Color halfOrange{1, 128 / 255.0f, 0, 0.5f};  // reads as FF8000
    screen->Set("Name", "star");
    screen->Set("Gray", "true");
    // "FF8000" equals the sprite's own text, so nothing is written and alpha stays 0.5. "ff8000"
    // differs in letter case, so the same colour is written again with alpha 1.
    for (const auto& [text, alpha] :
         std::vector<std::pair<std::string, float>>{{"FF8000", 0.5f}, {"ff8000", 1}}) {
        // Restores the half-transparent start, so each text is judged from the same state.
        sprite.SetColor(halfOrange);
        screen->Set("Color", text);
        Frame();
        EXPECT_EQ(sprite.GetColor().a, alpha) << text;
    }
    EXPECT_EQ(sprite.SpriteName, "star");
    // The sprite name goes to the button on the same object as well.
    EXPECT_EQ(widget.Owner().GetComponent<Host::Button>()->NormalSprite, "star");
    EXPECT_TRUE(sprite.Gray);
}

TEST_F(NimbraElementTest, ATextureMaterialThatIsNoMaterialEndsTheRefresh)
{
    auto& widget = Add<NimbraTexture, Host::UIImage>("Banner", [](NimbraTexture& w) {
        w.TextureExpr = "{Texture}";
        w.MaterialExpr = "{Material}";
        // A constant, so whether the image turns gray depends only on the refresh getting that
        // far.
        w.GrayExpr = "=true";
    });
    Host::UIImage& image = *widget.Owner().GetComponent<Host::UIImage>();
    auto texture = std::make_shared<Host::Texture>();
    texture->name = "UI/Texture/Banner";
    auto material = std::make_shared<Host::Material>();
    material->SetName("Glow");
    screen->Set("Texture", NimbraValue::Object(std::shared_ptr<const Host::Texture>(texture), "Banner"));
    // An empty text is no material. The texture is applied before it and the gray state after it,
    // so the first takes effect and the second does not.
    screen->Set("Material", "");
    Frame();
    EXPECT_EQ(image.Texture, "UI/Texture/Banner");
    EXPECT_FALSE(image.Gray) << "the gray expression is not reached";
    screen->Set("Material", NimbraValue::Object(std::shared_ptr<const Host::Material>(material), "Glow"));
    // Unlike a wrong material, a texture name that fails to load does not end the refresh:
    // material and gray are still applied.
    screen->Set("Texture", "NoSuchTexture");
    Frame();
    EXPECT_EQ(image.Material, "Glow");
    EXPECT_TRUE(image.Gray);
    EXPECT_EQ(image.Texture, "UI/Texture/Banner") << "a name that does not load keeps the texture";
}

TEST_F(NimbraElementTest, PositionFillAndSize)
{
    // With only XExpr set, y and z keep their values. The 10.5 is rounded to the even neighbour,
    // 10.
    auto& position = Add<NimbraPosition>("Position", [](NimbraPosition& w) { w.XExpr = "=10.5"; });
    // Set before the first frame, so the refresh finds y = 2 and z = 3 to keep.
    position.GetTransform().SetLocalPosition({1, 2, 3});
    auto& fill = Add<NimbraFillAmount, Host::UIImage>(
        "Fill", [](NimbraFillAmount& w) { w.FillAmountExpr = "{Fill}"; });
    auto& size = Add<NimbraSize, Host::Sprite>("Size", [](NimbraSize& w) {
        w.WidthExpr = "{W}";
        w.HeightExpr = "{H}";
    });
    Host::UIImage& image = *fill.Owner().GetComponent<Host::UIImage>();
    Host::Sprite& sprite = *size.Owner().GetComponent<Host::Sprite>();
    struct Case
    {
        NimbraValue fill, w, h;
        float amount, width, height;
    };
    // Halves round to the even number: 10.5 gives 10 and "11.5" gives 12. Fill is held within 0 to
    // 1, so 2 becomes 1 and -1 becomes 0. "wide" and none leave the earlier width, height or fill
    // in place.
    const std::vector<Case> cases = {
        {0.25f, 10.5f, "11.5", 0.25f, 10, 12},
        {2, "wide", NimbraValue(), 1, 10, 12},
        {-1, 3, 4, 0, 3, 4},
        {NimbraValue(), 5, 6, 0, 5, 6},
    };
    for (const Case& c : cases) {
        screen->Set("Fill", c.fill);
        screen->Set("W", c.w);
        screen->Set("H", c.h);
        Frame();
        EXPECT_EQ(image.FillAmount, c.amount) << NimbraExpr::ToDisplayString(c.fill);
        EXPECT_EQ(sprite.Width, c.width) << NimbraExpr::ToDisplayString(c.w);
        EXPECT_EQ(sprite.Height, c.height) << NimbraExpr::ToDisplayString(c.h);
    }
    EXPECT_EQ(position.GetTransform().LocalPosition(), (Host::Vector3{10, 2, 3}));
}

TEST_F(NimbraElementTest, TweenPlaysWhileOnAndResetsWhenOff)
{
    auto& widget = Add<NimbraTween, Host::TweenColor>("Glow", [](NimbraTween& w) { w.EnableExpr = "{On}"; });
    Host::TweenColor& tween = *widget.Owner().GetComponent<Host::TweenColor>();
    // Switched off by hand first, so the enabled state checked later has to come from the widget.
    tween.SetEnabled(false);
    screen->Set("On", true);
    Frame();
    for (int i = 0; i < 10; ++i)
        Frame();
    // Kept to compare with after the forced pass; a restart would drop the factor below it.
    const float running = tween.TweenFactor();
    EXPECT_TRUE(tween.Enabled());
    EXPECT_GT(running, 0.1f);
    screen->PropagateChanges(true);  // a running tween is left alone
    Frame();
    EXPECT_GT(tween.TweenFactor(), running);
    // None counts as off here, whereas the button keeps its state on none. Switching off also
    // returns the factor to 0, so the next start begins anew.
    screen->Set("On", NimbraValue());
    Frame();
    EXPECT_FALSE(tween.Enabled());
    EXPECT_EQ(tween.TweenFactor(), 0);
}

}  // namespace
