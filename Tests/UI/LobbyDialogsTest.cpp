// The input block, the global fade, the confirm dialog and the notices of the lobby, over the real
// layers of a started client.
#include "UI/LobbyShellFixture.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Torka::LobbyFunc;
using Torka::YesNoPopupUI;
using Button = YesNoPopupUI::Button;
using CloseType = YesNoPopupUI::CloseType;

// Adds nothing to the fixture; it gives the tests their suite name. Tests that need the lobby's
// own layer call OpenLobbyFunc first, the others run without it.
class LobbyDialogsTest : public TorkaTest::LobbyShellFixture
{
};

TEST_F(LobbyDialogsTest, TheWaitLabelShowsOnlyAfterTheDelay)
{
    Torka::LobbyFunc& func = OpenLobbyFunc();
    Host::SceneObject* waiting = func.Owner().Find("Waiting");
    ASSERT_NE(waiting, nullptr);
    Host::SceneObject* loading = waiting->Find("Loading");
    ASSERT_NE(loading, nullptr);

    // Lifted within 3 s: never shown.
    LobbyFunc::BlockUI(3);
    // The waiting object is active at once, and the back key is disabled with it; the label and
    // the dimming are what the delay holds back.
    EXPECT_TRUE(waiting->ActiveSelf());
    EXPECT_EQ(manager->DisableBackButtonCount(), 1);
    Frames(58);  // 2.9 s
    EXPECT_FALSE(LobbyFunc::GetWaiting().LoadingShown());
    LobbyFunc::UnblockUI();
    // Goes on to 3.4 s after the block began. Had the unblock left the wait running, the label
    // would appear in these frames.
    Frames(10);
    EXPECT_FALSE(LobbyFunc::GetWaiting().LoadingShown());
    EXPECT_FALSE(loading->ActiveSelf());
    EXPECT_FALSE(waiting->ActiveSelf());

    // Held past 3 s: the screen dims to 0.5 with the wait text.
    LobbyFunc::BlockUI(3);
    // 61 frames of 0.05 s are 3.05 s, just past the delay. The second block has to count its 3 s
    // from its own start, not from the earlier one.
    Frames(61);
    EXPECT_TRUE(LobbyFunc::GetWaiting().LoadingShown());
    EXPECT_TRUE(loading->ActiveSelf());
    EXPECT_FLOAT_EQ(waiting->GetComponent<Host::Sprite>()->WidgetColor.a, 0.5f);
    EXPECT_EQ(loading->Find("Label")->GetComponent<Host::Label>()->Text, "Processing... Please wait.");
    LobbyFunc::UnblockUI();
}

// Two blocks and one unblock leave the input free. The manager's back-key count must move by one
// for the pair, or the back key would stay disabled after the unblock.
TEST_F(LobbyDialogsTest, TheBlockIsNotCounted)
{
    OpenLobbyFunc();
    // The tests compare with the count found here rather than with 0, since opening the lobby may
    // have its own hold on the back key.
    const int32_t backBefore = manager->DisableBackButtonCount();
    // Through the clients' interface as a request does it, and directly.
    Torka::LobbyShell::Dialogs().BlockUI(3);
    LobbyFunc::BlockUI(10);
    EXPECT_TRUE(Torka::LobbyShell::Dialogs().IsUIBlocked());
    LobbyFunc::UnblockUI();
    EXPECT_FALSE(LobbyFunc::IsUIBlocked());
    EXPECT_EQ(manager->DisableBackButtonCount(), backBefore);
    LobbyFunc::UnblockUI();  // not blocked: nothing
    EXPECT_EQ(manager->DisableBackButtonCount(), backBefore);
}

