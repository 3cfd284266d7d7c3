// The tooltip facade over the project's tooltip templates: toggling on the same target, the anchors the
// layers move under, the button bubble's arrow, the tag's unit-name form under a drag, the damage table
// and the inputs that open nothing.
#include "UI/LobbyShellFixture.h"

#include "Host/Camera.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/BattleRender/Tooltip_TagUI.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/UI/Tooltip/Tooltip_ButtonUI.h"
#include "Scripts/UI/Tooltip/Tooltip_DamageUI.h"
#include "Scripts/UI/Tooltip/Tooltip_GuideUI.h"
#include "Scripts/UI/Tooltip/Tooltip_RewardBoxUI.h"

#include <gtest/gtest.h>

namespace {

using Torka::Tooltip;

// Calls the static tooltip functions on widgets built under the UI root, then reads the outcome
// from the layer the UI manager holds, the nodes below it and the bound values. A typical test
// makes a widget with a named anchor child, shows a tooltip on it and checks the layer's parent,
// texts and arrow. The facade keeps its previous target in static state, which decides whether a
// repeated call opens or only closes, so the fixture clears it and the touch state around each
// test. Presses are screen points, projected by the UI camera where they must hit a widget.
constexpr int32_t kUILayer = 5;

// The helpers reach the scene through world and manager of the base fixture, so they work only
// after its SetUp has run.
class TooltipFacadeTest : public TorkaTest::LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        // A fatal failure here makes the test framework skip the test body, so no text is compared
        // without the project's strings. TearDown still runs.
        ASSERT_TRUE(UseProjectStrings());
        // A target left over from an earlier test could make the first show count as the closing
        // second touch.
        Tooltip::ForgetPrevTooltip();
        Host::TouchInput::Reset();
    }
    void TearDown() override
    {
        // The remembered target is a widget of this test, so it is dropped before the base
        // teardown runs.
        Tooltip::ForgetPrevTooltip();
        Host::TouchInput::Reset();
        LobbyShellFixture::TearDown();
    }
    // A touchable widget on its own panel in the UI root, 40 x 40 around the world point.
    Host::SceneObject& Widget(const std::string& name, Host::Vector3 at = {})
    {
        Host::SceneObject& panel =
            world->GetScene().CreateObject(name + "Panel", &manager->NormalTm()->Owner());
        panel.AddComponent<Host::Panel>().Depth = 5;
        Host::SceneObject& widget = world->GetScene().CreateObject(name, &panel);
        // On the UI camera's layer, so that presses hit it.
        panel.SetLayer(kUILayer);
        widget.SetLayer(kUILayer);
        // Sets the world position, after parenting, so the place of the panel does not shift the
        // widget.
        widget.GetTransform().SetPosition(at);
        widget.AddComponent<Host::BoxCollider>().Size = {40, 40, 1};
        return widget;
    }
    // Adds the child the facade looks up by name, with the settings the tooltip takes its arrow
    // from. The arrow position is the same for each anchor, (3, -12), so a test can compare the
    // arrow with these two numbers. The scene owns the object; the reference is only borrowed.
    static Host::SceneObject& Anchor(Host::SceneObject& widget, const std::string& name,
                                     Torka::ArrowDir dir = Torka::ArrowDir::Top, std::string desc = {})
    {
        Host::SceneObject& anchor = widget.GetScene().CreateObject(name, &widget);
        auto& setting = anchor.AddComponent<Torka::TooltipSetting>();
        setting.ArrowDir = dir;
        setting.ArrowPos = {3, -12};
        setting.TooltipDesc = std::move(desc);
        return anchor;
    }
    void PressAndRelease(Host::SceneObject& widget)
    {
        const Host::Vector3 p = manager->UICamera()->WorldToScreenPoint(widget.GetTransform().Position());
        Host::TouchInput::Press(p.x, p.y);
        Host::TouchInput::Release(p.x, p.y);
        Frames(1);
    }
    // A value that is absent or not text becomes a visible marker, so a comparison fails with a
    // readable message instead of dereferencing null.
    static std::string Str(const Nimbra::NimbraValue& v)
    {
        return v.Text() != nullptr ? *v.Text() : "<none>";
    }
    // Gives false both for a stored false and for a value that is not a bool.
    static bool Flag(const Nimbra::NimbraValue& v) { return v.Get<bool>() != nullptr && *v.Get<bool>(); }
    // Null means that no layer of this type is open, which is how the tests check that a tooltip
    // has closed.
    template <class T> T* Open() const { return manager->GetLayer<T>(); }
    static std::string LabelText(Host::SceneObject& root, const std::string& path)
    {
        Host::SceneObject* o = root.Find(path);
        Host::Label* label = o != nullptr ? o->GetComponent<Host::Label>() : nullptr;
        return label != nullptr ? label->Text : "<none>";
    }
};

