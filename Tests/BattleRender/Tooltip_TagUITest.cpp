// The unit tag tooltip: it moves under the unit's tag anchor, fills its effect text or unit name, shows
// bubble and arrow only without the name, the name form closes itself after its duration, and every close
// is immediate. A press or drag start anywhere closes the bubble form; the name form closes on a press,
// not on a release.
#include "OstrelLib/Engine/UIFixture.h"

#include "Host/TouchInput.h"
#include "Host/UIWidgets.h"
#include "Scripts/BattleRender/Tooltip_TagUI.h"

namespace Torka::Test {
namespace {

class TooltipTagTest : public OstrelTest::UIFixture
{
public:
    TooltipTagTest()
    {
        Write("Widgets/Tooltip_Tag.json",
              R"({"name": "Tooltip_Tag", "components": [{"type": "Panel"}], "children": [
            {"name": "Background"}, {"name": "Icon_Arrow"},
            {"name": "Label_UnitName", "components": [{"type": "Label"}]},
            {"name": "Anchor_Effective", "children": [{"name": "Effective", "children": [
                {"name": "Effective_Label", "components": [{"type": "Label"}]}]}]}]})");
        Init();
        scene.CreateObject("Anchor_TooltipTag", &unit);
    }

    static std::string Text(Tooltip_TagUI& tag, const char* path)
    {
        Host::SceneObject* obj = tag.Owner().Find(path);
        Host::Label* label = obj != nullptr ? obj->GetComponent<Host::Label>() : nullptr;
        return label != nullptr ? label->Text : "<none>";
    }

    Host::SceneObject& unit = scene.CreateObject("Unit");
};

TEST_F(TooltipTagTest, UnitNameFormClosesItselfAfterItsDuration)
{
    Tooltip_TagUI* tag = manager->AddLayer<Tooltip_TagUI>();
    ASSERT_NE(tag, nullptr);
    tag->Init(unit, "Armour +10%", true, "Heavy Tank", 0.5f);
    EXPECT_EQ(tag->Owner().Parent(), unit.Find("Anchor_TooltipTag"));
    EXPECT_EQ(Text(*tag, "Label_UnitName"), "Heavy Tank");
    EXPECT_EQ(Text(*tag, "Anchor_Effective/Effective/Effective_Label"), "Armour +10%");
    EXPECT_FALSE(tag->Owner().Find("Background")->ActiveSelf());
    EXPECT_FALSE(tag->Owner().Find("Icon_Arrow")->ActiveSelf());
    Frames(8, 0.05f);
    EXPECT_EQ(manager->GetLayer<Tooltip_TagUI>(), tag);
    Frames(4, 0.05f);
    EXPECT_EQ(manager->GetLayer<Tooltip_TagUI>(), nullptr);
}

TEST_F(TooltipTagTest, TextFormShowsBubbleAndEveryCloseIsImmediate)
{
    Tooltip_TagUI* tag = manager->AddLayer<Tooltip_TagUI>();
    ASSERT_NE(tag, nullptr);
    tag->Init(unit, "Slowed", false, "Heavy Tank", 0.5f);
    EXPECT_EQ(Text(*tag, "Label_UnitName"), "");
    EXPECT_TRUE(tag->Owner().Find("Background")->ActiveSelf());
    EXPECT_FALSE(tag->Owner().Find("Label_UnitName")->ActiveSelf());
    tag->Close(false);
    EXPECT_EQ(manager->GetLayer<Tooltip_TagUI>(), nullptr);
    Frames(20, 0.05f);  // no self-close is left to run on the gone layer
}

TEST_F(TooltipTagTest, PressesAndDragsCloseByForm)
{
    struct Case
    {
        bool nameForm;
        const char* touch;  // what happens while the tag shows
        bool closes;
    };
    const Case cases[] = {
        {false, "press", true}, {false, "release", true}, {false, "drag", true},
        {true, "press", true},  {true, "release", false}, {true, "drag", false},
    };
    for (const Case& c : cases) {
        const std::string touch = c.touch;
        // A release or drag start belongs to a touch that went down before the tag opened.
        if (touch != "press")
            Host::TouchInput::Press(600, 20);
        Tooltip_TagUI* tag = manager->AddLayer<Tooltip_TagUI>();
        ASSERT_NE(tag, nullptr);
        tag->Init(unit, "Slowed", c.nameForm, "Heavy Tank", 0);
        if (touch == "press")
            Host::TouchInput::Press(600, 20);
        else if (touch == "release")
            Host::TouchInput::Release(600, 20);
        else
            Host::TouchInput::Move(620, 20);
        EXPECT_EQ(manager->GetLayer<Tooltip_TagUI>() == nullptr, c.closes)
            << touch << ", name form " << c.nameForm;
        if (Tooltip_TagUI* left = manager->GetLayer<Tooltip_TagUI>())
            left->Close(true);
        // Closed tags no longer listen: these touches reach nothing.
        Host::TouchInput::Release(620, 20);
        Host::TouchInput::Press(600, 20);
        Host::TouchInput::Reset();
    }
}

}  // namespace
}  // namespace Torka::Test
