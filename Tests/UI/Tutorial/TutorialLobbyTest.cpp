// A lobby phase of the tutorial over the opened lobby: steps move only forward and the phase reports
// itself past the last one; a rename step asks for a name that cannot be skipped; a highlight step lifts
// its target (and the popup it sits in) above a dimmed overlay, ends on the target's press (and on the
// awaited response for a synced step) and puts every depth and lock back.
#include "BattleRender/RecordedFrame.h"
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Host/Rasterizer.h"
#include "Host/TouchInput.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/Nimbra/NimbraElementWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "Scripts/UI/Tutorial/TutorialBlockUI.h"
#include "Scripts/UI/Tutorial/TutorialHighlightText.h"
#include "Scripts/UI/Tutorial/TutorialLobby.h"
#include "Tests/Room/RoomTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::Faction;
using Torka::TutorialSyncType;
using Torka::TutorialType;

// The phase number forms the hundreds of a step's value, so the rows of this phase run from 901
// upwards and an account standing on its first step holds 901.
constexpr int32_t kLobbyPhase = 9;

// One row of the phase in short form. Begin turns the list into data rows in the order given, so a
// step's number is its place in the list, counted from 1.
struct LobbyStep
{
    TutorialType type;
    std::string value;
    TutorialSyncType sync = TutorialSyncType::none;
    float duration = 0;
};