TEST_F(LobbyDialogsTest, AFadeCallsAtItsMiddleAndItsEndAndLiftsARequestsBlock)
{
    OpenLobbyFunc();
    LobbyFunc::BlockUI(3);  // a request under way
    std::vector<std::string> calls;
    // The last argument is the length of one half in seconds: the first callback comes at 1 s,
    // under full cover, and the second at 2 s. The callbacks capture calls by reference, so the
    // fade has to end within this test.
    LobbyFunc::Fade([&] { calls.push_back("mid"); }, [&] { calls.push_back("end"); }, 1);
    Frames(19);  // 0.95 s
    EXPECT_TRUE(calls.empty());
    Frames(2);  // 1.05 s
    EXPECT_EQ(calls, std::vector<std::string>{"mid"});
    EXPECT_TRUE(LobbyFunc::IsUIBlocked());
    Frames(18);  // 1.95 s
    // Nearly a second after the middle the first callback must not have run again, and the block
    // must hold until the cover is gone.
    EXPECT_EQ(calls, std::vector<std::string>{"mid"});
    Frames(2);  // 2.05 s
    EXPECT_EQ(calls, (std::vector<std::string>{"mid", "end"}));
    // Follows from the block not being counted: a fade started during a request frees the input at
    // its end even if the request has not been answered.
    EXPECT_FALSE(LobbyFunc::IsUIBlocked()) << "the fade's unblock lifts the request's block too";
}

// OpenLobbyFunc is not called here. The callbacks are dropped rather than run at once, so code
// that must go on after a fade cannot count on them without the layer. The block is still
// remembered as a flag.
TEST_F(LobbyDialogsTest, WithoutTheLayerTheBlockIsKeptAndTheFadeDoesNothing)
{
    bool called = false;
    LobbyFunc::Fade([&] { called = true; }, [&] { called = true; }, 1);
    // 2.5 s, longer than the 2 s such a fade would take, so a late callback would be caught.
    Frames(50);
    EXPECT_FALSE(called);
    EXPECT_FALSE(LobbyFunc::IsUIBlocked());
    LobbyFunc::BlockUI(3);
    EXPECT_TRUE(LobbyFunc::IsUIBlocked());
    LobbyFunc::UnblockUI();
    EXPECT_FALSE(LobbyFunc::IsUIBlocked());
}

TEST_F(LobbyDialogsTest, TwoDepthTakingShowsShowNoneAndThePlainShowStacks)
{
    // The last argument is a depth. A second dialog asking for a depth while the first is open
    // returns null and closes the first too, so a caller has to expect null from this form.
    int yes = 0;
    const auto first = YesNoPopupUI::Show(
        "T1", "M1", [&] { ++yes; }, 800);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->Layer(), nullptr);
    EXPECT_EQ(YesNoPopupUI::Show(
                  "T2", "M2", [&] { ++yes; }, 800),
              nullptr);
    EXPECT_FALSE(first->IsOpen());
    EXPECT_EQ(YesNoPopupUI::Top(), nullptr) << "neither is shown";

    // Without a depth the dialogs stack: the first stays open underneath, and the newest is both
    // the top dialog and the manager's top layer.
    const auto a = YesNoPopupUI::Show("A", "first", [] {});
    const auto b = YesNoPopupUI::Show("B", "second", [] {});
    EXPECT_TRUE(a->IsOpen());
    EXPECT_EQ(YesNoPopupUI::Top(), b.get());
    EXPECT_EQ(manager->TopLayerInNormal(), b->Layer());
    // Closing the first dialog to make room is not an answer, so its yes callback must not have
    // run.
    EXPECT_EQ(yes, 0);
}

