// The chat items' layout in a scroll view of 200 units (y from -100 to 100): new lines and the view's
// scroll position, the new-message separator, the card-support filter and a short list.
#include "UI/LobbyShellFixture.h"
#include "UI/Social/ChatItemFixture.h"

#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Render/SmoothMove.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Social/CorpsChat/ChatItemComposer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

// A line of a given height; card requests show under the support filter.
class ComposerTestLine : public Torka::ChatItem
{
public:
    // `Init` comes first, as the item's object is used right after it. The height goes on the
    // background widget, which is what the composer measures when it stacks the lines.
    ComposerTestLine(Torka::ChatItemView& view, double time, int height, bool cardRequest)
        : mCardRequest(cardRequest)
    {
        Init(view, "CorpsChatUnit");
        SetBasicInfo("OTHER00001", "Other", time, Torka::CorpsChatType2::Message);
        ItemObj()->Find("Background")->GetComponent<Host::Widget>()->Height = static_cast<float>(height);
    }
    bool IsCardRequest() const override { return mCardRequest; }

private:
    bool mCardRequest;
};

class ChatItemComposerTest : public ChatItemFixture
{
protected:
    // The base fixture goes first, since the composer is built from its view and scroll. The
    // separator is created here but takes no place in the list until there are unread lines.
    void SetUp() override
    {
        ChatItemFixture::SetUp();
        composer = std::make_unique<Torka::ChatItemComposer>(view, scroll, view.node);
        composer->CreateSeparator();
    }
    void TearDown() override
    {
        // The composer is released before the base fixture takes down the view and scroll it was
        // built on.
        composer.reset();
        ChatItemFixture::TearDown();
    }
    // The time orders the lines and is also the key by which `RemoveItem` finds them, so lines in
    // one test need distinct times.
    std::shared_ptr<Torka::ChatItem> Line(double time, int height = 30, bool cardRequest = false)
    {
        return std::make_shared<ComposerTestLine>(view, time, height, cardRequest);
    }
    // Lines at times from, from + 1, ... of 30 units.
    std::vector<std::shared_ptr<Torka::ChatItem>> Lines(int count, double from)
    {
        std::vector<std::shared_ptr<Torka::ChatItem>> lines;
        for (int i = 0; i < count; ++i)
            lines.push_back(Line(from + i));
        return lines;
    }
    // Positions come in list order and include hidden items and a placed separator, so an index
    // here matches the one in `ChatItems()`. Each value is the top edge of its item.
    std::vector<int> Positions() const
    {
        std::vector<int> out;
        for (int i = 0; i < composer->ChatItems().Count(); ++i)
            out.push_back(composer->ChatItems().GetValueAt(i)->Pos());
        return out;
    }
    // The list must not be empty, or the index would be -1.
    const Torka::ChatItem& Last() const
    {
        return *composer->ChatItems().GetValueAt(composer->ChatItems().Count() - 1);
    }

    std::unique_ptr<Torka::ChatItemComposer> composer;
};

TEST_F(ChatItemComposerTest, ThreeShortLinesHugTheTop)
{
    composer->AddItems(Lines(3, 100), nullptr);
    // The first line's top is at the view's top, 100, and each next one is 30 lower. The last ends
    // at 10, far above the bottom at -100.
    EXPECT_EQ(Positions(), (std::vector<int>{100, 70, 40}));
    Frames(2);
    const auto& first = *composer->ChatItems().GetValueAt(0);
    EXPECT_EQ(first.ItemObj()->GetTransform().LocalPosition().y, 100) << "moved there at once: tab hidden";
    EXPECT_EQ(scroll->ClipMinY(), -100) << "all in view: no scroll";
}

TEST_F(ChatItemComposerTest, ScrolledUpNewLinesKeepTheViewWithTheLastLineInViewTheyScrollIn)
{
    // The tenth line's top is at 100 - 9 * 30 = -170 and its bottom at -200, which is where the
    // view's lower edge must be.
    composer->AddItems(Lines(10, 100), nullptr);
    // Ten lines of 30 from the top edge; the view followed the last one down.
    EXPECT_EQ(Last().Pos(), -170);
    EXPECT_EQ(scroll->ClipMinY(), -200);
    ASSERT_TRUE(composer->IsBottomVisible());

    // Moving by -100 raises the view's lower edge from -200 to -100, so the last line is out of
    // view.
    scroll->MoveRelative({0, -100, 0});  // the player scrolls up
    ASSERT_FALSE(composer->IsBottomVisible());
    const std::vector<int> before = Positions();
    const Host::Vector3 scrollAt = scroll->GetTransform().LocalPosition();
    composer->AddItems(Lines(1, 200), nullptr);
    std::vector<int> expected = before;
    // The new top is the old last one less its height: -170 - 30 = -200.
    expected.push_back(-200);
    EXPECT_EQ(Positions(), expected) << "old lines stay, the new one goes below";
    EXPECT_EQ(scroll->GetTransform().LocalPosition(), scrollAt);
    EXPECT_FALSE(scroll->IsSpringing());
    EXPECT_EQ(scroll->ClipMinY(), -100) << "the view did not move";

    // Following new lines depends on the bottom being in view when they arrive, so the view is
    // brought back down first.
    composer->ScrollToBottom(true);
    ASSERT_TRUE(composer->IsBottomVisible());
    view.tabVisible = true;  // now animated: the spring carries the view
    composer->AddItems(Lines(1, 300), nullptr);
    EXPECT_TRUE(scroll->IsSpringing());
    // Sixty frames let the spring come to rest. The layout position is set at once, while the
    // object's transform gets there by moving, so both are checked afterwards.
    Frames(60);
    EXPECT_FALSE(scroll->IsSpringing());
    EXPECT_EQ(Last().Pos(), -230);
    EXPECT_EQ(scroll->ClipMinY(), -260) << "the new line's bottom edge on the view's";
    EXPECT_EQ(Last().ItemObj()->GetTransform().LocalPosition().y, -230);
}