// Opens a real lobby and answers the "Tutorial" command itself. Tests call Begin to build a phase,
// then move time with Frames and read the phase, the overlay and the requests kept in `sent`.
class TutorialLobbyTest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        OpenLobby();
        // The reply names only the faction and sets no account, so finishing a phase in these
        // tests brings no new tutorial value from the server.
        server->On<Torka::C_Tutorial>("Tutorial", TorkaServer::Access::Anyone,
                                      [this](const Torka::C_Tutorial& request, const TorkaServer::Caller&) {
                                          sent.push_back(request);
                                          Torka::S_Tutorial reply;
                                          reply.Faction = request.Faction;
                                          return reply;
                                      });
    }
    void TearDown() override
    {
        // The touch state is reached through static calls and does not belong to the world, so a
        // press left by a failed test is cleared here before the base takes the lobby down.
        Host::TouchInput::Reset();
        BattleTabFixture::TearDown();
    }

    // The US steps of a lobby phase of the test's own, the machine started on it at `step`.
    Torka::TutorialLobby& Begin(const std::vector<LobbyStep>& steps, int32_t step = 1)
    {
        // The phase row and its steps must be in the shared data sheets before the machine is told
        // its phase below, because it picks up its step list from there.
        auto& data = *Torka::GetGameData();
        auto phase = std::make_shared<Torka::TutorialPhaseData>();
        phase->type = Torka::TutorialPhaseType::lobby;
        phase->phase = kLobbyPhase;
        data.TutorialPhaseData[kLobbyPhase] = phase;
        // Integer division drops the step: 901 / 100 and 999 / 100 are both 9, while 899 gives 8.
        // Removing such rows first lets a test call Begin twice without the steps of the first
        // call staying behind.
        std::erase_if(data.TutorialBattleData,
                      [](const auto& row) { return row->phaseStep / 100 == kLobbyPhase; });
        int32_t n = 0;
        for (const LobbyStep& s : steps) {
            auto row = std::make_shared<Torka::TutorialBattleData>();
            row->faction = Faction::US;
            // The counter is raised before it is used, so the first step becomes 901 and the
            // second 902; no row has step 0.
            row->phaseStep = kLobbyPhase * 100 + ++n;
            row->type = s.type;
            row->value = s.value;
            row->syncType = s.sync;
            row->duration = s.duration;
            row->string = "Tutorial.Lobby.OpenDeck";
            row->tooltipOffset = {0, 60, 0};
            row->handOffset = {0, -20, 0};
            data.TutorialBattleData.push_back(row);
        }
        // The account gets the same value the machine is started with, so that both agree on phase
        // and step: for step 1 that is 901.
        Us().TutorialPhaseStep = kLobbyPhase * 100 + step;
        Torka::Tutorial& tutorial = Torka::Tutorial::Create(Torka::Context()->Owner());
        tutorial.UpdatePhaseStep(kLobbyPhase, step);
        Torka::TutorialLobby* phase9 = tutorial.ActiveLobby();
        EXPECT_NE(phase9, nullptr);
        return *phase9;
    }
    // A pressable widget tagged `tag` under `parent`, with a touch box of 50 x 20 around (4, 2).
    Host::SceneObject& MakeTarget(Host::SceneObject& parent, const std::string& tag, bool ownPanel)
    {
        Host::SceneObject& obj = world->GetScene().CreateObject(tag + "Widget", &parent);
        obj.AddComponent<Nimbra::NimbraTag>().Name = tag;
        auto& box = obj.AddComponent<Host::BoxCollider>();
        // The centre lies off the object's origin and the size has fractions, so a test can tell
        // whether the highlight frame follows the touch box and cuts to whole units: 50.6 becomes
        // 50, where rounding would give 51.
        box.Center = {4, 2, 0};
        box.Size = {50.6f, 20.4f, 1};
        obj.AddComponent<Nimbra::NimbraButton>();
        // Without a panel of its own the target has no depth to raise, which is the case where the
        // highlight has to add a panel and take it away again.
        if (ownPanel)
            obj.AddComponent<Host::Panel>().Depth = 3;
        return obj;
    }
    // Raises the button's event directly, past touch input and the overlay. It shows what a press
    // leads to, not whether a finger could reach the button; Tap is for that.
    static void PressButtonOf(Host::SceneObject& obj)
    {
        obj.GetComponent<Nimbra::NimbraButton>()->OnPressed().Raise();
    }
    // A tap at the object's position on the screen.
    void Tap(const Host::SceneObject& obj)
    {
        // The position is taken through the UI camera because touches are given in screen
        // coordinates. A frame runs after the press and another after the release, so the input
        // handling sees them as two separate states.
        const Host::Vector3 at = manager->UICamera()->WorldToScreenPoint(obj.GetTransform().Position());
        Host::TouchInput::Press(at.x, at.y);
        Frames(1);
        Host::TouchInput::Release(at.x, at.y);
        Frames(1);
    }
    // The overlay's depth while shown: 10 above the top normal layer's highest panel.
    int32_t ModalDepth() const { return manager->TopLayerInNormal()->MaxDepth() + 10; }
    // A null object, a path that is not found and a child without a panel all give null.
    static Host::Panel* PanelAt(Host::SceneObject* obj, const char* path)
    {
        Host::SceneObject* found = obj != nullptr ? obj->Find(path) : nullptr;
        return found != nullptr ? found->GetComponent<Host::Panel>() : nullptr;
    }
    bool SwipeDisabled() const { return lobby->SwipeFrame()->Disabled(); }
    // This is a count and not a flag, since others may block the back key too. Tests therefore
    // compare it with the value read before the phase began.
    int32_t BackBlocks() const { return manager->DisableBackButtonCount(); }

    // Requests in the order they reached the handler. A request is still on its way when the call
    // that sends it returns, so run until idle before counting.
    std::vector<Torka::C_Tutorial> sent;
};

TEST_F(TutorialLobbyTest, StepsOnlyMoveForwardAndPastTheLastThePhaseIsSentOnce)
{
    Torka::TutorialLobby& phase = Begin({{TutorialType::showDialog, ""}, {TutorialType::showDialog, ""}});
    // Each case continues from the state the previous one left, so their order matters.
    struct Case
    {
        int32_t step;
        int32_t stepAfter;
        std::size_t sentAfter;
    };
    // With two steps, 0 and the second 1 are ignored as steps back, and 3 goes past the end and
    // sends the phase. The repeated 3 sends nothing more, and the late 2 leaves the phase at 3.
    for (const Case& c : {Case{1, 1, 0}, Case{0, 1, 0}, Case{2, 2, 0}, Case{1, 2, 0}, Case{3, 3, 1},
                          Case{3, 3, 1}, Case{2, 3, 1}}) {
        SCOPED_TRACE(c.step);
        phase.SetStep(c.step);
        RunUntilIdle();
        EXPECT_EQ(phase.Step(), c.stepAfter);
        // A wrong count stops the test here, because the first request is read by index after the
        // loop.
        ASSERT_EQ(sent.size(), c.sentAfter);
    }
    EXPECT_EQ(sent[0].Faction, Faction::US);
    EXPECT_EQ(sent[0].CompletedPhase, kLobbyPhase);
    EXPECT_EQ(phase.CurrentStep(), nullptr) << "past the last";
}