TEST_F(TooltipFacadeTest, ACrateTooltipOpensClosesOnTheSecondTouchAndOpensOnTheThird)
{
    Host::SceneObject& slot = Widget("CrateSlot");
    // The facade hangs the crate layer under the child of this name. A plain object is enough
    // here, without the arrow settings of the other anchors.
    Host::SceneObject& anchor = world->GetScene().CreateObject("AnchorRewardBoxToolTip", &slot);
    Torka::RewardBoxData box;
    // Each number shows up in a bound value below: the gold range as "10 - 20", the card total as
    // "x12". In the fixed counts the 2 turns the rare row on and the 0 leaves the elite row off.
    box.gold = {10, 20};
    box.totalCardCount = 12;
    box.fixCountInUI = {2, 0};
    std::vector<bool> clicks;
    const auto show = [&] {
        Tooltip::ShowRewardBoxTooltip(&slot, box, [&](bool open) { clicks.push_back(open); });
    };

    show();
    Torka::Tooltip_RewardBoxUI* crate = Open<Torka::Tooltip_RewardBoxUI>();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Owner().Parent(), &anchor);
    // The crate's values are read from the shared root node, not from a node of the layer itself.
    Nimbra::NimbraDatayard* root = Torka::NimbraRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Str(root->Get("Gold")), "10 - 20");
    EXPECT_EQ(Str(root->Get("TotalCard")), "x12");
    EXPECT_EQ(Flag(root->Get("ShowRareCard")), true);
    EXPECT_EQ(Flag(root->Get("ShowEliteCard")), false);

    // The press of the second touch closes it; the click that follows opens nothing.
    const Host::Vector3 p = manager->UICamera()->WorldToScreenPoint(slot.GetTransform().Position());
    Host::TouchInput::Press(p.x, p.y);
    EXPECT_EQ(Open<Torka::Tooltip_RewardBoxUI>(), nullptr);
    Host::TouchInput::Release(p.x, p.y);
    // The press removed the layer but the facade still remembers the slot, so this call is taken
    // as the closing touch: it opens nothing and reports false. It also uses up the memory, which
    // is why the next call opens again.
    show();
    EXPECT_EQ(Open<Torka::Tooltip_RewardBoxUI>(), nullptr);
    show();
    EXPECT_NE(Open<Torka::Tooltip_RewardBoxUI>(), nullptr);
    // The callback runs once for each call, including the one that opens nothing.
    EXPECT_EQ(clicks, (std::vector<bool>{true, false, true}));
    Frames(10);
}

TEST_F(TooltipFacadeTest, AGuideTooltipTogglesOnTheActiveWidgetOrElseOnTheParent)
{
    struct Case
    {
        const char* what;
        bool withWidget;
    };
    for (const Case& c : {Case{"no active widget", false}, Case{"an active widget", true}}) {
        SCOPED_TRACE(c.what);
        // The case text goes into the names, so the widgets of the two rounds stay distinct in the
        // one scene.
        Host::SceneObject& parent = Widget(std::string("GuideParent_") + c.what, {0, 0, 0});
        Host::SceneObject& anchor = Anchor(parent, "Anchor_TooltipGuide", Torka::ArrowDir::Left);
        anchor.GetTransform().SetLocalPosition({0, 30, 0});
        Host::SceneObject& active = Widget(std::string("Active_") + c.what, {0, 50, 0});
        Host::SceneObject* widget = c.withWidget ? &active : nullptr;
        // The anchor stands at height 30 and the active widget at 50. With the active widget the
        // layer therefore sits 50 - 30 = 20 above the anchor; without it the local height stays 0.
        Tooltip::ShowGuideTooltip(&parent, widget, "Armour", "Tooltip_Guide_HUD");
        Torka::Tooltip_GuideUI* guide = Open<Torka::Tooltip_GuideUI>();
        ASSERT_NE(guide, nullptr);
        // The toggle is keyed on the active widget when there is one, although the layer hangs
        // under the parent's anchor in both cases.
        EXPECT_EQ(Tooltip::PrevTooltipParentObj(), c.withWidget ? &active : &parent);
        EXPECT_EQ(guide->Owner().Parent(), &anchor);
        EXPECT_FLOAT_EQ(guide->Owner().GetTransform().LocalPosition().y, c.withWidget ? 20.0f : 0.0f)
            << "at the widget's height, else at the anchor's own position";
        EXPECT_EQ(LabelText(guide->Owner(), "Description_Label"), "Armour");
        Host::Transform& arrow = guide->Owner().Find("Icon_Arrow")->GetTransform();
        EXPECT_FLOAT_EQ(arrow.LocalPosition().x, 3);
        EXPECT_FLOAT_EQ(arrow.LocalPosition().y, -12);
        // The same call again closes instead of reopening.
        guide->Close(true);
        // Closing the layer directly did not clear the remembered target, so this repeated call is
        // consumed as the second touch.
        Tooltip::ShowGuideTooltip(&parent, widget, "Armour", "Tooltip_Guide_HUD");
        EXPECT_EQ(Open<Torka::Tooltip_GuideUI>(), nullptr);
        Tooltip::ForgetPrevTooltip();
    }
}

