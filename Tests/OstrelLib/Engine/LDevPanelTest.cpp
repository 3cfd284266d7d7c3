// The developer panel: the grid's cells, rows, line and page breaks and stickers at their worked
// positions (a 400 x 300 panel, 20-high items: rows of 30, a page limit of 210), the listing order, the
// popup's entries, the command kinds, the code entry, the short message, the log and the toggle button,
// and its staying open while other layers close.
#include "OstrelLib/Engine/UIFixture.h"

#include "Externals/OstrelLib/Engine/LClickable.h"
#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Host/AssetStore.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace OstrelLib::Engine {
namespace {

using Host::SceneObject;

// An area of the test template: a W x H panel whose item template is 20 high.
std::string DevAreaJson(int width, int height)
{
    // The item carries the parts of a command of any kind. Frame and its Check start inactive, so
    // a plain button shows neither, and a check box command has to switch Frame on and then Check
    // by its value.
    const std::string item =
        R"({"name": "Item", "components": [{"type": "Sprite", "Width": 50, "Height": 20, "Depth": 2},
             {"type": "BoxCollider", "Size": [50, 20, 1]}], "children": [
             {"name": "Label", "components": [{"type": "Label", "Width": 50, "Height": 8, "Depth": 3}]},
             {"name": "Frame", "active": false, "components": [{"type": "Sprite", "Width": 14, "Height": 14}],
              "children": [{"name": "Check", "active": false, "components": [{"type": "Sprite", "Width": 10, "Height": 10}]}]}]})";
    // The bar has no LayoutInfo of its own here: its 10 x 10 is a template size, and the tests
    // look just at where the panel puts its left edge and its middle.
    const std::string bar =
        R"({"name": "ScrollBar", "components": [{"type": "Sprite", "Width": 10, "Height": 10},
             {"type": "BoxCollider", "Size": [10, 10, 1]}, {"type": "ScrollBar"}],
             "children": [{"name": "Thumb", "components": [{"type": "Sprite", "Width": 10, "Height": 8}]}]})";
    return R"({"name": "Panel", "components": [{"type": "Sprite", "Width": )" + std::to_string(width) +
           R"(, "Height": )" + std::to_string(height) +
           R"(, "Depth": 1}, {"type": "BoxCollider", "Size": [)" + std::to_string(width) + ", " +
           std::to_string(height) + R"(, 1]}], "children": [)" + item + ", " + bar + "]}";
}

// LDevPanel keeps its instance, log and button state in statics, which would carry over from test
// to test. The fixture therefore resets them on both sides of each test, and the helpers below
// turn centre-based widget positions into the corners that the expected tables are written in.
class DevPanelTest : public OstrelTest::UIFixture
{
public:
    DevPanelTest()
    {
        // This comes before Init, so that the UI is set up with no panel state left by an earlier
        // test in the same process.
        LDevPanel::Reset();
        Init();
    }
    ~DevPanelTest() override { LDevPanel::Reset(); }