TEST_F(TutorialLobbyTest, AWaitStepBlocksInputForItsDurationThenGoesOn)
{
    Torka::TutorialLobby& phase =
        Begin({{TutorialType::wait, "", TutorialSyncType::none, 0.5f}, {TutorialType::showDialog, ""}});
    EXPECT_EQ(phase.Step(), 1);
    // A frame lasts 0.05 s, so nine frames stay just below the 0.5 s duration and the two after
    // them reach 0.55 s.
    Frames(9);  // 0.45 s
    EXPECT_EQ(phase.Step(), 1);
    Frames(2);
    EXPECT_EQ(phase.Step(), 2);
    ASSERT_NE(phase.CurrentStep(), nullptr);
    EXPECT_EQ(phase.CurrentStep()->type, TutorialType::showDialog) << "a kind without lobby behaviour stays";
    // Another second passes. The dialog step has duration 0, which must not be taken as a wait
    // that is already over.
    Frames(20);
    EXPECT_EQ(phase.Step(), 2);
}

TEST_F(TutorialLobbyTest, ARenameStepGoesOnForANamedAccountElseAsksForANameThatCannotBeCancelled)
{
    // The named account comes first because it opens no pop-up, so nothing is left over for the
    // second round to find.
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named);
        // The name has to be set before Begin, since the step is judged as soon as the phase
        // starts: a named account is already on step 2 before any frame has run.
        Torka::GetAccount()->UserName = named ? "Tester" : "";
        Torka::LobbyFunc::BlockUI(3);  // the lobby is busy: the pop-up waits for it
        Torka::TutorialLobby& phase =
            Begin({{TutorialType::renameDialog, ""}, {TutorialType::showDialog, ""}});
        EXPECT_EQ(phase.Step(), named ? 2 : 1);
        Frames(5);
        // Nothing may show yet in either round: the named account needs no pop-up, and the other
        // one's waits for the lobby to be unblocked.
        EXPECT_EQ(manager->GetLayer<Torka::PopupUI>(), nullptr);
        Torka::LobbyFunc::UnblockUI();
        Frames(2);
        Torka::PopupUI* popup = manager->GetLayer<Torka::PopupUI>();
        EXPECT_EQ(popup != nullptr, !named);
        if (popup != nullptr) {
            std::vector<Nimbra::NimbraValue> none;
            // Calls the function bound to the pop-up's close button, with no arguments. Together
            // with the back key this tries both ways a player has to dismiss it.
            popup->Datayard()->Get("Close").AsCallable()->Invoke(none);
            manager->OnBackButton();
            // Half a second gives a close that had wrongly begun the time to show itself.
            Frames(10);
            EXPECT_EQ(manager->GetLayer<Torka::PopupUI>(), popup)
                << "neither the close button nor the back key";
            EXPECT_FALSE(popup->IsClosing());
            EXPECT_EQ(phase.Step(), 1);
            // Only the test's own call removes the pop-up, since the step keeps it open until a
            // name is given.
            popup->Close(true);
        }
        // The machine is closed before the next round starts a phase under the same number.
        Torka::GetTutorial()->Close();
        Frames(1);
    }
}