TEST_F(TooltipFacadeTest, TheProfileBubblesArrowIsForcedLeftOrMirroredRight)
{
    struct Case
    {
        bool leftArrow;
        float rotationZ;
        float scaleX;
    };
    // The anchor's own direction is Top in both rounds, so the rotation and the mirroring can only
    // come from the flag passed to the call.
    for (const Case& c : {Case{false, 90, -1}, Case{true, 270, 1}}) {
        SCOPED_TRACE(c.leftArrow);
        Host::SceneObject& screen = Widget(c.leftArrow ? "LeftScreen" : "RightScreen");
        Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(screen, Torka::NimbraRoot());
        Host::SceneObject& anchor = Anchor(screen, "ProfileAnchor", Torka::ArrowDir::Top);
        // The anchor is found by its tag, made of "Anchor_", the prefix "Chat_" given to the call
        // and the popup type "Profile_Button". The object's own name plays no part.
        anchor.AddComponent<Nimbra::NimbraTag>().Name = "Anchor_Chat_Profile_Button";
        int opened = 0;
        Tooltip::ShowProfileButtonTooltip(
            &node, &screen, "Pilot", [&] { ++opened; }, "Chat_", c.leftArrow);
        Torka::Tooltip_ButtonUI* bubble = Open<Torka::Tooltip_ButtonUI>();
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->Owner().Parent(), &anchor);
        Host::Transform& arrow = bubble->Owner().Find("Icon_Arrow")->GetTransform();
        // Brings the angle into 0 to 360 before comparing: -90 becomes 270, and 270 becomes 630
        // and then 270 again.
        EXPECT_NEAR(std::fmod(arrow.LocalEulerAngles().z + 360.0f, 360.0f), c.rotationZ, 0.01f);
        EXPECT_FLOAT_EQ(arrow.LocalScale().x, c.scaleX);
        EXPECT_EQ(Str(bubble->Datayard()->Get("PopupType")), "Profile_Button");
        EXPECT_EQ(Str(bubble->Datayard()->Get("PopupTitle")), "Pilot");
        // A profile bubble has a single action, so the second slot must stay unset, not merely do
        // nothing.
        EXPECT_TRUE(bubble->Datayard()->Get("OnAction2").IsNone());
        EXPECT_TRUE(bubble->RunAction(1));
        EXPECT_EQ(opened, 1);
        bubble->Close(true);
        Tooltip::ForgetPrevTooltip();
    }
}

TEST_F(TooltipFacadeTest, AUnitNameTagSurvivesADragAndClosesOnItsTimer)
{
    Torka::GetGameData()->ShowUiData = std::make_shared<Torka::ShowUiData>();
    // The tag's lifetime comes from this value, so it is set before the tag opens; half a second
    // keeps the wait short.
    Torka::GetGameData()->ShowUiData->showEnemyInfoDuration = 0.5f;
    Host::SceneObject& unit = Widget("Unit");
    Host::SceneObject& anchor = world->GetScene().CreateObject("Anchor_TooltipTag", &unit);
    // The drag of the battlefield went down before the tag opened.
    Host::TouchInput::Press(600, 20);
    Tooltip::ShowTagTooltip(&unit, "Slowed", true, "Heavy Tank");
    Torka::Tooltip_TagUI* tag = Open<Torka::Tooltip_TagUI>();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->Owner().Parent(), &anchor);
    Host::TouchInput::Move(640, 20);
    Host::TouchInput::Release(640, 20);
    // Comparing the pointer shows that the same layer survived, not that a new one replaced it.
    EXPECT_EQ(Open<Torka::Tooltip_TagUI>(), tag);
    // No touch is sent from here on, so only the timer can close the tag.
    Frames(12);
    EXPECT_EQ(Open<Torka::Tooltip_TagUI>(), nullptr);
}