// CloseBeforeCallback lets a callback open another dialog with this one already gone; NoAutoClose
// leaves the closing to the callback's owner.
TEST_F(LobbyDialogsTest, TheCloseTypeDecidesWhetherTheDialogIsOpenDuringAndAfterItsCallback)
{
    struct Case
    {
        CloseType type;
        bool openInCallback, openAfter;
    };
    const Case cases[] = {
        {CloseType::CloseBeforeCallback, false, false},
        {CloseType::CloseAfterCallback, true, false},
        {CloseType::NoAutoClose, true, true},
    };
    for (const Case& c : cases) {
        auto dialog = std::make_shared<YesNoPopupUI>("Title", "Message");
        dialog->SetCloseType(c.type);
        // Optional, so that a callback that did not run differs from one that ran and found the
        // dialog closed.
        std::optional<bool> openInCallback;
        std::optional<Button> pressed;
        // The lambda captures dialog by reference; a copy of the shared_ptr inside the dialog's
        // own callback would keep the dialog alive through itself.
        dialog->Show([&](Button button) {
            openInCallback = dialog->IsOpen();
            pressed = button;
        });
        ASSERT_TRUE(YesNoPopupUI::PressTop(Button::Yes));
        EXPECT_EQ(pressed, Button::Yes);
        EXPECT_EQ(openInCallback, c.openInCallback) << static_cast<int>(c.type);
        EXPECT_EQ(dialog->IsOpen(), c.openAfter) << static_cast<int>(c.type);
        // The NoAutoClose row leaves its dialog open, so the dialogs and their layers are cleared
        // before the next row presses the top one.
        YesNoPopupUI::Reset();
        manager->CloseOpenNormalLayers(nullptr, true);
    }
}

// The button's own action runs first, then the close action. Cancel has no action of its own, so
// it leaves just "close"; clean-up that every answer needs belongs in the third argument.
TEST_F(LobbyDialogsTest, TheActionFormRunsTheCloseActionForEveryButton)
{
    struct Case
    {
        Button button;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {Button::Yes, {"yes", "close"}},
        {Button::No, {"no", "close"}},
        {Button::Cancel, {"close"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> calls;
        auto dialog = std::make_shared<YesNoPopupUI>("Title", "Message");
        dialog->Show([&] { calls.push_back("yes"); }, [&] { calls.push_back("no"); },
                     [&] { calls.push_back("close"); });
        // Calls the handler directly instead of going through the top dialog, so this covers the
        // choice of actions alone.
        dialog->HandleButton(c.button);
        EXPECT_EQ(calls, c.calls) << static_cast<int>(c.button);
    }
}

TEST_F(LobbyDialogsTest, TheDialogPublishesItsTextsAndTheBackKeyCancels)
{
    std::optional<Button> pressed;
    const auto dialog =
        YesNoPopupUI::Show("Title", "Message", "Go", "Stay", [&](Button button) { pressed = button; });
    ASSERT_NE(dialog->Layer(), nullptr);
    const Nimbra::NimbraDatayard* node = dialog->Layer()->Owner().GetComponent<Nimbra::NimbraDatayard>();
    ASSERT_NE(node, nullptr);
    // The first five rows follow from the arguments of Show and the kind of dialog. The two images
    // are not passed in, so these are what the dialog gives its buttons by default.
    const std::pair<const char*, const char*> published[] = {
        {"PopupType", "Yes_No"},
        {"YesNoTitle", "Title"},
        {"YesNoMessage", "Message"},
        {"YesText", "Go"},
        {"NoText", "Stay"},
        {"YesImage", "Button_Start"},
        {"NoImage", "Button_Upgrade_GE"},
    };
    // The expected text is wrapped in a NimbraValue so that both sides are compared in the stored
    // form, type included.
    for (const auto& [key, value] : published)
        EXPECT_EQ(node->Get(key).Value(), Nimbra::NimbraValue(value).Value()) << key;
    EXPECT_EQ(Torka::LobbyShell::Calls(),
              std::vector<std::string>{"YesNoPopup: Title | Message | Go | Stay"});
    // The back key reports Cancel, not No, so a callback has to handle three answers even when the
    // dialog shows two buttons.
    manager->OnBackButton();
    EXPECT_EQ(pressed, Button::Cancel);
    EXPECT_FALSE(dialog->IsOpen());
}

TEST_F(LobbyDialogsTest, TheClientsConfirmDialogAnswersYesOrNo)
{
    std::vector<bool> answers;
    // Each answer must close its dialog before the next one opens. The No text is empty in both
    // rounds, yet false can still be pressed.
    for (bool yes : {true, false}) {
        Torka::LobbyShell::Dialogs().ShowYesNo("Error", "Elsewhere", "Confirm", "",
                                               [&](bool answer) { answers.push_back(answer); });
        EXPECT_TRUE(Torka::LobbyShell::Dialogs().PressYesNo(yes));
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Torka::LobbyShell::Dialogs().PressYesNo(true)) << "none open";
    EXPECT_FALSE(YesNoPopupUI::FindAndCancel());
}

TEST_F(LobbyDialogsTest, NoticesStackOneDepthHigherUntilAllHaveClosed)
{
    std::vector<int32_t> offsets;
    for (const char* message : {"one", "two", "three"}) {
        Torka::LobbyUtil::ShowNotify(message, true);
        // Read right after each notice is shown, as GetLayer gives the newest one here.
        offsets.push_back(manager->GetLayer<Torka::LobbyNotifyMessageUI>()->TakenOffset());
    }
    EXPECT_EQ(offsets, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"fail", "fail", "fail"}));
    EXPECT_EQ(Torka::LobbyShell::Calls(),
              (std::vector<std::string>{"ShowNotify: one [fail]", "ShowNotify: two [fail]",
                                        "ShowNotify: three [fail]"}));
    Frames(32);  // 1.6 s: past the 1.5 s of a notice
    EXPECT_EQ(manager->GetLayer<Torka::LobbyNotifyMessageUI>(), nullptr);
    // The offset drops back to 0 once every earlier notice has closed; without that, notices would
    // climb higher for the whole session.
    Torka::LobbyUtil::ShowNotify("four", true);
    Torka::LobbyNotifyMessageUI* fourth = manager->GetLayer<Torka::LobbyNotifyMessageUI>();
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->TakenOffset(), 0);
    const Nimbra::NimbraDatayard* node = fourth->Owner().GetComponent<Nimbra::NimbraDatayard>();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Get("NotifyMsg").Value(), Nimbra::NimbraValue("four").Value());
}