TEST_F(TutorialLobbyTest, AHighlightInAnUnblockedPopupLiftsItAboveTheDimAndRestoresEveryDepth)
{
    // A popup tagged "TutorialUnblock" with its title box, holding the target with a front mesh and one
    // more panel below it.
    Host::Scene& scene = world->GetScene();
    // The tree is the popup (2) with the title's mesh (4) and the target (3), and below the target
    // FrontMesh (5) and Inner (6). The five depths all differ, so a panel that gets back another
    // one's depth is noticed.
    Host::SceneObject& popup = scene.CreateObject("Popup", &lobby->Owner());
    popup.AddComponent<Nimbra::NimbraTag>().Name = Torka::TutorialHighlightText::PopupTag;
    popup.AddComponent<Host::Panel>().Depth = 2;
    Host::SceneObject& title = scene.CreateObject("Anchor_Bottom", &popup);
    Host::SceneObject& titleBox = scene.CreateObject("BoxMesh", &scene.CreateObject("Title", &title));
    titleBox.AddComponent<Host::Panel>().Depth = 4;
    Host::SceneObject& target = MakeTarget(popup, "PopupTarget", true);
    scene.CreateObject("FrontMesh", &target).AddComponent<Host::Panel>().Depth = 5;
    scene.CreateObject("Inner", &target).AddComponent<Host::Panel>().Depth = 6;

    Torka::TutorialLobby& phase =
        Begin({{TutorialType::highlightText, "PopupTarget"}, {TutorialType::showDialog, ""}});
    // Read before the frames that show the highlight, so that the lifted panels, which sit under
    // the lobby, cannot count in the layer's highest depth.
    const int32_t d = ModalDepth();
    // Six frames, 0.3 s, outlast the short block with which a highlight step starts.
    Frames(6);
    ASSERT_TRUE(phase.IsHighlightShown());
    Torka::TutorialHighlightText* highlight = phase.HighlightText();
    Host::SceneObject* overlay = highlight->HighlightObj();
    EXPECT_EQ(highlight->Target(), &target);
    EXPECT_EQ(overlay->GetComponent<Host::Panel>()->Depth, d);
    Host::SceneObject* modal = overlay->Find("PopupModal");
    EXPECT_TRUE(modal->ActiveSelf());
    // The popup's own dim lies between the popup and the target. If d were 20, the overlay would
    // be at 20, the popup at 25, its title at 26, this dim at 29 and the target at 30, so only the
    // target stays bright.
    EXPECT_EQ(modal->GetComponent<Host::Panel>()->Depth, d + 9);
    EXPECT_EQ(popup.GetComponent<Host::Panel>()->Depth, d + 5);
    EXPECT_EQ(titleBox.GetComponent<Host::Panel>()->Depth, d + 6);
    EXPECT_EQ(target.GetComponent<Host::Panel>()->Depth, d + 10);
    // FrontMesh goes one above the target while Inner gets the target's own depth, although Inner
    // was the higher of the two before. The lift sets new depths and does not add a fixed amount
    // to the old ones.
    EXPECT_EQ(PanelAt(&target, "FrontMesh")->Depth, d + 11);
    EXPECT_EQ(PanelAt(&target, "Inner")->Depth, d + 10);
    EXPECT_EQ(PanelAt(overlay, "TargetAnchor")->Depth, d + 20);
    // The frame covers the target's touch box in whole units; the caption sits 100 above its offset.
    Host::SceneObject* box = overlay->Find("TargetAnchor/SelectBox");
    EXPECT_TRUE(box->ActiveSelf());
    EXPECT_EQ(box->GetComponent<Host::Widget>()->Width, 50.0f);
    EXPECT_EQ(box->GetComponent<Host::Widget>()->Height, 20.0f);
    EXPECT_EQ(box->GetTransform().LocalPosition().x, 4.0f);
    // The row's tooltip offset of 60 plus the fixed 100 gives 160, whereas the hand takes its
    // offset of -20 unchanged.
    EXPECT_EQ(overlay->Find("TargetAnchor/Tooltip")->GetTransform().LocalPosition().y, 160.0f);
    EXPECT_EQ(overlay->Find("TargetAnchor/Hand")->GetTransform().LocalPosition().y, -20.0f);

    PressButtonOf(target);
    // The press is handled by the next frame, which hides the overlay, puts the depths back and
    // moves the step on.
    Frames(1);
    EXPECT_FALSE(phase.IsHighlightShown());
    EXPECT_EQ(phase.Step(), 2);
    EXPECT_EQ(popup.GetComponent<Host::Panel>()->Depth, 2);
    EXPECT_EQ(titleBox.GetComponent<Host::Panel>()->Depth, 4);
    EXPECT_EQ(target.GetComponent<Host::Panel>()->Depth, 3);
    EXPECT_EQ(PanelAt(&target, "FrontMesh")->Depth, 5);
    EXPECT_EQ(PanelAt(&target, "Inner")->Depth, 6);
}

