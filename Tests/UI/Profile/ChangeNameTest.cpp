// The name change over the lobby: the rule table in its order, the unchanged name, the input's cleaning
// and its line feed, the free path and the paid path against the server's own rules, too few gems, a
// refusal asking for the gems again, and the first name that may not be cancelled.
#include "UI/BattleTabFixture.h"

#include "Host/UIWidgets.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Profile/ChangeName.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

// Runs the name change over an opened lobby, from the typed text to the request and the account
// afterwards. SetUp fixes the rules in the shared game data (one banned word, a price of 100 gems)
// and gives the account 150 gems and an unused free change. Start opens the flow, which shows the
// name pop-up at once or the price pop-up first if the account was renamed before. Requests go
// either to Refuse, which logs their bodies, or to the server's own rules. What the flow reports
// back ends up in changed, which stays empty until the callback is called.
class ChangeNameTest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        auto& data = *Torka::GetGameData();
        // The game data is shared beyond this fixture, so the word list and the price are saved
        // here and put back by TearDown.
        mSavedWords = data.ForbiddenWords;
        data.ForbiddenWords = {"badword"};
        if (!data.CommonData)
            data.CommonData = std::make_shared<Torka::CommonData>();
        mSavedGem = data.CommonData->changeNameGem;
        data.CommonData->changeNameGem = 100;
        // Follows the change of ForbiddenWords here and in TearDown, so that the name check works
        // with the list just set.
        Torka::LobbyUtil::ResetBanWords();
        auto& account = *Torka::GetAccount();
        account.UserName = "Old Name";
        account.TotalGem = 150;
        account.SetAccountFlag(Torka::AccountFlag::Renamed, false);
    }
    // Puts the shared rules back before the base fixture is taken down. CommonData can be used
    // without a check because SetUp created it if there was none.
    void TearDown() override
    {
        auto& data = *Torka::GetGameData();
        data.ForbiddenWords = mSavedWords;
        data.CommonData->changeNameGem = mSavedGem;
        Torka::LobbyUtil::ResetBanWords();
        BattleTabFixture::TearDown();
    }
    // Answers "ChangeName" with a refusal of `code`, keeping the bodies.
    void Refuse(int32_t code)
    {
        server->SetHandler("ChangeName",
                           [this, code](const TorkaServer::ServedRequest& request, const auto*) {
                               bodies.push_back(request.Json);
                               TorkaServer::Reply reply;
                               // Status 400 makes the answer a refusal whatever the code is, so
                               // Refuse(0) also leaves the account's name as it was. The code
                               // itself travels in a header.
                               reply.Status = 400;
                               reply.Headers.emplace_back("qv.err", std::to_string(code));
                               return reply;
                           });
    }
    std::shared_ptr<Torka::ChangeName> Start(bool canCancel = true)
    {
        // The lobby is opened only if the test has not done so, and its node becomes the parent of
        // the flow.
        if (lobby == nullptr)
            OpenLobby();
        auto flow = Torka::LobbyUtil::ShowChangeNamePopup([this](bool c) { changed = c; }, canCancel,
                                                          lobby->Datayard());
        EXPECT_NE(flow, nullptr);
        return flow;
    }
    static Nimbra::NimbraValue::Storage Key(const Torka::ChangeName& flow, const char* key)
    {
        return flow.GetPopupUI()->Datayard()->Get(key).Value();
    }
    static Host::Label* NameLabel(const Torka::ChangeName& flow)
    {
        return Nimbra::NimbraTagFindExt::FindNimbraTag<Host::Label>(flow.GetPopupUI()->Owner(),
                                                                    "ChangeNameLabel");
    }
    // A pop-up that is closing counts as closed, so a test need not wait for its closing to
    // finish. It also reads as closed while the flow has no name pop-up yet, as during the price
    // step.
    static bool Open(const Torka::ChangeName& flow)
    {
        return flow.GetPopupUI() != nullptr && !flow.GetPopupUI()->IsClosing();
    }
    // Gives null for a price pop-up that is closing, so a test sees just one that can still be
    // answered.
    Torka::ChangeName::ChangeNamePurchaseUI* Price() const
    {
        auto* price = manager->GetLayer<Torka::ChangeName::ChangeNamePurchaseUI>();
        return price != nullptr && !price->IsClosing() ? price : nullptr;
    }
    // Calls the action stored under the key with no arguments, as a button bound to it would, so
    // no touch input is needed.
    static void Press(Nimbra::NimbraDatayard* node, const char* action)
    {
        std::vector<Nimbra::NimbraValue> none;
        node->Get(action).AsCallable()->Invoke(none);
    }

    std::vector<std::string> bodies;
    std::optional<bool> changed;

