// The binding tree: linking, the once-a-frame pass and what it refreshes, hidden nodes, reservations,
// events, installation, and the faults that stay with their widget.
#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/UI/Nimbra/NimbraPropertyWidgets.h"
#include "UI/Nimbra/NimbraFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace NimbraTest;

// Exercises the node tree on a small screen whose three labels all bind the same name, so a
// label's text tells which node answered. A test stores values in a node, Frame runs the pass, and
// refreshLog lists the refreshed labels in order. Most tests start with BuildScreen, which leaves
// the first pass done and the log empty. The two that need other labels or texts install their own
// screen under the fixture's root.
class NimbraDatayardTest : public NimbraFixture
{
protected:
    // A screen with a title label and two list items, each with a label of its own.
    void BuildScreen()
    {
        screenObject = &scene.CreateObject("Screen", &root->Owner());
        title = &AddLabel(*screenObject, "Title", "{Title}");
        item1Object = &scene.CreateObject("Item1", screenObject);
        // The item nodes exist before the screen is installed, so linking finds them and attaches
        // each label to its nearest node. FindDatayard looks them up by this name.
        item1Object->AddComponent<NimbraDatayard>().Name = "Item1";
        label1 = &AddLabel(*item1Object, "Label1", "{Title}");
        item2Object = &scene.CreateObject("Item2", screenObject);
        item2Object->AddComponent<NimbraDatayard>().Name = "Item2";
        label2 = &AddLabel(*item2Object, "Label2", "{Title}");
        // Install comes after the whole subtree is built: it gives the screen object its node and
        // links everything below it in one go.
        screen = &NimbraDatayard::Install(*screenObject, root);
        item1 = item1Object->GetComponent<NimbraDatayard>();
        item2 = item2Object->GetComponent<NimbraDatayard>();
        // Uses up the first pass, which refreshes every label once. Tests therefore start from
        // Refreshes == 1 and a log holding only what they cause.
        Frame();
        refreshLog.clear();
    }

    // The scene owns the objects and components behind these pointers. They are null until
    // BuildScreen, and must not be used after their object is destroyed.
    Host::SceneObject* screenObject = nullptr;
    Host::SceneObject* item1Object = nullptr;
    Host::SceneObject* item2Object = nullptr;
    NimbraDatayard* screen = nullptr;
    NimbraDatayard* item1 = nullptr;
    NimbraDatayard* item2 = nullptr;
    TestLabel* title = nullptr;
    TestLabel* label1 = nullptr;
    TestLabel* label2 = nullptr;
};

TEST_F(NimbraDatayardTest, LinkingBuildsTheTreeAndTheFirstPassRefreshesAll)
{
    BuildScreen();
    EXPECT_EQ(screen->Parent(), root);
    EXPECT_EQ(screen->Name, "Screen");
    EXPECT_EQ(item1->Parent(), screen);
    EXPECT_EQ(screen->Children(), (std::vector<NimbraDatayard*>{item1, item2}));
    // A node lists only the widgets that have no nearer node, so the item labels are missing here.
    EXPECT_EQ(screen->Widgets(), (std::vector<NimbraWidget*>{title}));
    EXPECT_EQ(item1->Widgets(), (std::vector<NimbraWidget*>{label1}));
    EXPECT_EQ(root->FindDatayard("Item2"), item2);
    // The lookup is case-sensitive.
    EXPECT_EQ(root->FindDatayard("item2"), nullptr);
    // The name published nowhere is the string table's empty answer.
    EXPECT_EQ(title->Text, "");
    EXPECT_EQ(label1->Refreshes, 1);
    // A node cannot be installed without a parent; a null one throws.
    EXPECT_THROW(NimbraDatayard::Install(scene.CreateObject("Orphan"), nullptr), OstrelLib::ArgumentError);
}

TEST_F(NimbraDatayardTest, WhatAStoreRefreshes)
{
    BuildScreen();
    // A parent's change refreshes every descendant, in depth-first link order.
    screen->Set("Title", "Shop");
    Frame();
    EXPECT_EQ(refreshLog, (std::vector<std::string>{"Title", "Label1", "Label2"}));
    EXPECT_EQ(label2->Text, "Shop");
    // An equal store still refreshes.
    refreshLog.clear();
    screen->Set("Title", "Shop");
    Frame();
    EXPECT_EQ(refreshLog.size(), 3u);
    // An item's change refreshes only that item; its own value hides the parent's, and so does a none.
    refreshLog.clear();
    item1->Set("Title", "Mine");
    Frame();
    EXPECT_EQ(refreshLog, (std::vector<std::string>{"Label1"}));
    EXPECT_EQ(label1->Text, "Mine");
    // A stored none is a value of its own and shows as "(null)", unlike a name found nowhere,
    // which shows as empty text.
    item1->Set("Title", NimbraValue());
    Frame();
    EXPECT_EQ(label1->Text, "(null)");
    // Nothing stored: no pass at all.
    refreshLog.clear();
    Frame();
    EXPECT_TRUE(refreshLog.empty());
    // ClearData alone changes nothing shown.
    item1->ClearData();
    Frame();
    EXPECT_TRUE(refreshLog.empty());
    EXPECT_EQ(label1->Text, "(null)");
    // The forced pass makes the cleared value visible: item1 no longer holds Title, so the lookup
    // climbs to the screen and finds "Shop".
    screen->PropagateChanges(true);
    EXPECT_EQ(label1->Text, "Shop");
}