TEST_F(TutorialLobbyTest, ATargetWithoutAPanelGetsOneForTheHighlightAndLosesItAfter)
{
    Host::SceneObject& target = MakeTarget(lobby->Owner(), "BareTarget", false);
    Host::SceneObject& inner = world->GetScene().CreateObject("Inner", &target);
    // The inner panel must be restored even though the target's own panel is one the highlight
    // added, so it starts with a depth of its own to return to.
    inner.AddComponent<Host::Panel>().Depth = 7;
    Torka::TutorialLobby& phase =
        Begin({{TutorialType::highlightText, "BareTarget"}, {TutorialType::showDialog, ""}});
    const int32_t d = ModalDepth();
    Frames(6);
    ASSERT_TRUE(phase.IsHighlightShown());
    ASSERT_NE(target.GetComponent<Host::Panel>(), nullptr);
    EXPECT_EQ(target.GetComponent<Host::Panel>()->Depth, d + 10);
    EXPECT_EQ(inner.GetComponent<Host::Panel>()->Depth, d + 10);
    EXPECT_FALSE(phase.HighlightText()->HighlightObj()->Find("PopupModal")->ActiveSelf()) << "no popup";
    PressButtonOf(target);
    Frames(1);
    // The added panel must be gone and not merely lowered, or the target would keep drawing as a
    // panel of its own.
    EXPECT_EQ(target.GetComponent<Host::Panel>(), nullptr);
    EXPECT_EQ(inner.GetComponent<Host::Panel>()->Depth, 7) << "the panels below come back too";
}

TEST_F(TutorialLobbyTest, AButtonThatArrivesUnderTheTargetAfterItIsShownEndsTheStep)
{
    // An anchor whose tiles move in later, as the deck's cards do.
    Host::SceneObject& anchor = world->GetScene().CreateObject("Anchors", &lobby->Owner());
    anchor.AddComponent<Nimbra::NimbraTag>().Name = "LateAnchors";
    Torka::TutorialLobby& phase =
        Begin({{TutorialType::highlightText, "LateAnchors"}, {TutorialType::showDialog, ""}});
    Frames(6);
    ASSERT_TRUE(phase.IsHighlightShown());
    // With no button below it, the tagged object itself is the target for now, and the highlight
    // shows without waiting for one.
    EXPECT_EQ(phase.HighlightText()->Target(), &anchor);
    Host::SceneObject& tile = MakeTarget(anchor, "Tile", false);
    Frames(1);
    // One frame is enough for the highlight to find the new button and make it the target, so the
    // press that ends the step is the tile's.
    EXPECT_EQ(phase.HighlightText()->Target(), &tile);
    PressButtonOf(tile);
    Frames(1);
    EXPECT_FALSE(phase.IsHighlightShown());
    EXPECT_EQ(phase.Step(), 2);
}

TEST_F(TutorialLobbyTest, AnOpenBoxStepHidesTheHandAfterThePressAndEndsOnlyOnTheResponse)
{
    Host::SceneObject& target = MakeTarget(lobby->Owner(), "CrateTarget", true);
    Torka::TutorialLobby& phase =
        Begin({{TutorialType::highlightText, "CrateTarget", TutorialSyncType::openBox},
               {TutorialType::showDialog, ""}});
    Frames(6);
    ASSERT_TRUE(phase.IsHighlightShown());
    Host::SceneObject* anchor = phase.HighlightText()->HighlightObj()->Find("TargetAnchor");
    EXPECT_TRUE(anchor->ActiveSelf());
    PressButtonOf(target);
    // A full second passes without a response, so the step cannot be ending on the press after a
    // delay.
    Frames(20);
    EXPECT_TRUE(phase.HighlightText()->Clicked());
    EXPECT_FALSE(anchor->ActiveSelf()) << "hand, frame and caption hidden";
    EXPECT_TRUE(phase.IsHighlightShown()) << "the overlay stays";
    EXPECT_EQ(phase.Step(), 1);
    // Called directly in place of a real box request; this is the signal a synced step waits for
    // after the press.
    phase.OnPacketSuccess();
    Frames(1);
    EXPECT_FALSE(phase.IsHighlightShown());
    EXPECT_EQ(phase.Step(), 2);
}