private:
    std::vector<std::string> mSavedWords;
    int32_t mSavedGem = 0;
};

TEST_F(ChangeNameTest, TheFirstBrokenRuleShowsItsMessageAfterTrimming)
{
    struct Case
    {
        const char* label;
        const char* notice;  // none: sent as `sent`
        const char* sent = nullptr;
    };
    // The order of the rules shows in rows that break more than one. "  A  " is trimmed to one
    // character and is too short, and "A  badword" reports the double space before the banned
    // word. "BADWORD" is caught although the list holds it in lower case. Two characters are
    // enough, and the name sent is the trimmed one.
    const Case cases[] = {
        {"", "System.Message.NeedInputName"},
        {"   ", "System.Message.NeedInputName"},
        {"A", "System.Message.LimitMinNameLength"},
        {"  A  ", "System.Message.LimitMinNameLength"},
        {"Ab  cd", "System.Message.CheckContinuousWhiteSpace"},
        {"A  badword", "System.Message.CheckContinuousWhiteSpace"},
        {"the BADWORD", "System.Message.HaveBanWord"},
        {"Ab", nullptr, "\"ChangeName\":\"Ab\""},
        {"  Ab cd ", nullptr, "\"ChangeName\":\"Ab cd\""},
    };
    Refuse(0);
    const auto flow = Start();
    ASSERT_TRUE(Open(*flow));
    ASSERT_NE(NameLabel(*flow), nullptr) << "the template's name label";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.label + "\"");
        // Clears the recorded calls, so a notice from an earlier row cannot satisfy this one.
        Torka::LobbyShell::Reset();
        bodies.clear();
        // The text goes straight to the label and past the input field, whose cleaning would
        // collapse the double spaces before the rule could see them.
        NameLabel(*flow)->Text = c.label;
        flow->OnChangeName();
        RunUntilIdle();
        if (c.notice != nullptr) {
            EXPECT_TRUE(Recorded(std::string("ShowNotify: ") + c.notice + " [fail]"));
            EXPECT_TRUE(bodies.empty());
        } else {
            ASSERT_EQ(bodies.size(), 1u);
            EXPECT_NE(bodies[0].find(c.sent), std::string::npos) << bodies[0];
            // The account has not been renamed before, so the request must not offer gems.
            EXPECT_EQ(bodies[0].find("\"UseGem\":true"), std::string::npos) << bodies[0];
        }
        EXPECT_TRUE(Open(*flow)) << "the pop-up stays open with the typed text";
    }
}

TEST_F(ChangeNameTest, TheUnchangedNameClosesWithoutARequest)
{
    Refuse(0);
    const auto flow = Start();
    ASSERT_TRUE(Open(*flow));
    EXPECT_EQ(flow->Input()->Value(), "Old Name");
    flow->OnChangeName();
    RunUntilIdle();
    EXPECT_FALSE(Open(*flow));
    EXPECT_TRUE(bodies.empty());
    // The callback is not called at all for an unchanged name, which differs from being called
    // with false.
    EXPECT_EQ(changed, std::nullopt);
}