TEST_F(ChatItemComposerTest, ASeparatorWhoseLinesWereSweptGoesAtTheSameRefresh)
{
    composer->AddItems({Line(10), Line(20), Line(30)}, nullptr);
    // Times 20 and 30 are later than 15 and count as new; 10 has been read.
    view.readTime = 15;
    EXPECT_EQ(composer->CountNewMessage(false), 2);
    composer->UpdateSeparator(false);
    Torka::ChatSeparator* separator = composer->Separator();
    ASSERT_EQ(composer->ChatItems().Count(), 4);
    EXPECT_EQ(composer->ChatItems().GetValueAt(1).get(), separator) << "just above the oldest unread";
    // The separator sorts by time like any line, so a time just under 20 puts it between 10 and
    // 20.
    EXPECT_NEAR(separator->SendTime(), 20 - 0.00001, 1e-9);
    EXPECT_EQ(separator->Pos(), composer->ChatItems().GetValueAt(2)->Pos() + 10);
    EXPECT_TRUE(separator->ItemObj()->ActiveSelf());

    // Only the read line at 10 is left, so the separator has nothing below it to mark. The refresh
    // drops it from the list and sets its time to 0, but the object lives on and can still be
    // read.
    composer->RemoveItem(20);
    composer->RemoveItem(30);
    composer->RefreshChatItems();
    ASSERT_EQ(composer->ChatItems().Count(), 1) << "the separator went with its lines";
    EXPECT_EQ(separator->SendTime(), 0);
    EXPECT_FALSE(separator->ItemObj()->ActiveSelf());
    EXPECT_EQ(composer->CountNewMessage(false), 0);
}

TEST_F(ChatItemComposerTest, TheSupportFilterKeepsHiddenItemsInPlaceAndAnchorsTheRestAtTheBottom)
{
    // line, request, line, request, line, request, line; requests 80 high (three overfill the view).
    std::vector<std::shared_ptr<Torka::ChatItem>> items;
    // Odd indices are the requests. Together they are 3 * 80 = 240 high, more than the view's 200,
    // so they cannot all fit.
    for (int i = 0; i < 7; ++i)
        items.push_back(Line(100 + i, i % 2 == 1 ? 80 : 30, i % 2 == 1));
    composer->AddItems(items, nullptr);
    const std::vector<int> before = Positions();
    EXPECT_EQ(composer->Filter().CountSupport(), 3);

    composer->Filter().ChangeMode(Torka::ChatFilter::Mode::CardSupport, true);
    const int bottom = composer->ViewBottom();
    const std::vector<int> after = Positions();
    for (int i = 0; i < 7; i += 2) {
        EXPECT_EQ(after[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]) << "hidden " << i;
        EXPECT_FALSE(composer->ChatItems().GetValueAt(i)->ItemObj()->ActiveSelf());
    }
    // Positions are top edges, so the last request, 80 high, ends exactly on the bottom. The
    // others stack upward without gaps for the hidden lines, and the first reaches 40 above the
    // view's top.
    EXPECT_EQ(after[5], bottom + 80);
    EXPECT_EQ(after[3], bottom + 160);
    EXPECT_EQ(after[1], bottom + 240);

    composer->Filter().CycleMode();
    EXPECT_EQ(composer->Filter().GetMode(), Torka::ChatFilter::Mode::All);
    EXPECT_TRUE(composer->ChatItems().GetValueAt(0)->ItemObj()->ActiveSelf());
}

TEST_F(ChatItemComposerTest,
       TheReplysOwnLineTakesTheEchosPlaceWithoutAFadeAndAnEmptySupportFilterReturnsToAll)
{
    // Fades run only with the tab visible; without this the alpha checks below would tell nothing.
    view.tabVisible = true;
    composer->AddItems(Lines(2, 100), nullptr);
    Frames(20);
    Torka::ChatItem* echo = composer->AddLocalChatItem(Line(150));
    ASSERT_NE(echo, nullptr);
    // The position is kept as a number because the echo leaves the list below, after which its
    // pointer must not be used.
    const int echoPos = echo->Pos();
    EXPECT_EQ(echoPos, 40);
    Frames(20);

    // The reply's time, 149.5, differs from the echo's 150, so it is the `echo` argument that
    // pairs the two, not an equal time.
    auto reply = Line(149.5);
    composer->AddItems({reply}, echo);
    ASSERT_EQ(composer->ChatItems().Count(), 3) << "the echo was swept";
    EXPECT_EQ(composer->ChatItems().GetValueAt(2).get(), reply.get());
    EXPECT_EQ(reply->Pos(), echoPos);
    // Read before any frame runs, so a fade just begun would still show an alpha below 1, as it
    // does for the next line.
    EXPECT_EQ(reply->Mover()->GetAlpha(), 1) << "no fade";

    auto next = Line(200);
    composer->AddItems({next}, nullptr);
    EXPECT_LT(next->Mover()->GetAlpha(), 1) << "another line fades in";

    composer->Filter().ChangeMode(Torka::ChatFilter::Mode::CardSupport, true);
    EXPECT_EQ(composer->Filter().CountSupport(), 0);
    EXPECT_EQ(composer->Filter().GetMode(), Torka::ChatFilter::Mode::All)
        << "no card request left: back to all";
    EXPECT_TRUE(next->ItemObj()->ActiveSelf());
}

}  // namespace
}  // namespace TorkaTest