TEST_F(TutorialLobbyTest, TheStartButtonPressedDuringMaintenanceIsForgottenAndTheNextPressEndsTheStep)
{
    // The battle tab's own start button, whose press checks the maintenance first.
    Host::SceneObject* start =
        Nimbra::NimbraTagFindExt::FindNimbraTag(lobby->Owner(), Torka::TutorialHighlightText::StartButtonTag);
    ASSERT_NE(start, nullptr) << "the battle tab's start button carries the tag";
    Host::SceneObject& target = *start;
    // Taken before Begin, because the highlight step adds one block of its own.
    const int32_t backBefore = BackBlocks();
    Torka::TutorialLobby& phase =
        Begin({{TutorialType::highlightText, Torka::TutorialHighlightText::StartButtonTag},
               {TutorialType::showDialog, ""}});
    Frames(6);
    ASSERT_TRUE(phase.IsHighlightShown());
    // The time lies ahead of now, so the button's own check finds a maintenance and shows the
    // notice instead of starting a battle.
    Torka::GetMaintenance()->SetMaintenanceTime(OstrelLib::LDateTime::Now() + 300);
    Torka::LobbyShell::Reset();
    PressButtonOf(target);
    Frames(10);
    EXPECT_TRUE(RecordedPrefix("ShowNotify:")) << "the maintenance notice";
    EXPECT_FALSE(phase.HighlightText()->Clicked()) << "the press is forgotten";
    EXPECT_TRUE(phase.IsHighlightShown());
    EXPECT_EQ(phase.Step(), 1);
    // A forgotten press must not release the locks either: the step still runs, so swiping stays
    // off and the back key keeps exactly one extra block.
    EXPECT_TRUE(SwipeDisabled());
    EXPECT_EQ(BackBlocks(), backBefore + 1);

    // With the maintenance gone the same button's check passes, and this press counts.
    Torka::GetMaintenance()->DeleteMaintenanceTime();
    PressButtonOf(target);
    Frames(1);
    EXPECT_FALSE(phase.IsHighlightShown());
    EXPECT_EQ(phase.Step(), 2);
    EXPECT_FALSE(SwipeDisabled());
    EXPECT_EQ(BackBlocks(), backBefore);
}

TEST_F(TutorialLobbyTest, AMissingTagKeepsTheStepWaitingWithTheLobbyFreeUntilThePhaseCloses)
{
    const int32_t backBefore = BackBlocks();
    Torka::TutorialLobby& phase = Begin({{TutorialType::highlightText, "NoSuchTag"}});
    EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked()) << "the short block at the start";
    // Two seconds is well beyond the short block. The search for the tag goes on, but it must not
    // keep the whole lobby blocked, so only the swipe and back locks remain.
    Frames(40);
    EXPECT_FALSE(phase.IsHighlightShown());
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_TRUE(SwipeDisabled());
    EXPECT_EQ(BackBlocks(), backBefore + 1);
    EXPECT_EQ(phase.Step(), 1);
    Torka::GetTutorial()->Close();
    // No frame runs between the close and these checks: closing has to undo the locks itself, at
    // once.
    EXPECT_FALSE(SwipeDisabled());
    EXPECT_EQ(BackBlocks(), backBefore);
}

TEST_F(TutorialLobbyTest, ClosingDuringTheShortBlockLiftsIt)
{
    Begin({{TutorialType::highlightText, "Menu_Deck"}});
    // One frame is 0.05 s, still inside the short block, so the close comes before the highlight
    // has been shown.
    Frames(1);
    ASSERT_TRUE(Torka::LobbyFunc::IsUIBlocked());
    Torka::GetTutorial()->Close();
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
}