TEST_F(NimbraDatayardTest, AHiddenNodeKeepsItsChangeUntilShown)
{
    BuildScreen();
    item1Object->SetActive(false);
    item1->Set("Title", "Later");
    Frame();
    // Still the single refresh from BuildScreen; the pass skipped the inactive item.
    EXPECT_EQ(label1->Refreshes, 1);
    // The change mark outlives the skipped pass, and this is what refreshes the label once the
    // item is shown, without a second store.
    EXPECT_TRUE(item1->Data()->Changed());
    item1Object->SetActive(true);
    Frame();
    EXPECT_EQ(label1->Refreshes, 2);
    EXPECT_EQ(label1->Text, "Later");
}

TEST_F(NimbraDatayardTest, AVisibilityWidgetShowsItsNodeWithinThePass)
{
    BuildScreen();
    auto& visible = item1Object->AddComponent<NimbraVisible>();
    visible.VisibleExpr = "{Show}";
    // The widget was added after the screen was installed, so the item has to be linked again to
    // bring it into the tree.
    NimbraDatayard::Link(*item1Object, screen);
    screen->Set("Show", false);
    Frame();
    EXPECT_FALSE(item1Object->ActiveSelf());
    // The count is taken while the item is hidden. A rise of exactly one also shows that linking
    // again did not enter the label twice.
    const int32_t before = label1->Refreshes;
    screen->Set("Show", true);
    Frame();
    EXPECT_TRUE(item1Object->ActiveSelf());
    EXPECT_EQ(label1->Refreshes, before + 1) << "shown and refreshed in the same pass";
    // UpdateVisibleNow applies the condition at once.
    screen->Set("Show", NimbraValue());
    // No frame runs between the store and the check. None hides the item just as false does.
    root->UpdateVisibleNow();
    EXPECT_FALSE(item1Object->ActiveSelf());
}

TEST_F(NimbraDatayardTest, Reservations)
{
    BuildScreen();
    // PropagateReserved reads 0 for nothing reserved, 1 for a normal pass and 2 for a forced one.
    root->ReservePropagate(true);
    EXPECT_EQ(root->PropagateReserved(), 2);
    root->Set("Any", 1);
    EXPECT_EQ(root->PropagateReserved(), 1) << "a store after a forced reservation leaves a normal one";
    Frame();
    EXPECT_EQ(root->PropagateReserved(), 0);
    // A forced pass refreshes unchanged nodes.
    refreshLog.clear();
    // The reservation covers item2's own branch, so neither the title nor the other item is
    // refreshed.
    item2->ReservePropagate(true);
    Frame();
    EXPECT_EQ(refreshLog, (std::vector<std::string>{"Label2"}));
}

TEST_F(NimbraDatayardTest, Events)
{
    BuildScreen();
    std::vector<std::string> ran;
    // Records by reference into ran, which has to outlive each event raised below.
    screen->Set("Note", NimbraValue::Function([&](std::string s) { ran.push_back(s); }));
    for (Host::SceneObject* item : {item1Object, item2Object}) {
        auto& handler = scene.CreateObject("Handler", item).AddComponent<NimbraEventHandler>();
        handler.EventName = "Tap";
        // Quoted pieces and nested names join into one argument. For Item1 the text is
        // {Note:"Item1 "{Arg0}" "{Arg1}}, so the arguments "a" and 2 give "Item1 a 2".
        handler.ActionExpr = "{Note:\"" + item->Name() + " \"{Arg0}\" \"{Arg1}}";
        NimbraDatayard::Link(*item, screen);
    }
    // The result tells whether a handler was found for the name.
    EXPECT_FALSE(screen->TriggerEvent("Nothing"));
    // Both items handle Tap, but a trigger ends at the first handler in link order.
    EXPECT_TRUE(screen->TriggerEvent("Tap", {"a", 2}));
    EXPECT_EQ(ran, (std::vector<std::string>{"Item1 a 2"}));
    ran.clear();
    // A broadcast reaches both handlers. Arg1 is not passed this time and reads as empty, which
    // leaves the trailing space.
    EXPECT_TRUE(screen->BroadcastEvent("Tap", false, {"b"}));
    EXPECT_EQ(ran, (std::vector<std::string>{"Item1 b ", "Item2 b "}));
}