TEST_F(TooltipFacadeTest, TheDamageTableShowsMagnitudesAndNoDamage)
{
    // Creates the sheet only when there is none, so rows that are already loaded stay in place.
    if (Torka::GetGameData()->BattleDatasheet == nullptr)
        Torka::GetGameData()->BattleDatasheet = std::make_shared<Torka::BattleDatasheet>();
    auto& sheet = *Torka::GetGameData()->BattleDatasheet;
    auto weapon = std::make_shared<Torka::WeaponData>();
    weapon->id = "W_Strike";
    // The table shows the first number of each pair without its sign: -30 gives "30" and 45 gives
    // "45". The light pair starts with 0, so it gives "-" and the no-damage mark although its
    // second number is 5.
    weapon->infantry = {-30, -40};
    weapon->light = {0, 5};
    weapon->heavy = {45, 50};
    weapon->building = {0, 0};
    sheet.WeaponData["W_Strike"] = weapon;
    Torka::CmdrSkillData skill;
    skill.id = "Strike";
    skill.skillType = Torka::CmdrSkillType::weaponAttackTarget;
    // The field holds a comma-separated list; the numbers checked below are those of its first
    // weapon.
    skill.value3 = "W_Strike,W_Other";
    Host::SceneObject& slot = Widget("SkillSlot");
    world->GetScene().CreateObject("Anchor_TooltipDamage", &slot);
    Tooltip::ShowSkillToolTip(&slot, &skill, false);
    Torka::Tooltip_DamageUI* table = Open<Torka::Tooltip_DamageUI>();
    ASSERT_NE(table, nullptr);
    struct Row
    {
        const char* prefix;
        const char* text;
        bool noDamageMark;
    };
    for (const Row& r : {Row{"inf/", "30", false}, Row{"light/", "-", true}, Row{"heavy/", "45", false},
                         Row{"bui/", "-", true}}) {
        SCOPED_TRACE(r.prefix);
        EXPECT_EQ(LabelText(table->Owner(), std::string(r.prefix) + "Label"), r.text);
        const Host::SceneObject* mark = table->Owner().Find(std::string(r.prefix) + "NoDmg");
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->ActiveSelf(), r.noDamageMark);
    }
    Host::TouchInput::Press(10, 10);
    EXPECT_EQ(Open<Torka::Tooltip_DamageUI>(), nullptr);
}

TEST_F(TooltipFacadeTest, BadInputOpensNothingAndDoesNotCrash)
{
    Host::SceneObject& bare = Widget("Bare");
    Host::SceneObject& withAnchor = Widget("WithAnchor");
    Anchor(withAnchor, "Anchor_TooltipGuide");
    struct Case
    {
        const char* what;
        std::function<void()> call;
    };
    // Each case spoils one input and keeps the others usable where it can. The empty text, for
    // example, comes with a valid anchor and template, so nothing else can explain why no layer
    // opens.
    const Case cases[] = {
        {"no target", [] { Tooltip::ShowGuideTooltip(nullptr, nullptr, "text"); }},
        {"no tag target", [] { Tooltip::ShowTagTooltip(nullptr, "text", false, {}); }},
        {"no crate target", [] { Tooltip::ShowRewardBoxTooltip(nullptr, Torka::RewardBoxData{}); }},
        {"a missing template",
         [&] { Tooltip::ShowGuideTooltip(&withAnchor, nullptr, "text", "Tooltip_Missing"); }},
        {"a missing anchor", [&] { Tooltip::ShowGuideTooltip(&bare, nullptr, "text"); }},
        {"an empty text", [&] { Tooltip::ShowGuideTooltip(&withAnchor, nullptr, "", "Tooltip_Guide"); }},
        {"no binding node for a bubble",
         [&] { Tooltip::ShowDeckCopyButtonTooltip(nullptr, &bare, [](int32_t) {}, {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        EXPECT_EQ(Open<Torka::Tooltip_GuideUI>(), nullptr);
        EXPECT_EQ(Open<Torka::Tooltip_TagUI>(), nullptr);
        EXPECT_EQ(Open<Torka::Tooltip_RewardBoxUI>(), nullptr);
        EXPECT_EQ(Open<Torka::Tooltip_ButtonUI>(), nullptr);
        // Several cases share a widget. A target remembered from one case could make the next open
        // nothing because of the toggle and hide what its own bad input does.
        Tooltip::ForgetPrevTooltip();
    }
    Frames(2);
}

}  // namespace