TEST_F(LobbyDialogsTest, APopupWhoseClosingIsDisabledIgnoresItsCloseButtonAndTheBackKey)
{
    // Set here so that the back key's sound reaches the recorded list checked below.
    manager->SetUISoundHandler(std::make_shared<Torka::LobbySoundHandler>());
    auto* popup = manager->AddLayer<Torka::PopupUI>("Popup");
    Nimbra::NimbraDatayard* node = popup->Init("ChangeName", Torka::NimbraRoot());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Get("PopupType").Value(), Nimbra::NimbraValue("ChangeName").Value());
    popup->DisableCloseByButton();
    popup->OnCloseButton();
    manager->OnBackButton();
    EXPECT_FALSE(popup->IsClosing());
    // Two attempts, one sound: the manager plays it for the back key before the popup can refuse,
    // while a direct OnCloseButton is silent.
    EXPECT_EQ(sounds, std::vector<std::string>{"button"}) << "the back key still sounds";
    // The counterpart: the same button closes a popup whose closing was not disabled, so the
    // refusal above comes from DisableCloseByButton.
    auto* open = manager->AddLayer<Torka::PopupUI>("Popup");
    open->Init("RetryConnect", Torka::NimbraRoot());
    open->OnCloseButton();
    EXPECT_TRUE(open->IsClosing());
}

TEST_F(LobbyDialogsTest, TheLayerManagersSoundsAreTheButtonAndTheFailSound)
{
    Torka::LobbySoundHandler handler;
    handler.PlaySound1();
    handler.PlaySound2();
    handler.PlayBuzzSound();
    EXPECT_EQ(sounds, (std::vector<std::string>{"button", "button", "fail"}));
}