TEST_F(NimbraDatayardTest, ASecondInstallKeepsTheFirstParent)
{
    BuildScreen();
    Host::SceneObject& other = scene.CreateObject("Other", &root->Owner());
    NimbraDatayard& otherNode = NimbraDatayard::Install(other, root);
    // The object already has a node, so Install returns that one and ignores the new parent;
    // otherwise the item would hang under two nodes.
    NimbraDatayard& again = NimbraDatayard::Install(*item1Object, &otherNode);
    EXPECT_EQ(&again, item1);
    EXPECT_EQ(item1->Parent(), screen);
    EXPECT_EQ(otherNode.Children().size(), 0u);
    EXPECT_EQ(item1->Widgets(), (std::vector<NimbraWidget*>{label1}));
}

TEST_F(NimbraDatayardTest, DestroyedNodesAndWidgetsLeaveTheTree)
{
    BuildScreen();
    // Takes the item's node and label1 along with the object, so item1 and label1 must not be used
    // from here on.
    scene.Destroy(*item1Object);
    scene.Destroy(*title);
    Frame();
    EXPECT_EQ(screen->Children(), (std::vector<NimbraDatayard*>{item2}));
    EXPECT_TRUE(screen->Widgets().empty());
    // The store is on the screen, yet only Label2 is left to refresh.
    screen->Set("Title", "x");
    Frame();
    EXPECT_EQ(refreshLog, (std::vector<std::string>{"Label2"}));
}

TEST_F(NimbraDatayardTest, AFaultStaysWithItsWidget)
{
    Host::SceneObject& screenObj = scene.CreateObject("Screen", &root->Owner());
    // The closing brace is missing, so this fails while linking, before any pass. Column 3 is one
    // past the two characters of the text.
    TestLabel& bad = AddLabel(screenObj, "Bad", "{a");
    // Calc stands before Good on purpose: widgets refresh in link order, so Good shows whether the
    // pass survives Calc's failure.
    TestLabel& calc = AddLabel(screenObj, "Calc", "={Name}+1");
    TestLabel& good = AddLabel(screenObj, "Good", "{Name}");
    NimbraDatayard& node = NimbraDatayard::Install(screenObj, root);
    EXPECT_EQ(
        errors,
        (std::vector<std::string>{
            "Nimbra: cannot parse '{a' in UIRoot/Screen/Bad.TextExpr: expected '}' but found end of text "
            "at column 3"}));
    // A widget whose expression does not parse gets no node, so no pass reaches it and its count
    // stays 0.
    EXPECT_EQ(bad.Datayard(), nullptr);
    EXPECT_EQ(node.Widgets(), (std::vector<NimbraWidget*>{&calc, &good}));
    errors.clear();
    // "abc" is fine as text for Good, but Calc needs a number to add 1 to.
    node.Set("Name", "abc");
    Frame();
    EXPECT_EQ(
        errors,
        (std::vector<std::string>{
            "Nimbra: cannot refresh UIRoot/Screen/Calc for '={Name}+1': cannot read 'abc' as a number"}));
    EXPECT_EQ(good.Text, "abc") << "the pass goes on after a failing widget";
    EXPECT_EQ(bad.Refreshes, 0);
    // The text under evaluation is cleared even when the evaluation failed.
    EXPECT_EQ(context->EvaluatingText(), nullptr);
}

TEST_F(NimbraDatayardTest, TheStringTableFillsItsPlaceholdersFromTheActiveNode)
{
    // The label asks for Shop.Title, which no node holds, so the table answers. The {Gold} inside
    // that text is then looked up from the label's own node, giving "Gold: 30".
    SetTexts({{"Shop.Title", "Gold: {Gold}"}});
    Host::SceneObject& screenObj = scene.CreateObject("Screen", &root->Owner());
    TestLabel& label = AddLabel(screenObj, "Label", "{Shop.Title}");
    NimbraDatayard& node = NimbraDatayard::Install(screenObj, root);
    node.Set("Gold", 30);
    Frame();
    EXPECT_EQ(label.Text, "Gold: 30");
    // The table's node can be read but not written; a store throws.
    EXPECT_THROW(NimbraModel::StringTableDatayard(context, table).Set("x", 1),
                 OstrelLib::InvalidOperationError);
}

}  // namespace