    // Writes a template with this many columns and opens the layer as the boot does; each under a name of
    // its own, as the asset store reads a template once.
    LDevPanel& Open(int columns = 1)
    {
        const std::string name = "DevPanel" + std::to_string(++mOpened);
        // Commands covers the whole 640 x 360 screen and holds the grid's Panel and a narrower
        // Popup built from the same area. LogView, ShortMessage and EnterCode start inactive. No
        // object here has an LClickable, so those the tests press are added when the layer is set
        // up.
        Write("Widgets/" + name + ".json",
              R"({"name": "DevPanel", "components": [{"type": "Panel"}, {"type": "LDevPanel", "Columns": )" +
                  std::to_string(columns) +
                  R"(, "DogFootImage": "UI/Dog", "CatFootImage": "UI/Cat"}], "children": [
                {"name": "DevButton", "components": [{"type": "UIImage", "Texture": "UI/None", "Width": 20, "Height": 20},
                  {"type": "BoxCollider", "Size": [20, 20, 1]}]},
                {"name": "Commands", "components": [{"type": "Sprite", "Width": 640, "Height": 360},
                  {"type": "BoxCollider", "Size": [640, 360, 1]}], "children": [)" +
                  DevAreaJson(400, 300) + R"(, {"name": "Popup", "children": [)" + DevAreaJson(200, 300) +
                  R"(]}]},
                {"name": "LogView", "active": false, "children": [
                  {"name": "List", "components": [{"type": "TextList", "Width": 300, "Height": 80, "FontSize": 8}]},
                  {"name": "Close", "components": [{"type": "Sprite", "Width": 20, "Height": 20},
                    {"type": "BoxCollider", "Size": [20, 20, 1]}]}]},
                {"name": "ShortMessage", "active": false, "children": [
                  {"name": "Label", "components": [{"type": "Label", "Width": 300, "Height": 10}]}]},
                {"name": "EnterCode", "active": false, "components": [{"type": "InputField", "Width": 100, "Height": 12}]}
              ]})");
        // The result is dereferenced at once, so the template must already be written and must
        // have the LDevPanel component at its root.
        return *manager->AddLayer<LDevPanel>(1000, name);
    }

    // Without an attribute the name doubles as the label, so a member made here is listed in the
    // grid. A test that needs a member without an attribute calls LDevMember::Operation itself.
    static LDevMember Op(
        const std::string& name, std::optional<LDevCommandAttribute> attribute = std::nullopt,
        std::function<void()> invoke = [] {})
    {
        return LDevMember::Operation(name, attribute ? attribute : LDevCommandAttribute(name),
                                     std::move(invoke));
    }
    // Names count from 0: Ops(9) ends with Op8, which is why the page tests look for that label on
    // the second page.
    static std::vector<LDevMember> Ops(int count, const std::string& prefix = "Op")
    {
        std::vector<LDevMember> ops;
        for (int i = 0; i < count; ++i)
            ops.push_back(Op(prefix + std::to_string(i)));
        return ops;
    }

    // An item's top-left corner in layout units: from the panel's top-left, y negative downwards.
    static std::pair<float, float> TopLeft(const SceneObject& item)
    {
        // Local positions run from the panel's centre to the item's centre. A 330 x 20 item at (0,
        // 120) in the 400 x 300 panel gives x = 0 + 200 - 165 = 35 and y = 120 - 150 + 10 = -20.
        const auto* panel = item.Parent()->GetComponent<Host::Widget>();
        const auto* w = item.GetComponent<Host::Widget>();
        const Host::Vector3 p = item.GetTransform().LocalPosition();
        return {p.x + panel->Width / 2 - w->Width / 2, p.y - panel->Height / 2 + w->Height / 2};
    }
    static std::pair<float, float> BarLeftMiddle(const SceneObject& bar)
    {
        // The height of the bar is left out on purpose: y is that of its middle. A bar at local y
        // -120 in a 300-high panel gives -120 - 150 = -270.
        const auto* panel = bar.Parent()->GetComponent<Host::Widget>();
        const auto* w = bar.GetComponent<Host::Widget>();
        const Host::Vector3 p = bar.GetTransform().LocalPosition();
        return {p.x + panel->Width / 2 - w->Width / 2, p.y - panel->Height / 2};
    }
    // Keeps the order of the page, so comparing the result checks the listing order as well as the
    // places. The refs must still point at live items, as each is dereferenced unchecked.
    static std::vector<std::pair<float, float>> Corners(const std::vector<Host::Ref<SceneObject>>& page)
    {
        std::vector<std::pair<float, float>> corners;
        for (const auto& ref : page)
            corners.push_back(TopLeft(*ref.Get()));
        return corners;
    }
    static SceneObject* Find(LDevPanel& panel, const std::string& path) { return panel.Owner().Find(path); }

private:
    int mOpened = 0;
};

// A plain second layer, needed so that the closing test has something to close beside the panel.
class NoticeUI : public Host::Cloneable<NoticeUI, LUILayerBase>
{
public:
    L_UI_LAYER(NoticeUI)
};

using Corner = std::pair<float, float>;

