// The scroll bar's stepped value with its thumb and change callbacks, and the text list's kept,
// wrapped and scrolled lines.
#include "Host/Scene.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Host {
namespace {

// The first test drives a scroll bar by value, by drag and by step count, checking the snapped
// value, the thumb's place and the number of callbacks. The second feeds paragraphs to a text
// list, which drops the oldest, wraps the rest by glyph width and shows a window of lines through
// child label objects.
TEST(ScrollBarTest, TheValueSnapsToItsStepsAndTheThumbFollows)
{
    World world;
    SceneObject& object = world.GetScene().CreateObject("Bar");
    object.AddComponent<Sprite>().Width = 200;
    SceneObject& thumbObj = world.GetScene().CreateObject("Thumb", &object);
    Sprite& thumb = thumbObj.AddComponent<Sprite>();
    ScrollBar& bar = object.AddComponent<ScrollBar>();
    int changes = 0;
    bar.onChange.push_back([&] { ++changes; });
    bar.NumberOfSteps = 5;
    // The thumb takes 0.2 of the 200 width, which is 40, and leaves 160 to travel.
    bar.SetBarSize(0.2f);
    struct Case
    {
        float set;
        float value;
        float thumbX;  // -100 + 20 + value x (200 - 40)
        int changes;
    };
    // The rows share one bar and run in order, so the counts accumulate. Five steps lie 0.25
    // apart: 0.3 / 0.25 = 1.2 rounds to step 1, and 0.26 lands there again without a callback.
    const Case cases[] = {{0.3f, 0.25f, -40, 1}, {0.26f, 0.25f, -40, 1}, {2, 1, 80, 2}, {-1, 0, -80, 3}};
    for (const Case& c : cases) {
        bar.SetValue(c.set);
        EXPECT_FLOAT_EQ(bar.Value, c.value) << c.set;
        EXPECT_FLOAT_EQ(thumbObj.GetTransform().LocalPosition().x, c.thumbX) << c.set;
        EXPECT_EQ(changes, c.changes) << c.set << ": only a change calls back";
    }
    EXPECT_EQ(thumb.Width, 40);
    // A drag of 80 along the 160 the thumb travels: half way.
    bar.OnDragStart();
    // The last row left the value at 0, so 80 / 160 gives exactly 0.5.
    bar.OnDrag({80, 0, 0});
    EXPECT_FLOAT_EQ(bar.Value, 0.5f);
    bar.SetNumberOfSteps(2);
    EXPECT_FLOAT_EQ(bar.Value, 1) << "re-snapped (halves round away from zero)";
}

TEST(TextListTest, KeepsTheLatestParagraphsWrapsThemAndShowsTheScrolledWindow)
{
    World world;
    SceneObject& object = world.GetScene().CreateObject("List");
    TextList& list = object.AddComponent<TextList>();
    list.FontSize = 8;  // 6 wide: 5 glyphs in 30
    list.Width = 30;
    list.Height = 24;  // three lines
    list.ParagraphHistory = 3;
    for (const char* text : {"zero", "one", "abcdefghijkl", "three"})
        list.Add(text);
    EXPECT_EQ(list.Paragraphs(), (std::vector<std::string>{"one", "abcdefghijkl", "three"}));
    // The long paragraph wraps into abcde, fghij and kl, making five lines in all; scroll 0 shows
    // the first three and scroll 1 the last three.
    EXPECT_EQ(list.VisibleLines(), (std::vector<std::string>{"one", "abcde", "fghij"}));
    list.SetScrollValue(1);
    EXPECT_EQ(list.VisibleLines(), (std::vector<std::string>{"fghij", "kl", "three"}));
    // The shown lines are labels, left-aligned, from the top.
    const auto* first = object.Find("Line0")->GetComponent<Label>();
    EXPECT_EQ(first->Text, "fghij");
    EXPECT_EQ(object.Find("Line0")->GetTransform().LocalPosition(), (Vector3{0, 8, 0}));
    // "kl" is 12 wide, so its centre sits at -15 + 6 = -9, while a full line centres on 0.
    EXPECT_EQ(object.Find("Line1")->GetTransform().LocalPosition(), (Vector3{-9, 0, 0}));
    list.Clear();
    EXPECT_TRUE(list.VisibleLines().empty());
    // Clearing keeps the line object and only deactivates it.
    EXPECT_FALSE(object.Find("Line0")->ActiveSelf());
}

}  // namespace
}  // namespace Host