TEST_F(LobbyDialogsTest, ASkippedAnimationJumpsAheadAndAMissingClipFinishesAtOnce)
{
    Host::SceneObject* popup = OstrelLib::LUtil::Instantiate("Widgets/SelectFactionPopup");
    ASSERT_NE(popup, nullptr);
    auto* clips = popup->GetComponent<Host::ClipPlayer>();
    ASSERT_NE(clips, nullptr);
    auto* behaviour = &popup->AddComponent<OstrelLib::Engine::LEmptyComponent>();

    int finished = 0;
    const auto missing =
        Torka::SkippableAnimation::Play(*clips, "NoSuchClip", *behaviour, [&] { ++finished; });
    // Finished inside Play, before a frame has run. A caller's callback can thus run before Play
    // has returned the animation to it.
    EXPECT_TRUE(missing->Finished());
    EXPECT_EQ(finished, 1);

    // The clip lasts 0.2 s; skipped to 0.9 of it after 0.05 s, it ends a frame later.
    const auto played =
        Torka::SkippableAnimation::Play(*clips, "Sum_SelectFaction_Popup", *behaviour, [&] { ++finished; });
    Frames(1);
    EXPECT_FALSE(played->Finished());
    EXPECT_GT(played->AnimPositionRatio(), 0.0f);
    // Skip takes a ratio of the clip: 0.9 of 0.2 s is 0.18 s. The next frame of 0.05 s would reach
    // 0.23 s, past the end.
    played->Skip(0.9f);
    Frames(2);
    EXPECT_TRUE(played->Finished());
    EXPECT_EQ(finished, 2);
    // The ratio goes back to 0 at the end instead of staying at 1, so Finished is the way to ask
    // whether the clip is over.
    EXPECT_EQ(played->AnimPositionRatio(), 0.0f);
}

TEST_F(LobbyDialogsTest, ADelayedNoticeLastsItsDelayAndFadesOutOverItsLastTenth)
{
    Torka::LobbyUtil::ShowNotify("later", true, {0, 40, 0}, 2.0f);
    Torka::LobbyNotifyMessageUI* notice = manager->GetLayer<Torka::LobbyNotifyMessageUI>();
    ASSERT_NE(notice, nullptr);
    // A notice with a delay uses an object of another name than the plain one, though both are
    // found as the same layer type.
    EXPECT_EQ(notice->Owner().Name(), "NotifyMessage_delay");
    const Host::Widget* back = notice->Owner().Find("Back")->GetComponent<Host::Widget>();
    Frames(36);  // 1.8 s: the fade begins at 90% of 2 s
    EXPECT_NE(manager->GetLayer<Torka::LobbyNotifyMessageUI>(), nullptr);
    // The fade runs from 1.8 s to 2 s, so at 1.9 s the alpha is near one half. The checks ask for
    // a value strictly between 0 and 1, which leaves room for rounding.
    Frames(2);  // 1.9 s: half way through the fade
    EXPECT_LT(back->WidgetColor.a, 1.0f);
    EXPECT_GT(back->WidgetColor.a, 0.0f);
    // The notice goes away in these frames, so back and notice must not be read after them.
    Frames(3);  // 2.05 s
    EXPECT_EQ(manager->GetLayer<Torka::LobbyNotifyMessageUI>(), nullptr);
}

TEST_F(LobbyDialogsTest, TheInfoPopupShowsItsTitleAndDescriptionAndClosesOnItsButton)
{
    auto* info = manager->AddLayer<Torka::InfoPopupUI>();
    info->Init(Torka::NimbraRoot(), "Arena 3", "Cards up to level 9.");
    const Nimbra::NimbraDatayard* node = info->Owner().GetComponent<Nimbra::NimbraDatayard>();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Get("TitleLabel").Value(), Nimbra::NimbraValue("Arena 3").Value());
    EXPECT_EQ(node->Get("DescriptionLabel").Value(), Nimbra::NimbraValue("Cards up to level 9.").Value());
    // Closes through the manager's back key. No frame runs afterwards, so the popup is checked as
    // closing, not as gone.
    manager->OnBackButton();
    EXPECT_TRUE(info->IsClosing());
}

}  // namespace