// The project's tutorial tables and texts: the server's value 201 (the upgrade phase) starts with a
// short wait, then lifts the lobby's deck button; a tap on the dim does nothing, a tap on the button
// opens the deck and the next highlight comes.
TEST_F(TutorialLobbyTest, TheUpgradePhaseHighlightsTheDeckButtonAndItsTapOpensTheDeck)
{
    ASSERT_TRUE(UseProjectStrings());
    auto& data = *Torka::GetGameData();
    data.TutorialPhaseData = Torka::Test::ProjectGameData()->TutorialPhaseData;
    data.TutorialBattleData = Torka::Test::ProjectGameData()->TutorialBattleData;
    // Must come before the account is applied, since it is the lobby's reaction to that update
    // which creates the tutorial.
    Torka::LogoUI::RelayAccountUpdates();
    auto account = std::make_shared<Torka::Account>(*Torka::GetAccount());
    // Copying the account copies only pointers to the faction records, so the US record is copied
    // as well. Otherwise writing 201 would change the current account before the update is
    // applied.
    auto us = std::make_shared<Torka::AccountFaction>(Us());
    us->TutorialPhaseStep = 201;
    account->Factions[Faction::US] = us;
    Torka::AccountExt::ApplyToTorkaAccount(account);
    Torka::Tutorial* tutorial = Torka::GetTutorial();
    ASSERT_NE(tutorial, nullptr);
    Torka::TutorialLobby* phase = tutorial->ActiveLobby();
    ASSERT_NE(phase, nullptr);
    EXPECT_EQ(phase->Step(), 1);
    Frames(11);  // the 0.5 s wait
    EXPECT_EQ(phase->Step(), 2);
    Frames(6);  // the highlight's short block
    ASSERT_TRUE(phase->IsHighlightShown());
    Host::SceneObject* overlay = phase->HighlightText()->HighlightObj();
    Host::SceneObject* deckButton = phase->HighlightText()->Target();
    ASSERT_NE(deckButton, nullptr);
    EXPECT_EQ(deckButton->GetComponent<Nimbra::NimbraTag>()->Name, "Menu_Deck");
    EXPECT_EQ(overlay->Find("TargetAnchor/Tooltip/Description_Label")->GetComponent<Host::Label>()->Text,
              "Open your deck.");
    // The anchor carries the frame, hand and caption, so it has to stand where the button stands.
    EXPECT_EQ(overlay->Find("TargetAnchor")->GetTransform().Position().x,
              deckButton->GetTransform().Position().x);

    // Half a second more before the picture is drawn, so that it is taken after the highlight has
    // been up for a while.
    Frames(10);
    Host::RenderTarget target(160, 90);
    Host::Rasterizer::RenderAll(world->GetScene(), target);
    Torka::Test::ExpectRecordedFrame(target.ColorBuffer(), "lobby_tutorial_highlight");

    // The dim takes a tap elsewhere.
    Host::TouchInput::Press(20, 20);
    Frames(1);
    Host::TouchInput::Release(20, 20);
    Frames(2);
    EXPECT_FALSE(phase->HighlightText()->Clicked());
    // The tap must neither count for the highlight nor reach a lobby widget under the dim, so the
    // battle tab stays open.
    EXPECT_EQ(lobby->ActiveTab(), static_cast<int32_t>(Torka::LobbyTab::Battle));

    // A real touch this time, which reaches the button only if the highlight has lifted it above
    // the overlay that stopped the tap before.
    Tap(*deckButton);
    Frames(2);
    EXPECT_EQ(lobby->ActiveTab(), static_cast<int32_t>(Torka::LobbyTab::Deck));
    EXPECT_EQ(phase->Step(), 3);
    ASSERT_NE(phase->CurrentStep(), nullptr);
    // The third step comes from the project's table, and its value is the tag to highlight next.
    EXPECT_EQ(phase->CurrentStep()->value, "ActiveAnchors");
    Frames(20);
    EXPECT_TRUE(phase->IsHighlightShown()) << "the deck's cards lifted next";
}

}  // namespace
}  // namespace TorkaTest