TEST_F(ChangeNameTest, TheInputIsCleanedCutTo15AndALineFeedSubmits)
{
    Refuse(0);
    const auto flow = Start();
    Host::InputField* input = flow->Input();
    ASSERT_NE(input, nullptr) << "the template's name input";
    // True because the account already has a name; an account without one gets false here.
    EXPECT_EQ(Key(*flow, "ValidUserName"), Of(true));
    EXPECT_EQ(Key(*flow, "PurchaseChangeName"), Of(false));
    EXPECT_TRUE(input->AllSelected()) << "the current name is selected";
    input->TypeText("A");
    EXPECT_EQ(input->Value(), "A") << "typing replaces the selected name";
    // One character is below the minimum length, so submitting becomes possible only with the
    // second.
    EXPECT_EQ(Key(*flow, "AvailableSubmit"), Of(false));
    input->TypeText("b");
    EXPECT_EQ(Key(*flow, "AvailableSubmit"), Of(true));
    // Appended to "Ab", the two spaces shrink to one and the rest is cut: 2 letters, 1 space and
    // the 12 letters c to n make 15 characters.
    input->TypeText("  cdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(input->Value(), "Ab cdefghijklmn") << "spaces collapsed, cut to 15";
    EXPECT_EQ(NameLabel(*flow)->Text, input->Value());
    EXPECT_TRUE(bodies.empty());
    input->TypeText("\n");
    EXPECT_EQ(input->Value(), "Ab cdefghijklmn") << "the line feed is not kept";
    EXPECT_FALSE(input->KeyboardVisible());
    RunUntilIdle();
    ASSERT_EQ(bodies.size(), 1u) << "the line feed submitted";
    EXPECT_NE(bodies[0].find("\"ChangeName\":\"Ab cdefghijklmn\""), std::string::npos) << bodies[0];
    // The return key of the field submits too, as does the pop-up's button on the parent node.
    input->Submit();
    RunUntilIdle();
    Press(lobby->Datayard(), "ChangeName");
    RunUntilIdle();
    EXPECT_EQ(bodies.size(), 3u);
}

TEST_F(ChangeNameTest, WithoutRenamedTheChangeIsFreeAndAsksNothing)
{
    // The server's own rules answer here, so the new name, the gems and the Renamed flag on the
    // account come from a real reply.
    ServeLobbyRules("CHANGENAME1");
    const auto flow = Start();
    EXPECT_EQ(Price(), nullptr) << "no price pop-up";
    ASSERT_TRUE(Open(*flow));
    // The line feed at the end submits, so typing and sending are one step.
    flow->Input()->TypeText("New Name\n");
    EXPECT_EQ(Torka::YesNoPopupUI::Top(), nullptr) << "no confirmation";
    RunUntilIdle();
    const auto& account = *Torka::GetAccount();
    EXPECT_EQ(account.UserName, "New Name");
    EXPECT_EQ(account.TotalGem, 150);
    EXPECT_TRUE(account.GetAccountFlag(Torka::AccountFlag::Renamed)) << "the free change is used";
    EXPECT_EQ(lobby->Datayard()->Get("UserName").Value(), Of(std::string("New Name")));
    EXPECT_FALSE(Open(*flow));
    EXPECT_EQ(changed, true);
}

TEST_F(ChangeNameTest, WithRenamedThePriceIsConfirmedTwiceAndPaid)
{
    // With the free change used up, the flow takes the paid path and starts at the price pop-up.
    Torka::GetAccount()->SetAccountFlag(Torka::AccountFlag::Renamed, true);
    ServeLobbyRules("CHANGENAME2");
    const auto flow = Start();
    EXPECT_TRUE(flow->UseGem());
    EXPECT_EQ(flow->GetPopupUI(), nullptr) << "the price comes first";
    Torka::ChangeName::ChangeNamePurchaseUI* price = Price();
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->Datayard()->Get("NeedGem").Value(), Of(100));
    // Accepting the price only opens the name pop-up. The gems are spent after the second
    // confirmation, when 150 becomes 50.
    Press(price->Datayard(), "Purchase");
    ASSERT_TRUE(Open(*flow));
    EXPECT_EQ(Key(*flow, "PurchaseChangeName"), Of(true));
    EXPECT_EQ(Torka::GetAccount()->TotalGem, 150) << "nothing is spent on the price pop-up";
    flow->Input()->TypeText("Paid Name\n");
    RunUntilIdle();
    const Torka::YesNoPopupUI* confirm = Torka::YesNoPopupUI::Top();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->Title(), "System.Text.ChangeName");
    EXPECT_EQ(Torka::GetAccount()->UserName, "Old Name") << "nothing sent before the confirmation";
    Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes);
    RunUntilIdle();
    EXPECT_EQ(Torka::GetAccount()->UserName, "Paid Name");
    EXPECT_EQ(Torka::GetAccount()->TotalGem, 50);
    EXPECT_EQ(changed, true);
}

