// The commander-skill panel of the deck tab: the active choice by slot count (change mode with two slots,
// replacement with one, append below the count), removal and the tutorial step, the exchange, the passive
// choice and descriptions, and the taps on locked lines and depths.
#include "UI/Deck/DeckCmdrFixture.h"

#include "Scripts/System/LobbyShell.h"
#include "Scripts/UI/Deck/CmdrSkillPopupUI.h"
#include "Scripts/UI/Deck/ContextMenu.h"
#include "Scripts/UI/DetailInfo/DetailInfoSkillUI.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "UI/Tutorial/TutorialPhaseStart.h"

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Storage = Nimbra::NimbraValue::Storage;
using Skills = std::vector<std::string>;

class DeckCmdrUITest : public DeckCmdrFixture
{
};

TEST_F(DeckCmdrUITest, TwoSlotsFullEnterChangeModeAndTheSkillGivenUpIsReplacedInItsSlot)
{
    struct Case
    {
        const char* pick;  // the id given up; empty: "ExitChangeMode"
        Skills after;
    };
    // The new skill takes the place of the one given up: without kA1, kA3 stands first, and
    // without kA2 it stands last. The passive in the middle does not move.
    const Case cases[] = {
        {kA1, {kA3, kP1a, kA2}},
        {kA2, {kA1, kP1a, kA3}},
        {"", {kA1, kP1a, kA2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        OpenPanel(2, {kA1, kP1a, kA2});
        // Counted after the panel is open, so requests made by the setup do not matter.
        const int32_t sent = Count("deck");
        // kA1 and kA2 fill both slots, so kA3 cannot be placed until the player decides which of
        // them goes.
        panel->SelectActiveSkill(Skill(kA3));
        RunUntilIdle();
        EXPECT_EQ(Key("IsChangeSkillMode"), Storage(true));
        // The line, id and CP come from the row of kA3, the skill waiting for a place.
        EXPECT_EQ(Key("SelectedSkillLine"), Storage(3));
        EXPECT_EQ(Key("SkillId"), Storage(std::string(kA3)));
        EXPECT_EQ(Key("SkillCP"), Storage(30));
        EXPECT_EQ(Key("ActiveSkill_1"), Storage(std::string(kA1)));
        // These keys number the actives alone: kA2 is third in the deck but the second active, as
        // the passive between them is skipped.
        EXPECT_EQ(Key("ActiveSkill_2"), Storage(std::string(kA2)));
        EXPECT_EQ(DeckSkills(), (Skills{kA1, kP1a, kA2})) << "nothing changes before the pick";
        EXPECT_EQ(Count("deck"), sent);
        if (std::string(c.pick).empty())
            PanelCall("ExitChangeMode");
        else
            PanelCall("OnChangeSkill", {Nimbra::NimbraValue(std::string(c.pick))});
        RunUntilIdle();
        EXPECT_EQ(Key("IsChangeSkillMode"), Storage(false));
        EXPECT_EQ(DeckSkills(), c.after);
        // A pick sends the deck once; leaving the mode sends nothing.
        EXPECT_EQ(Count("deck"), sent + (std::string(c.pick).empty() ? 0 : 1));
    }
}

TEST_F(DeckCmdrUITest, BelowTheSlotCountANewActiveIsAppendedAndAtOneSlotItReplacesAtOnce)
{
    struct Case
    {
        const char* rule;
        int32_t slots;
        Skills before;
        Skills after;
    };
    // Only actives count against the slots: {kA1, kP1a} holds two skills but one active, so with
    // two slots kA3 is appended. With a single slot the choice of what to replace is clear, and
    // kA3 takes the index of kA1.
    const Case cases[] = {
        {"one slot, one active: replaced at once", 1, {kP1a, kA1}, {kP1a, kA3}},
        {"two slots, one active: appended", 2, {kA1, kP1a}, {kA1, kP1a, kA3}},
        {"three slots, two actives: appended", 3, {kA1, kA2}, {kA1, kA2, kA3}},
        {"no active yet: appended", 1, {kP1a}, {kP1a, kA3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        OpenPanel(c.slots, c.before);
        const int32_t sent = Count("deck");
        panel->SelectActiveSkill(Skill(kA3));
        RunUntilIdle();
        EXPECT_EQ(Key("IsChangeSkillMode"), Storage(false));
        EXPECT_EQ(DeckSkills(), c.after);
        EXPECT_EQ(Count("deck"), sent + 1);
    }
}

TEST_F(DeckCmdrUITest, ASelectedActiveIsRemovedExceptDuringALobbyTutorialPhase)
{
    OpenPanel(2, {kA1, kA2, kP1a});
    StartTutorialPhase(Torka::Context()->Owner(), Torka::TutorialPhaseType::lobby);
    const int32_t sent = Count("deck");
    // kA1 is already in the deck, so selecting it asks for its removal.
    panel->SelectActiveSkill(Skill(kA1));
    RunUntilIdle();
    EXPECT_EQ(DeckSkills(), (Skills{kA1, kA2, kP1a})) << "refused without a message";
    EXPECT_EQ(Count("deck"), sent);
    // The refusal is silent, so a notice here would be an error too.
    EXPECT_FALSE(RecordedPrefix("ShowNotify"));

    StopTutorial();
    // The same call as before, now without the tutorial, shows that the phase alone blocked the
    // removal. The remaining skills keep their order.
    panel->SelectActiveSkill(Skill(kA1));
    RunUntilIdle();
    EXPECT_EQ(DeckSkills(), (Skills{kA2, kP1a}));
    EXPECT_EQ(Count("deck"), sent + 1);
}

TEST_F(DeckCmdrUITest, DuringALobbyTutorialASelectionClosesTheSkillDetailAndAdvancesAfterTheReply)
{
    for (const bool tutorialRuns : {true, false}) {
        SCOPED_TRACE(tutorialRuns);
        // One of two slots is free, so selecting kA2 appends it and does not enter change mode.
        OpenPanel(2, {kA1, kP1a});
        if (tutorialRuns) {
            StartTutorialPhase(Torka::Context()->Owner(), Torka::TutorialPhaseType::lobby);
        }
        // The detail layer must be open before the selection, since closing it is part of what is
        // tested.
        panel->ShowActiveSkillInfo(kA2, {});
        Host::Ref<Torka::DetailInfoSkillUI> detail = manager->GetLayer<Torka::DetailInfoSkillUI>();
        ASSERT_NE(detail.Get(), nullptr);
        Torka::LobbyShell::Reset();
        panel->SelectActiveSkill(Skill(kA2));
        // The tutorial must not move on while the deck request is still unanswered.
        EXPECT_FALSE(Recorded("TutorialLobby.OnPacketSuccess")) << "not before the reply";
        RunUntilIdle();
        Frames(10);
        EXPECT_EQ(Recorded("TutorialLobby.OnPacketSuccess"), tutorialRuns);
        // Without a tutorial the selection leaves the detail open, so it is closed by hand below.
        EXPECT_EQ(detail.Get() == nullptr, tutorialRuns);
        if (Torka::DetailInfoSkillUI* open = detail.Get())
            open->Close(true);
        StopTutorial();
    }
}

TEST_F(DeckCmdrUITest, ExchangeReversesTwoActivesAndDoesNothingWithOne)
{
    OpenPanel(2, {kA1, kP1a});
    // Emptied after the panel is open, so sounds from opening it do not count.
    sounds.clear();
    int32_t sent = Count("deck");
    PanelCall("ExchangeSkill");
    RunUntilIdle();
    EXPECT_EQ(DeckSkills(), (Skills{kA1, kP1a}));
    EXPECT_EQ(Count("deck"), sent);
    EXPECT_TRUE(sounds.empty()) << "no sound with one active";

    OpenPanel(2, {kA1, kP1a, kA2});
    sent = Count("deck");
    sounds.clear();
    PanelCall("ExchangeSkill");
    RunUntilIdle();
    // The actives swap places among themselves while the passive stays at index 1.
    EXPECT_EQ(DeckSkills(), (Skills{kA2, kP1a, kA1}));
    EXPECT_EQ(Count("deck"), sent + 1);
    EXPECT_FALSE(sounds.empty());
}

TEST_F(DeckCmdrUITest, ASelectedPassiveOnlyTogglesItsDescriptionAndTheOtherOfItsDepthReplacesItInPlace)
{
    OpenPanel(2, {kA1, kP1a, kA2});
    const int32_t sent = Count("deck");
    EXPECT_EQ(Key("PassiveSkillInfoId_1_1"), Storage(false));
    // kP1a is already chosen, so the tap shows or hides its text and sends no deck.
    PanelCall("OnSelectPassiveSkill", {Nimbra::NimbraValue(std::string(kP1a))});
    EXPECT_EQ(Key("PassiveSkillInfoId_1_1"), Storage(true));
    PanelCall("OnSelectPassiveSkill", {Nimbra::NimbraValue(std::string(kP1a))});
    EXPECT_EQ(Key("PassiveSkillInfoId_1_1"), Storage(false));
    RunUntilIdle();
    EXPECT_EQ(DeckSkills(), (Skills{kA1, kP1a, kA2}));
    EXPECT_EQ(Count("deck"), sent);

    // kP1b shares depth 1 with kP1a. A depth holds one choice, so it takes over index 1 and no
    // second passive is appended.
    PanelCall("OnSelectPassiveSkill", {Nimbra::NimbraValue(std::string(kP1b))});
    RunUntilIdle();
    EXPECT_EQ(DeckSkills(), (Skills{kA1, kP1b, kA2}));
    EXPECT_EQ(Count("deck"), sent + 1);
    Frames(2);
    // The child node is the depth and the number in the key is the line within it, so kP1b is 2.
    EXPECT_EQ(ChildKey("PassiveSkill_1", "IsSelected_2"), Storage(true));
    EXPECT_EQ(ChildKey("PassiveSkill_1", "IsSelected_1"), Storage(false));
}

TEST_F(DeckCmdrUITest, TheDescriptionButtonNeedsAnUnlockedDepthAndTheSwitchTouchesOnlyUnlockedDepths)
{
    // With an empty mask no depth is unlocked, so there is no description to switch and the button
    // is hidden.
    OpenPanel(2, {kA1}, /*passiveDepths=*/0);
    EXPECT_EQ(Key("IsShowPassiveDescBtn"), Storage(false));

    OpenPanel(2, {kA1}, /*passiveDepths=*/0b1);
    EXPECT_EQ(Key("IsShowPassiveDescBtn"), Storage(true));
    // Shows both texts of depth 1 in one step. Depth 2 stays hidden although the switch now reads
    // as on.
    PanelCall("ShowDesc");
    EXPECT_EQ(Key("IsShowAllPassiveDesc"), Storage(true));
    EXPECT_EQ(Key("PassiveSkillInfoId_1_1"), Storage(true));
    EXPECT_EQ(Key("PassiveSkillInfoId_2_1"), Storage(true));
    EXPECT_EQ(Key("PassiveSkillInfoId_1_2"), Storage(false)) << "depth 2 is locked";
    // The second run turns the texts off again.
    PanelCall("ShowDesc");
    EXPECT_EQ(Key("PassiveSkillInfoId_1_1"), Storage(false));
}

TEST_F(DeckCmdrUITest, PublishesBothListsWithTheirLocksAndPrices)
{
    OpenPanel(2, {kA1, kP1a});
    // This key holds the text "1" or "0", not a bool, so the comparison needs a string.
    EXPECT_EQ(Key("DeckCmdrOpened"), Storage(std::string("1")));
    EXPECT_EQ(Key("ActiveSkillSlotCount"), Storage(2));
    // The deck holds kA1 and kP1a, but passives are not part of this count.
    EXPECT_EQ(Key("SelectedCount"), Storage(1));
    EXPECT_EQ(ChildKey("ActiveSkill_1", "SkillId"), Storage(std::string(kA1)));
    EXPECT_EQ(ChildKey("ActiveSkill_1", "IsSelected"), Storage(true));
    EXPECT_EQ(ChildKey("ActiveSkill_4", "IsLocked"), Storage(true));
    // The child is named after the line, although the row of kA4 comes first in the table. Its
    // unlock row gives level 4 + 3 = 7 and 4 * 1000 = 4000 gold.
    EXPECT_EQ(ChildKey("ActiveSkill_4", "OpenLevel"), Storage(7));
    EXPECT_EQ(ChildKey("ActiveSkill_4", "NeedGold"), Storage(4000));
    EXPECT_EQ(ChildKey("PassiveSkill_2", "SkillId_2"), Storage(std::string(kP2b)));
    EXPECT_EQ(ChildKey("PassiveSkill_2", "IsLocked"), Storage(true));
    EXPECT_EQ(ChildKey("PassiveSkill_1", "IsLocked"), Storage(false));
    // Saving also closes the panel, and the deck's own node must report that as well.
    PanelCall("Save");
    EXPECT_FALSE(panel->Opened());
    EXPECT_EQ(DeckValue("DeckCmdrOpened"), Storage(std::string("0")));
}

TEST_F(DeckCmdrUITest, AnUnlockedLineOpensTheSkillMenuALockedLineOrDepthTheUnlockPopup)
{
    OpenPanel(2, {kA1, kP1a});
    PanelCall("OnSelectActiveSkill", {Nimbra::NimbraValue(std::string(kA2))});
    auto* menu = manager->GetLayer<Torka::ContextMenuSkill>();
    ASSERT_NE(menu, nullptr);
    // The tap on the unlocked kA2 merely opens the menu; this action of the menu puts the skill
    // into the deck.
    Call(*menu->Datayard(), "Popup_Use");
    RunUntilIdle();
    EXPECT_EQ(DeckSkills(), (Skills{kA1, kP1a, kA2}));

    PanelCall("OnSelectActiveSkill", {Nimbra::NimbraValue(std::string(kA4))});
    auto* popup = manager->GetLayer<Torka::PopupUI>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Datayard()->Get("PopupType").Value(), Storage(std::string("Unlock")));
    EXPECT_EQ(popup->Datayard()->Get("UnlockType").Value(), Storage(std::string("Active")));
    EXPECT_EQ(popup->Datayard()->Get("SkillId").Value(), Storage(std::string(kA4)));
    EXPECT_EQ(popup->Datayard()->Get("NeedGold").Value(), Storage(4000));
    // Closed at once, so the lookup after the next tap cannot return this popup.
    popup->Close(true);

    PanelCall("OnSelectPassiveSkill", {Nimbra::NimbraValue(std::string(kP2a))});
    popup = manager->GetLayer<Torka::PopupUI>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Datayard()->Get("UnlockType").Value(), Storage(std::string("Passive")));
    EXPECT_EQ(popup->Datayard()->Get("SkillId_1").Value(), Storage(std::string(kP2a)));
    // A depth is unlocked as a whole: a tap on kP2a offers kP2b as well, at level 10 + 2 = 12.
    EXPECT_EQ(popup->Datayard()->Get("SkillId_2").Value(), Storage(std::string(kP2b)));
    EXPECT_EQ(popup->Datayard()->Get("OpenLevel").Value(), Storage(12));
    // The guide step counts as done even though the tap has led no further than the unlock popup.
    EXPECT_TRUE(Recorded("UserGuide.CompleteCmdrPassiveChoice"));
    EXPECT_EQ(DeckSkills(), (Skills{kA1, kP1a, kA2})) << "a locked depth changes nothing";
}

TEST_F(DeckCmdrUITest, TheSkillPopupShowsOneSkillAndItsCloseActionClosesIt)
{
    OpenPanel(2, {kA1});
    Host::Ref<Torka::CmdrSkillPopupUI> popup = Torka::CmdrSkillPopupUI::Open(deck->Datayard(), Skill(kA3));
    ASSERT_NE(popup.Get(), nullptr);
    // The node belongs to the popup, so it is used only until the frames after "Close" remove it.
    const Nimbra::NimbraDatayard& node = *popup->Datayard();
    EXPECT_EQ(node.Get("SkillId").Value(), Storage(std::string(kA3)));
    EXPECT_EQ(node.Get("SkillIcon").Value(), Storage(std::string("Icon_") + kA3));
    EXPECT_EQ(node.Get("SkillCP").Value(), Storage(30));
    Call(node, "Close");
    Frames(10);
    EXPECT_EQ(popup.Get(), nullptr);
}

}  // namespace
}  // namespace TorkaTest