// Two columns share 400 - 30 = 370, so each slot is 185 wide and the item 185 - 40 = 145; the
// second starts at 15 + 185 + 20 = 220. Three columns give 123.3, cut to 123, so items are 83 wide
// and start at 35, 158 and 281. A column count of 0 is laid out as one column.
TEST_F(DevPanelTest, ItemsFillRowsOfTheColumnsFromTheTopLeft)
{
    struct Case
    {
        int columns;
        float itemWidth;  // (400 - 2 x 15) / columns, whole units, less the 2 x 20 margins
        std::vector<Corner> corners;
    };
    const Case cases[] = {
        {0, 330, {{35, -20}, {35, -50}, {35, -80}, {35, -110}, {35, -140}}},
        {1, 330, {{35, -20}, {35, -50}, {35, -80}, {35, -110}, {35, -140}}},
        {2, 145, {{35, -20}, {220, -20}, {35, -50}, {220, -50}, {35, -80}}},
        {3, 83, {{35, -20}, {158, -20}, {281, -20}, {35, -50}, {158, -50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        LDevPanel& panel = Open(c.columns);
        LDevPanel::Init(Ops(5));
        ASSERT_EQ(panel.CommandPanel()->PageCount(), 1);
        EXPECT_EQ(Corners(panel.CommandPanel()->Pages()[0]), c.corners);
        const auto* widget = panel.CommandPanel()->Pages()[0][0].Get()->GetComponent<Host::Widget>();
        EXPECT_EQ(widget->Width, c.itemWidth);
        EXPECT_EQ(widget->Height, 20);
        const auto* box = panel.CommandPanel()->Pages()[0][0].Get()->GetComponent<Host::BoxCollider>();
        EXPECT_EQ(box->Size.x, c.itemWidth) << "the touch area follows";
        // The scroll bar in the middle of the lowest row slot: (15 + 20, 15 + 30 / 2 - 300).
        EXPECT_EQ(BarLeftMiddle(*Find(panel, "Commands/Panel/ScrollBar")), Corner(35, -270));
        // The open panel is reached through a static instance, so each case closes its own and
        // lets a frame pass before the next one opens.
        panel.Close(true);
        Frames(1);
    }
}

// A break ends the current row and adds half a row, however full that row was. In both cases the
// next item lands at -20 - 30 - 15 = -65: a full row must not cost an empty row on top, and a
// half-filled one must not be filled up first.
TEST_F(DevPanelTest, ALineBreakLeavesHalfARowEvenAfterAFullRow)
{
    LDevCommandAttribute broken("C");
    broken.LineBreak = true;
    struct Case
    {
        std::vector<LDevMember> members;
        std::vector<Corner> corners;
    };
    // The break belongs to the item that carries it and acts before it is placed: B itself moves
    // down, not the item after it.
    LDevCommandAttribute soloBreak("B");
    soloBreak.LineBreak = true;
    const Case cases[] = {
        // A and B fill the row; C starts 30 + 15 lower.
        {{Op("A"), Op("B"), Op("C", broken), Op("D")}, {{35, -20}, {220, -20}, {35, -65}, {220, -65}}},
        {{Op("A"), Op("B", soloBreak)}, {{35, -20}, {35, -65}}},
    };
    for (const Case& c : cases) {
        LDevPanel& panel = Open(2);
        LDevPanel::Init(c.members);
        EXPECT_EQ(Corners(panel.CommandPanel()->Pages()[0]), c.corners);
        panel.Close(true);
        Frames(1);
    }
}

// A row may start at 210 but not beyond: Op7 starts there, with its corner at -20 - 210 = -230,
// while Op8 would start at 240 and opens page 1. Fresh would have room below Op8, yet its page
// break gives it page 2.
TEST_F(DevPanelTest, ARowPastThePageLimitOpensAPageThatTheScrollBarShows)
{
    LDevPanel& panel = Open(1);
    LDevCommandAttribute fresh("Fresh");
    fresh.PageBreak = true;
    std::vector<LDevMember> members = Ops(9);  // rows at 0, 30, ..., 210 fit; the ninth opens page 1
    members.push_back(Op("Fresh", fresh));
    LDevPanel::Init(members);
    const PanelLayout& grid = *panel.CommandPanel();
    ASSERT_EQ(grid.PageCount(), 3);
    EXPECT_EQ(grid.Pages()[0].size(), 8u);
    EXPECT_EQ(TopLeft(*grid.Pages()[0][7].Get()), Corner(35, -230));
    EXPECT_EQ(Corners(grid.Pages()[1]), (std::vector<Corner>{{35, -20}}));
    EXPECT_EQ(Corners(grid.Pages()[2]), (std::vector<Corner>{{35, -20}}));
    Host::ScrollBar* bar = Find(panel, "Commands/Panel/ScrollBar")->GetComponent<Host::ScrollBar>();
    // The bar has one step for each page, and its thumb covers one page's share of the whole.
    EXPECT_EQ(bar->NumberOfSteps, 3);
    EXPECT_FLOAT_EQ(bar->BarSize, 1.0f / 3);

    LDevPanel::ToggleCommandPanel();
    EXPECT_EQ(LDevPanel::VisibleLabels().size(), 8u);
    // Three pages lie at the values 0, 0.5 and 1, and a value between them goes to the nearest:
    // 0.4 x 2 = 0.8 rounds to page 1, where cutting off would give page 0. The last move returns
    // to 0 to show that the first page comes back whole.
    const std::vector<std::pair<float, std::vector<std::string>>> moves = {
        {0.5f, {"Op8"}},
        {1, {"Fresh"}},
        {0.4f, {"Op8"}},
        {0, {"Op0", "Op1", "Op2", "Op3", "Op4", "Op5", "Op6", "Op7"}}};
    for (const auto& [value, labels] : moves) {
        bar->SetValue(value);
        EXPECT_EQ(LDevPanel::VisibleLabels(), labels) << value;
    }
}

// Stickers are taken out of the paging and attached below it. Their row costs every page 30, so
// the limit falls from 210 to 180 and the scroll bar moves up from -270 to -240 to make room.
TEST_F(DevPanelTest, StickersStayAtTheBottomOfEveryPageAndTakeTheirRowFromPaging)
{
    LDevPanel& panel = Open(2);
    LDevCommandAttribute log("Log");
    log.Sticker = true;
    LDevCommandAttribute build("Build");
    build.Sticker = true;
    std::vector<LDevMember> members = Ops(15);
    // Log goes in among the operations to show that a sticker leaves no gap in the grid: the two
    // pages hold 14 + 1 items, which are exactly the 15 operations.
    members.insert(members.begin() + 3, Op("Log", log));
    members.push_back(Op("Build", build));
    LDevPanel::Init(members);
    const PanelLayout& grid = *panel.CommandPanel();
    // Down by 210 + 30 - 0: the sticker row's bottom at the panel's bottom margin (300 - 15 - 5).
    EXPECT_EQ(Corners(grid.Attached()), (std::vector<Corner>{{35, -260}, {220, -260}}));
    EXPECT_EQ(grid.PageMaxY(), 180);
    EXPECT_EQ(BarLeftMiddle(*Find(panel, "Commands/Panel/ScrollBar")), Corner(35, -240));
    // Seven rows of two fit under 180 where eight would have fitted under 210.
    ASSERT_EQ(grid.PageCount(), 2);
    EXPECT_EQ(grid.Pages()[0].size(), 14u);
    EXPECT_EQ(Corners(grid.Pages()[1]), (std::vector<Corner>{{35, -20}}));

    LDevPanel::ToggleCommandPanel();
    Find(panel, "Commands/Panel/ScrollBar")->GetComponent<Host::ScrollBar>()->SetValue(1);
    // Stickers come first in the visible labels, ahead of the page's own items, and stay there on
    // the last page.
    EXPECT_EQ(LDevPanel::VisibleLabels(), (std::vector<std::string>{"Log", "Build", "Op14"}));
}

// The target is looked up among the items listed so far, by member name or by label. The list is
// built in one pass, so a target that comes later is not found and the item is simply appended.
TEST_F(DevPanelTest, PlaceAfterInsertsBehindAnEarlierMemberOrLabel)
{
    const auto after = [](const std::string& name, const std::string& target) {
        LDevCommandAttribute a(name);
        a.PlaceAfter = target;
        return LDevMember::Operation(name, a, [] {});
    };
    // Name and label differ here, so that the case placing C after "alpha" can match by the label
    // alone.
    const auto labelled = [](const std::string& name, const std::string& label) {
        return LDevMember::Operation(name, LDevCommandAttribute(label), [] {});
    };
    struct Case
    {
        const char* rule;
        std::vector<LDevMember> members;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"a later member: at the end as it stood",
         {Op("A"), after("B", "D"), Op("C"), Op("D")},
         {"A", "B", "C", "D"}},
        {"a label", {labelled("A", "alpha"), Op("B"), after("C", "alpha")}, {"A", "C", "B"}},
        {"two after one target", {Op("A"), Op("B"), after("X", "A"), after("Y", "A")}, {"A", "Y", "X", "B"}},
        {"no attribute: not listed", {LDevMember::Operation("Init", std::nullopt, [] {}), Op("A")}, {"A"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> order;
        // The listing needs no open panel; it works from the members alone, and the order is read
        // back by member name.
        for (const CommandMemberItem& item : LDevPanel::ListCommandItems(c.members))
            order.push_back(item.Member.MemberName);
        EXPECT_EQ(order, c.order) << c.rule;
    }
}

// In a popup's labels, "---" makes a line break and takes no index, while a text between asterisks
// becomes a heading, shown without them, and does take one. So "one" is 0, "Head" 1 and "two" 2,
// which is the index the callback must get.
TEST_F(DevPanelTest, APopupCountsHeadingsButNotLineBreaksAndHeadingsAreInert)
{
    LDevPanel& panel = Open(2);
    LDevPanel::Init(Ops(2));
    std::vector<std::pair<int, int>> chosen;
    LDevPanel::PopupMenu<int>({{"one", 1}, {"---", 0}, {"*Head*", 0}, {"two", 2}},
                              [&](int index, const int& value) { chosen.emplace_back(index, value); });
    // The grid was closed until now: opening a popup shows the grid too, and its labels come
    // before the popup's.
    EXPECT_EQ(LDevPanel::VisibleLabels(), (std::vector<std::string>{"Op0", "Op1", "one", "Head", "two"}));
    const PanelLayout& popup = *panel.PopupPanel();
    // "one" at row 0, the line break and the heading's own each 45 lower.
    EXPECT_EQ(Corners(popup.Pages()[0]), (std::vector<Corner>{{35, -20}, {35, -65}, {35, -110}}));
    const auto* heading = popup.Pages()[0][1].Get()->Find("Label")->GetComponent<Host::Label>();
    EXPECT_EQ(heading->GetColor(), (Host::Color{157 / 255.0f, 200 / 255.0f, 1, 1}));

    // A heading is listed among the visible labels, but a press on it reports false and leaves the
    // callback uncalled.
    EXPECT_FALSE(LDevPanel::Press("Head"));
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(LDevPanel::Press("two"));
    EXPECT_EQ(chosen, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_FALSE(Find(panel, "Commands")->ActiveSelf()) << "a choice closes the grid and the popup";
    EXPECT_TRUE(LDevPanel::VisibleLabels().empty());
}

// The second argument of PopupMenu hides the main panel while the popup is up. That is no lasting
// setting: the next SetPanelVisible decides anew for both, here the grid shown and the popup gone.
TEST_F(DevPanelTest, HidingTheMainPanelLastsUntilTheNextVisibilityChange)
{
    LDevPanel& panel = Open(2);
    LDevPanel::Init(Ops(2));
    LDevPanel::PopupMenu({{"only", [] {}}}, true);
    EXPECT_FALSE(Find(panel, "Commands/Panel")->ActiveSelf());
    EXPECT_EQ(LDevPanel::VisibleLabels(), (std::vector<std::string>{"only"}));
    LDevPanel::SetPanelVisible(true, false);
    EXPECT_TRUE(Find(panel, "Commands/Panel")->ActiveSelf());
    EXPECT_FALSE(Find(panel, "Commands/Popup")->ActiveSelf());
    EXPECT_EQ(LDevPanel::VisibleLabels(), (std::vector<std::string>{"Op0", "Op1"}));
}

// Entries are found by their label, so labels must be unique. The check comes before any change:
// after both throws the grid is still closed and the popup's first page is empty.
TEST_F(DevPanelTest, APopupWithRepeatedLabelsThrowsBeforeShowingAnything)
{
    LDevPanel& panel = Open(2);
    LDevPanel::Init(Ops(1));
    // The labels are made from the values in this form, so the repeated 3 is a repeated label.
    EXPECT_THROW(LDevPanel::PopupMenu<int>(std::vector<int>{3, 4, 3}, [](int, const int&) {}),
                 std::invalid_argument);
    EXPECT_THROW(LDevPanel::PopupMenu({{"a", [] {}}, {"a", [] {}}}), std::invalid_argument);
    EXPECT_FALSE(Find(panel, "Commands")->ActiveSelf());
    EXPECT_TRUE(panel.PopupPanel()->Pages()[0].empty());
    // The twelve-pair form keeps the first place of a repeated name with the later action.
    std::string ran;
    // A pair without a name is left out together with its action, which is how optional entries
    // can stand in the middle of a call.
    LDevPanel::PopupMenu(
        "x", [&] { ran = "first"; }, std::nullopt, [&] { ran = "skipped"; }, "y", [] {}, "x",
        [&] { ran = "second"; });
    EXPECT_EQ(LDevPanel::VisibleLabels(), (std::vector<std::string>{"Op0", "x", "y"}));
    EXPECT_TRUE(LDevPanel::Press("x"));
    EXPECT_EQ(ran, "second");
}

TEST_F(DevPanelTest, EachMemberKindActsOnItsItem)
{
    LDevPanel& panel = Open(2);
    int runs = 0;
    bool flag = false;
    int mode = 5;
    // Each kind builds its label differently: a bool keeps its plain text, a string appends the
    // value, and an enum appends the underlined name of the value. Note has no getter, so its
    // label stands alone. The enum's values are given out of order to show that stepping goes by
    // value.
    std::vector<LDevMember> members = {
        Op("Go", std::nullopt, [&] { ++runs; }),
        LDevMember::BoolProperty(
            "Flag", LDevCommandAttribute("flag"), [&] { return flag; }, [&](bool v) { flag = v; }),
        LDevMember::StringProperty("Build", LDevCommandAttribute("build "), [] { return std::string("12"); },
                                   {}),
        LDevMember::EnumProperty(
            "Mode", LDevCommandAttribute("mode"), {{5, "Max"}, {0, "Slow"}, {1, "Fast"}},
            [&] { return mode; }, [&](int v) { mode = v; }),
        LDevMember::StringProperty("Note", LDevCommandAttribute("note"), {}, {}),
    };
    LDevPanel::Init(members);
    LDevPanel::ToggleCommandPanel();
    EXPECT_EQ(LDevPanel::VisibleLabels(),
              (std::vector<std::string>{"Go", "flag", "build 12", "mode:[u]Max[/u]", "note"}));

    // The check box: the label's left edge 50 right of the item's; the box shows the value.
    SceneObject& check = *panel.Commands()[1]->ButtonObj();
    const auto* label = check.Find("Label")->GetComponent<Host::Widget>();
    // The item is 145 wide, so its left edge lies at -72.5 from the centre and the label must
    // start at -22.5, clear of the check box.
    EXPECT_EQ(label->GetTransform().LocalPosition().x - label->Width / 2, -145.0f / 2 + 50);
    EXPECT_TRUE(check.Find("Frame")->ActiveSelf());
    EXPECT_FALSE(check.Find("Frame/Check")->ActiveSelf());
    EXPECT_TRUE(LDevPanel::Press("flag"));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(check.Find("Frame/Check")->ActiveSelf());
    EXPECT_EQ(panel.ActiveCommand(), panel.Commands()[1].get());

    // The last value wraps to the first (by value: Slow 0, Fast 1, Max 5).
    EXPECT_TRUE(LDevPanel::Press("mode:[u]Max[/u]"));
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(LDevPanel::Press("mode:[u]Slow[/u]"));
    EXPECT_EQ(mode, 1);
    // The variable changes behind the panel's back, so the label still reads Fast when the next
    // press looks for it.
    mode = 3;  // not a value of the list: the next press gives the first
    EXPECT_TRUE(LDevPanel::Press("mode:[u]Fast[/u]"));
    EXPECT_EQ(mode, 0);

    // A button closes the grid before its operation runs.
    EXPECT_TRUE(LDevPanel::Press("Go"));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Find(panel, "Commands")->ActiveSelf());
    // With one argument the command pressed last is renamed, here Go. With two, the first is the
    // label to look for, and one that is not found changes nothing.
    LDevPanel::RenameButton("Go again");
    LDevPanel::RenameButton("flag", "FLAG");
    LDevPanel::RenameButton("nothing", "x");
    LDevPanel::ToggleCommandPanel();
    EXPECT_EQ(LDevPanel::VisibleLabels(),
              (std::vector<std::string>{"Go again", "FLAG", "build 12", "mode:[u]Slow[/u]", "note"}));
}

// A default member has a name and an attribute but no supported kind. Init must throw even though
// a valid member comes first, and the text names the member, "Counter", rather than its label,
// "counter".
TEST_F(DevPanelTest, AnUnsupportedMemberKindStopsTheBuildNamingTheMember)
{
    Open(2);
    LDevMember odd;
    odd.MemberName = "Counter";
    odd.Attribute = LDevCommandAttribute("counter");
    try {
        LDevPanel::Init({Op("A"), odd});
        // Without this line the test would pass when Init throws nothing.
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "LDevPanel : Not supported member type for Counter");
    }
}

// The whole text must be one int, with spaces around it and a sign allowed. Anything else gives 0:
// "12x" is not read as 12, and 99999999999 is above the int limit of 2147483647. The callback
// therefore cannot tell a typed 0 from a bad entry.
TEST_F(DevPanelTest, TheCodeEntryPassesTheNumberOrZeroOncePerSubmit)
{
    LDevPanel& panel = Open(2);
    LDevPanel::Init({});
    EXPECT_FALSE(LDevPanel::SubmitCode("1")) << "not shown";
    const std::pair<const char*, int> cases[] = {{"", 0},    {"abc", 0}, {"12x", 0}, {"42", 42},
                                                 {" 7 ", 7}, {"-3", -3}, {"+8", 8},  {"99999999999", 0}};
    for (const auto& [text, number] : cases) {
        // Collecting the calls in a list checks both the number and that the callback ran exactly
        // once. Submitting also hides the field, so each case has to show it again.
        std::vector<int> got;
        LDevPanel::ShowEnterCode([&got](int n) { got.push_back(n); });
        EXPECT_TRUE(Find(panel, "EnterCode")->ActiveSelf());
        EXPECT_TRUE(LDevPanel::SubmitCode(text));
        EXPECT_EQ(got, std::vector<int>{number}) << "\"" << text << "\"";
        EXPECT_FALSE(Find(panel, "EnterCode")->ActiveSelf());
    }
}

// The second message comes at 3 s and must stay until 3 + 4 = 7 s. It is still there at 6.9 s,
// when the first message's time is long over, and gone at 7.1 s.
TEST_F(DevPanelTest, ANewShortMessageRestartsTheFourSeconds)
{
    LDevPanel& panel = Open(2);
    LDevPanel::Init({});
    SceneObject& message = *Find(panel, "ShortMessage");
    LDevPanel::ShowShortMessage("first {0}", 1);
    Frames(30, 0.1f);  // 3 s
    LDevPanel::ShowShortMessage("{0} and {1}", "second", 2);
    EXPECT_EQ(message.Find("Label")->GetComponent<Host::Label>()->Text, "second and 2");
    Frames(39, 0.1f);  // 6.9 s: the first would have gone at 4
    EXPECT_TRUE(message.ActiveSelf());
    // Two frames take the time clearly past 7 s, so small errors in the sum of 0.1 steps do not
    // matter.
    Frames(2, 0.1f);
    EXPECT_FALSE(message.ActiveSelf());
}

// Lines are kept apart from the layer, so one logged before it opens is not lost. The view first
// takes over the kept lines, then the panel adds its starting line, and later ones go to both
// places, even while the view is hidden.
TEST_F(DevPanelTest, TheLogViewShowsTheEarlierLinesThenItsOwn)
{
    LDevPanel::AddLog("before");
    LDevPanel& panel = Open(2);
    LDevPanel::Init({});
    LDevPanel::AddLog("after");
    const auto* list = Find(panel, "LogView/List")->GetComponent<Host::TextList>();
    const std::vector<std::string> lines = {"before", "Grisholm : Logging started.", "after"};
    EXPECT_EQ(list->Paragraphs(), lines);
    EXPECT_EQ(LDevPanel::Lines(), lines);
    // The list stays scrolled to its end, so that the newest line is in view.
    EXPECT_EQ(list->ScrollValue(), 1);

    EXPECT_FALSE(LDevPanel::IsLogVisible());
    LDevPanel::ToggleLogView();
    EXPECT_TRUE(LDevPanel::IsLogVisible());
    Find(panel, "LogView/Close")->GetComponent<LClickable>()->OnClick();
    EXPECT_FALSE(LDevPanel::IsLogVisible());
    LDevPanel::ClearLog();
    EXPECT_TRUE(list->Paragraphs().empty());
}

// The static calls must be usable before any layer exists. Those that need the panel do nothing,
// while the log and the button's wanted state are remembered.
TEST_F(DevPanelTest, TheToggleButtonOpensTheGridAndIsKeptWithoutALayer)
{
    // Without the layer: operations do nothing, the log and the button's state are kept.
    LDevPanel::ShowDevButton(true);
    EXPECT_TRUE(LDevPanel::IsDevButtonVisible());
    LDevPanel::ToggleCommandPanel();
    LDevPanel::ShowShortMessage("x");
    LDevPanel::PopupMenu({{"a", [] {}}});
    EXPECT_FALSE(LDevPanel::Press("a"));
    EXPECT_TRUE(LDevPanel::VisibleLabels().empty());
    LDevPanel::AddLog("kept");
    EXPECT_EQ(LDevPanel::Lines(), std::vector<std::string>{"kept"});
    int inits = 0;
    // A member named Init without an attribute is not a button: it is run by LDevPanel::Init, and
    // that happens even with no layer open.
    LDevPanel::Init({LDevMember::Operation("Init", std::nullopt, [&] { ++inits; })});
    EXPECT_EQ(inits, 1);

    LDevPanel& panel = Open(2);
    // The button was asked for above, yet ends up hidden: the Init member's own ShowDevButton call
    // has the last word over the kept state.
    LDevPanel::Init(
        {Op("A"), LDevMember::Operation("Init", std::nullopt, [] { LDevPanel::ShowDevButton(false); })});
    // The dog image replaces the template's "UI/None" as the default; SetCatFoot then swaps the
    // texture at once.
    EXPECT_EQ(Find(panel, "DevButton")->GetComponent<Host::UIImage>()->Texture, "UI/Dog");
    EXPECT_FALSE(LDevPanel::IsDevButtonVisible()) << "the command class's Init hid it";
    LDevPanel::ShowDevButton(true);
    EXPECT_TRUE(Find(panel, "DevButton")->ActiveSelf());
    EXPECT_TRUE(LDevPanel::IsDevButtonVisible());
    panel.SetCatFoot(true);
    EXPECT_EQ(Find(panel, "DevButton")->GetComponent<Host::UIImage>()->Texture, "UI/Cat");

    LClickable* button = Find(panel, "DevButton")->GetComponent<LClickable>();
    button->OnClick();
    EXPECT_EQ(LDevPanel::VisibleLabels(), std::vector<std::string>{"A"});
    // A press on the grid's background keeps it; one outside the panel closes it.
    LDevPanel::PopupMenu({{"p", [] {}}});
    // Panel lies inside the full-screen Commands object, and each has its own click action: the
    // inner one drops just the popup, the outer one closes everything.
    Find(panel, "Commands/Panel")->GetComponent<LClickable>()->OnClick();
    EXPECT_EQ(LDevPanel::VisibleLabels(), std::vector<std::string>{"A"});
    Find(panel, "Commands")->GetComponent<LClickable>()->OnClick();
    EXPECT_TRUE(LDevPanel::VisibleLabels().empty());
    button->OnClick();
    button->OnClick();
    EXPECT_TRUE(LDevPanel::VisibleLabels().empty()) << "a second press closes it";
}

// Closing the other layers must pass over the panel: Notice goes, while the same panel object
// stays the instance and still answers. The frames let the closing finish before the list of
// layers is compared.
TEST_F(DevPanelTest, ThePanelOutlivesTheClosingOfTheOtherLayers)
{
    WriteLayer("Notice");
    LDevPanel& panel = Open(2);
    LDevPanel::Init({Op("A")});
    manager->AddLayer<NoticeUI>(900, "Notice");
    manager->CloseOpenOtherLayers(true);
    Frames(2);
    EXPECT_EQ(LDevPanel::Instance(), &panel);
    EXPECT_EQ(manager->OtherLayers(), std::vector<LUILayerBase*>{&panel});
    LDevPanel::ToggleCommandPanel();
    EXPECT_EQ(LDevPanel::VisibleLabels(), std::vector<std::string>{"A"});
}

// Here the real template is loaded in place of a test one, and the grid, popup, log, code entry
// and message are all opened together, so that their widgets are laid out when they are measured.
TEST_F(DevPanelTest, TheShippedTemplateFitsTheScreenWithAFullGrid)
{
    Host::AssetStore::SetBuiltInRoot(std::filesystem::path(TORKA_SOURCE_DIR) / "Data/Assets");
    LDevPanel& panel = *manager->AddLayer<LDevPanel>(1000, "DevPanel");
    // Enough long-labelled commands to need more than one page, which the test checks below, plus
    // two stickers so that the lowest row is in use as well.
    std::vector<LDevMember> members = Ops(39, "A long command label ");
    for (const char* name : {"Log", "Version"}) {
        LDevCommandAttribute sticker(name);
        sticker.Sticker = true;
        members.push_back(Op(name, sticker));
    }
    LDevPanel::Init(members);
    LDevPanel::ToggleCommandPanel();
    LDevPanel::PopupMenu<int>(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, [](int, const int&) {});
    LDevPanel::ToggleLogView();
    LDevPanel::ShowEnterCode([](int) {});
    LDevPanel::ShowShortMessage("message");
    EXPECT_GT(panel.CommandPanel()->PageCount(), 1);
    // The 640 x 360 screen has its origin in the centre, so no edge may pass 320 across or 180 up
    // and down, with half a unit for rounding. A 100-wide widget centred at x = 270 just reaches
    // 320.
    for (const Host::Widget* w : panel.Owner().GetComponentsInChildren<Host::Widget>()) {
        const Host::Vector3 c = w->GetTransform().Position();
        EXPECT_LE(std::abs(c.x) + w->Width / 2, 320.5f) << w->Owner().Name();
        EXPECT_LE(std::abs(c.y) + w->Height / 2, 180.5f) << w->Owner().Name();
    }
    Frames(1);
    // After a frame has run, no asset that the template asked for may be on the store's list of
    // missing ones.
    EXPECT_TRUE(Host::AssetStore::BuiltIn().Missing().empty());
}

}  // namespace
}  // namespace OstrelLib::Engine