TEST_F(ChangeNameTest, TooFewGemsGoToTheShopWithoutTheNamePopUp)
{
    Torka::GetAccount()->SetAccountFlag(Torka::AccountFlag::Renamed, true);
    // One gem short of the price of 100, the closest amount that must fail.
    Torka::GetAccount()->TotalGem = 99;
    const auto flow = Start();
    ASSERT_NE(Price(), nullptr);
    // Cleared just before the press, so the notice found at the end was caused by the purchase
    // attempt.
    Torka::LobbyShell::Reset();
    Press(Price()->Datayard(), "Purchase");
    Frames(10);
    EXPECT_EQ(Price(), nullptr);
    EXPECT_EQ(flow->GetPopupUI(), nullptr) << "no name pop-up";
    EXPECT_EQ(lobby->ActiveTab(), static_cast<int32_t>(Torka::LobbyTab::Shop)) << "the shop opens";
    // The shared shop shortcut shows "NotEnoughGem" (its text is not in this test's table).
    EXPECT_TRUE(RecordedPrefix("ShowNotify: "));
}

TEST_F(ChangeNameTest, ARefusalClearsTheConfirmationSoTheNextSubmitAsksAgain)
{
    Torka::GetAccount()->SetAccountFlag(Torka::AccountFlag::Renamed, true);
    Refuse(2);
    const auto flow = Start();
    Press(Price()->Datayard(), "Purchase");
    ASSERT_TRUE(Open(*flow));
    flow->Input()->TypeText("Paid Name\n");
    Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes);
    RunUntilIdle();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies[0].find("\"UseGem\":true"), std::string::npos) << bodies[0];
    // The refusal takes back the consent given for the gems. If it stayed set, the next submit
    // would offer gems without asking.
    EXPECT_FALSE(flow->ConfirmGem());
    EXPECT_TRUE(Open(*flow)) << "the pop-up stays open";
    flow->OnChangeName();
    RunUntilIdle();
    EXPECT_NE(Torka::YesNoPopupUI::Top(), nullptr) << "asked again";
    // Still one body: the second submit is waiting for its confirmation and has sent nothing.
    EXPECT_EQ(bodies.size(), 1u);
    // Any other answer closes the name pop-up.
    Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::No);
    Frames(2);
    EXPECT_FALSE(Open(*flow));
}

TEST_F(ChangeNameTest, TheFirstNameHasNoWorkingCloseButton)
{
    // The name has to be empty before Start, since the flow reads the account when it opens.
    // Passing false asks for a pop-up that cannot be cancelled.
    Torka::GetAccount()->UserName.clear();
    const auto flow = Start(false);
    ASSERT_TRUE(Open(*flow));
    EXPECT_EQ(Key(*flow, "ValidUserName"), Of(false));
    // Both ways out are tried, the pop-up's own close action and the back button, and ten frames
    // give a closing time to show.
    Press(flow->GetPopupUI()->Datayard(), "Close");
    manager->OnBackButton();
    Frames(10);
    EXPECT_TRUE(Open(*flow));
    // The empty input is no unchanged name for an account without one: it asks for a name.
    Torka::LobbyShell::Reset();
    flow->OnChangeName();
    Frames(2);
    EXPECT_TRUE(Recorded("ShowNotify: System.Message.NeedInputName [fail]"));
    EXPECT_TRUE(Open(*flow));
}

}  // namespace
}  // namespace TorkaTest
