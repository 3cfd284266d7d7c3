// The account screens over the lobby: the device link (the code asked for and typed, the server's
// refusals, the sign-in gate), the account deletion (the number to type, the last warning, a failed
// deletion) and the cross-promotion pop-up (the used code, the reward flights, the throttle).
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Host/GameServiceSdk.h"
#include "Host/Platform.h"
#include "Host/PlatformSdk.h"
#include "Host/UIWidgets.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/UI/CodePromotionUI.h"
#include "Scripts/UI/DeleteAccount.h"
#include "Scripts/UI/DeviceLinkUI.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/PointMotion.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

// The promoted game's package name. It is the id of the promotion row, the key under which used
// codes and clicks are recorded, and the name sent in the reward request.
constexpr const char* kPackage = "com.quorvane.hollin";

// A refusal is status 400 with the reason's number in the "qv.err" header. The number has a
// meaning only together with its command: 1 refuses a link for one reason and a deletion for
// another.
TorkaServer::Reply RefusedReply(int32_t code)
{
    TorkaServer::Reply reply;
    reply.Status = 400;
    reply.Headers.emplace_back("qv.err", std::to_string(code));
    return reply;
}

// The tests drive the screens as a player would, by typing and pressing, and look at three
// results: the request bodies the fake server received, the notices and calls recorded by the
// shell, and the values on the screens' data nodes. Requests and answers run through queues, so a
// press is followed by RunUntilIdle or some Frames before its effects are checked.
class AccountScreensTest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        // Passes account changes on to the layers. The manager is looked up at the time of the
        // event and may be null, hence the check.
        accountListener = Torka::AccountEvents::Subscribe([] {
            if (OstrelLib::Engine::LUILayerManager* m = Torka::UIManager())
                m->FireAccountUpdated();
        });
        // With no answer set, a sign-in fails. Tests that need a signed-in player call SignIn, and
        // the signed-out test relies on this default.
        Torka::GameServicePlatform::SetSignInAnswer(std::nullopt);
    }
    void TearDown() override
    {
        // The listener, the draw, the sign-in answer and the clock are held outside the fixture
        // object, so they would otherwise carry over into the next test.
        Torka::AccountEvents::Unsubscribe(accountListener);
        Torka::DeleteAccount::SetDraw({});
        Torka::GameServicePlatform::SetSignInAnswer(std::nullopt);
        Host::GameServiceSdk::Reset();  // signed out again for the next test
        // The source is removed before syncing, so that LocalNow no longer reads the fixed clock;
        // in the other order the game time would be synced to the test's date.
        OstrelLib::LDateTime::SetTimeSource(nullptr);
        OstrelLib::LDateTime::SyncTo(OstrelLib::LDateTime::LocalNow());
        BattleTabFixture::TearDown();
    }

    // The device's game service signed in as the player "p1".
    void SignIn()
    {
        // This id comes back as the PlatformId of the link request. A failed ASSERT in this helper
        // leaves the helper only, so the calling test runs on.
        Torka::PlatformUserInfo user;
        user.Id = "GG_p1";
        Torka::GameServicePlatform::SetSignInAnswer(user);
        Torka::GetPlatform()->Login([](bool) {});
        Frames(2);  // the sign-in answers a frame later, through the main-thread queue
        ASSERT_TRUE(Torka::GetPlatform()->IsLoggedIn());
    }
    // Answers the command with `reply`, keeping the bodies it was sent.
    void Answer(const std::string& command, std::function<TorkaServer::Reply()> reply)
    {
        // The body is kept before the reply is made, so refused requests count as well. The reply
        // is a function and not a value, because some answers are built from the account as it
        // stands when the request arrives.
        server->SetHandler(command, [this, reply](const TorkaServer::ServedRequest& request, const auto*) {
            bodies.push_back(request.Json);
            return reply();
        });
    }
    Torka::DeviceLinkUI* OpenDeviceLink()
    {
        // The lobby has to be open first, as the screen is initialised with its data node. EXPECT
        // is used here since ASSERT cannot be used in a function that returns a value.
        OpenLobby();
        Torka::DeviceLinkUI* link = Torka::DeviceLinkUI::Open();
        EXPECT_NE(link, nullptr);
        link->Init(lobby->Datayard());
        EXPECT_NE(link->CodeInput(), nullptr) << "the template's code input";
        return link;
    }
    Torka::CodePromotionUI* OpenPromotion(const std::string& reward)
    {
        // The promotion row and a blank promotion record have to be in place before Init. The
        // record is new at each call, which forgets the codes and clicks of an earlier round; a
        // test that wants a used code must therefore add it after this call.
        auto row = std::make_shared<Torka::CrossPromotionData>();
        row->id = kPackage;
        row->baseLink = "https://store.invalid/hollin";
        row->enable = true;
        row->promotionCode = "HOLLIN";
        row->reward = reward;
        Torka::GetGameData()->CrossPromotionData[row->id] = row;
        Torka::GetAccount()->CodePromotionInfo = std::make_shared<Torka::CodePromotionInfo>();
        // A test may call this in a loop, and the lobby of the first round is used again.
        if (lobby == nullptr)
            OpenLobby();
        Torka::CodePromotionUI* popup = Torka::CodePromotionUI::Open();
        EXPECT_NE(popup, nullptr);
        popup->Init(lobby->Datayard(), kPackage);
        EXPECT_NE(popup->CodeInput(), nullptr) << "the template's code input";
        return popup;
    }
    // A reward reply: the account with its gems and gold raised and the code recorded for the package.
    static TorkaServer::Reply RewardReply(const std::string& code)
    {
        // The reply copies the current account, so the totals rise by 50 from whatever they were
        // at the request. Gems and gold both rise, whichever of them the row's reward names.
        Torka::S_CrossPromotion reply;
        reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
        reply.Account->TotalGem += 50;
        reply.Account->TotalGold += 50;
        reply.Account->CodePromotionInfo = std::make_shared<Torka::CodePromotionInfo>();
        reply.Account->CodePromotionInfo->PromotionRewarded = true;
        reply.Account->CodePromotionInfo->PackageUsedPromotionCode[kPackage] = {false, code, true};
        return TorkaServer::RecordReply(reply);
    }
    static Nimbra::NimbraValue::Storage NodeValue(const Nimbra::NimbraDatayard* node, const char* key)
    {
        // A missing node gives an empty value, so the comparison fails with a message instead of
        // crashing the test.
        return node != nullptr ? node->Get(key).Value() : Nimbra::NimbraValue::Storage{};
    }
    bool IsOpen(const OstrelLib::Engine::LUILayerBase* layer) const
    {
        // A layer that is already closing counts as closed, even while its pointer can still be
        // had.
        return layer != nullptr && !layer->IsClosing();
    }
    // A fixed game clock that the test moves.
    void FixClock()
    {
        // The sync comes after the new source is set, so the game time starts at the fixed date.
        // Later steps move the source alone.
        time = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2024, 3, 1));
        OstrelLib::LDateTime::SetTimeSource(time);
        OstrelLib::LDateTime::SyncTo(OstrelLib::LDateTime::LocalNow());
    }
    void AdvanceClock(int32_t seconds)
    {
        // The time is worked out afresh from the start date plus the running total. Two steps of 1
        // s therefore stand at start + 2 s, and a step of 0 leaves the clock as it is.
        now += seconds;
        time->SetUtcNowTicks(OstrelLib::DateTime(2024, 3, 1).Ticks() +
                             int64_t{now} * OstrelLib::DateTime::TicksPerSecond);
    }

    Torka::AccountEvents::Token accountListener{};
    // Bodies of the commands registered through Answer, in order of arrival. Nothing clears the
    // list within a test, so a loop should look at the last entry or allow for earlier ones.
    std::vector<std::string> bodies;
    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
    int32_t now = 0;
};

// ---- Device link

TEST_F(AccountScreensTest, ALinkCodeTypedInLowerCaseWithBlanksIsSentUpperCasedAndTrimmedAtTheEnterKey)
{
    SignIn();
    Answer("devicelink", [] {
        Torka::S_DeviceLink reply;
        reply.AccountId = "LINKED0001";
        return TorkaServer::RecordReply(reply);
    });
    Torka::DeviceLinkUI* link = OpenDeviceLink();
    link->OnEnterCode();
    EXPECT_EQ(NodeValue(link->Datayard(), "Mode"), Of(std::string("EnterCode")));

    // The value is cleaned as it is typed, not when it is sent: "  ab12cd " is already "AB12CD" in
    // the field.
    link->CodeInput()->TypeText("  ab12cd ");
    EXPECT_EQ(link->CodeInput()->Value(), "AB12CD");
    RunUntilIdle();
    EXPECT_TRUE(bodies.empty()) << "typing alone sends nothing";

    // The newline stands for the enter key, which on this screen hides the keyboard and sends the
    // code.
    link->CodeInput()->TypeText("\n");
    EXPECT_FALSE(link->CodeInput()->KeyboardVisible());
    RunUntilIdle();
    ASSERT_EQ(bodies.size(), 1u);
    const auto sent = OstrelLib::LJson::FromJson<Torka::C_DeviceLink>(bodies[0]);
    EXPECT_EQ(sent.Code, "AB12CD");
    EXPECT_EQ(sent.PlatformId, "GG_p1");
    EXPECT_EQ(Torka::GetLocalData()->AccountId, "LINKED0001")
        << "the next login signs in as the linked account";
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
}

TEST_F(AccountScreensTest, ConfirmingAnEmptyCodeBuzzesAndClosesWithoutARequest)
{
    SignIn();
    // The answer is set up although no request should come, because a body is recorded only for a
    // command with a handler; without it the check for no bodies would prove nothing.
    Answer("devicelink", [] { return TorkaServer::RecordReply(Torka::S_DeviceLink{}); });
    Torka::DeviceLinkUI* link = OpenDeviceLink();
    link->OnEnterCode();
    // Three blanks are trimmed away, so the code counts as empty.
    link->CodeInput()->TypeText("   ");
    // Drops the sounds of opening the screen, so that the exact comparison below sees the press
    // alone.
    sounds.clear();
    link->OnClickYes();
    RunUntilIdle();
    EXPECT_TRUE(bodies.empty());
    EXPECT_EQ(sounds, std::vector<std::string>{"fail"});
    EXPECT_EQ(manager->GetLayer<Torka::DeviceLinkUI>(), nullptr);
}

TEST_F(AccountScreensTest, TheServersRefusalsOfALinkShowTheirNoticeAndCloseTheScreen)
{
    // The same number reads differently for the two requests. 1 has its own notice, same device
    // type, when a code is sent, but is a generic error when one is asked for; 2 means already
    // linked in both, and 5 has no notice of its own.
    struct Case
    {
        bool linking;
        int32_t code;
        const char* recorded;
    };
    const Case cases[] = {
        {false, 2, "ShowNotify: Settings.DeviceLink.DeviceLink_AlreadyLinked [fail]"},
        {false, 1, "ShowGenericError: "},
        {true, 1, "ShowNotify: Settings.DeviceLink.DeviceLink_SameType [fail]"},
        {true, 2, "ShowNotify: Settings.DeviceLink.DeviceLink_AlreadyLinked [fail]"},
        {true, 5, "ShowGenericError: "},
    };
    SignIn();
    OpenLobby();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.linking ? "link " : "code ") + std::to_string(c.code));
        // Clears what the shell recorded, so a notice of the round before cannot satisfy this
        // round's check.
        Torka::LobbyShell::Reset();
        Answer("devicelink", [code = c.code] { return RefusedReply(code); });
        Torka::DeviceLinkUI* link = Torka::DeviceLinkUI::Open();
        link->Init(lobby->Datayard());
        if (c.linking) {
            link->OnEnterCode();
            link->CodeInput()->TypeText("CODE1\n");
        } else {
            link->OnRequestCode();
            // Checked before the queues run: the screen shows a dash while the code is still on
            // its way.
            EXPECT_EQ(NodeValue(link->Datayard(), "Code"), Of(std::string("-")));
        }
        RunUntilIdle();
        EXPECT_TRUE(RecordedPrefix(c.recorded));
        EXPECT_EQ(manager->GetLayer<Torka::DeviceLinkUI>(), nullptr);
        EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
        Frames(2);
    }
}

TEST_F(AccountScreensTest, SignedOutTheButtonsShowTheSignInDialogWhoseButtonSignsIn)
{
    // SignIn is left out on purpose. The press must then stop at the dialog, with the screen still
    // showing its buttons.
    Torka::DeviceLinkUI* link = OpenDeviceLink();
    link->OnRequestCode();
    RunUntilIdle();
    EXPECT_TRUE(bodies.empty());
    EXPECT_EQ(NodeValue(link->Datayard(), "Mode"), Of(std::string("Button")));
    const Torka::YesNoPopupUI* dialog = Torka::YesNoPopupUI::Top();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Title(), "Error");
    EXPECT_EQ(dialog->Message(), "Google Play Sign-in is required to link device.");

    // The sign-in fails: the next login skips the game service.
    Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes);
    Frames(2);  // the sign-in answers a frame later, through the main-thread queue
    // SetUp left the game service without an answer, so the dialog's yes starts a sign-in that
    // fails. The failure is remembered in the local data, and the block on the UI must be lifted
    // even so.
    EXPECT_TRUE(Torka::GetLocalData()->LastPlatformLoginFailed);
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
}

// ---- Account deletion

TEST_F(AccountScreensTest, ADeletionNumberBelow100000ShowsAndNeedsItsLeadingZeros)
{
    // Fixes the number that is otherwise drawn, before the pop-up shows it. 4321 is padded to six
    // digits, "004321".
    Torka::DeleteAccount::SetDraw([] { return 4321; });
    Answer("deleteaccount", [] { return RefusedReply(1); });
    OpenLobby();
    Torka::DeleteAccount deletion(lobby->Datayard());
    deletion.Show();
    ASSERT_NE(deletion.Popup(), nullptr);
    ASSERT_NE(deletion.Input(), nullptr) << "the template's digits input";
    EXPECT_EQ(NodeValue(deletion.Popup()->Datayard(), "PopupType"), Of(std::string("DeleteAccount")));
    EXPECT_EQ(NodeValue(deletion.Popup()->Datayard(), "VerifyingDigits"), Of(std::string("004321")));
    EXPECT_EQ(deletion.Input()->GetKeyboardType(), Host::InputField::KeyboardType::NumberPad);

    // The digits are compared as text: the same number without its zeros does not verify.
    deletion.Input()->TypeText("4321");
    EXPECT_FALSE(deletion.Verified());
    deletion.OnDeleteAccount();
    EXPECT_TRUE(Recorded("ShowNotify: System.Message.DeleteAccount_Error [fail]"));
    EXPECT_EQ(Torka::YesNoPopupUI::Top(), nullptr) << "no last warning unverified";

    // TypeText adds to what the field holds, so the first try is removed. Of the seven digits
    // typed next, the last finds no room and "004321" remains.
    deletion.Input()->SetValue("");
    deletion.Input()->TypeText("0043210");
    EXPECT_EQ(deletion.Input()->Value(), "004321") << "six digits at most";
    EXPECT_TRUE(deletion.Verified());
    EXPECT_EQ(NodeValue(deletion.Popup()->Datayard(), "AvailableDeleteAccount"), Of(true));
    // The pop-up's button is bound on the settings node.
    std::vector<Nimbra::NimbraValue> none;
    // Goes through the entry bound on the lobby's node and not through OnDeleteAccount, so the
    // binding itself is tested too.
    lobby->Datayard()->Get("DeleteAccount").AsCallable()->Invoke(none);
    const Torka::YesNoPopupUI* warning = Torka::YesNoPopupUI::Top();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->Title(), "System.Option.DeleteAccount");
    EXPECT_EQ(warning->Message(), "System.Option.DeleteAccount_Real_Desc");
    RunUntilIdle();
    EXPECT_TRUE(bodies.empty()) << "only the warning's yes sends";
    Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes);
    RunUntilIdle();
    // One request in all: neither the unverified press nor opening the warning sent anything.
    EXPECT_EQ(bodies.size(), 1u);
}

TEST_F(AccountScreensTest, AFailedDeletionKeepsTheStoredAccountIdAndASuccessfulOneStartsOver)
{
    struct Case
    {
        bool ok;
        const char* accountIdAfter;
    };
    Torka::DeleteAccount::SetDraw([] { return 123456; });
    OpenLobby();
    // The refused round runs first. The local data is filled again in each round, because a
    // successful deletion changes it.
    for (const Case c : {Case{false, "PLAYERA001"}, Case{true, ""}}) {
        SCOPED_TRACE(c.ok ? "deleted" : "refused");
        Torka::LobbyShell::Reset();
        auto& local = *Torka::GetLocalData();
        local.AccountId = "PLAYERA001";
        local.Language = "ko";
        local.LastPlatformLoginFailed = true;
        Answer("deleteaccount", [ok = c.ok] {
            if (!ok)
                return RefusedReply(3);
            // A successful deletion answers with a new account, but its id is not taken into the
            // local data here; that is left to the new login.
            Torka::S_LoadAccount reply;
            reply.Account = std::make_shared<Torka::Account>();
            reply.Account->Id = "FRESH00001";
            return TorkaServer::RecordReply(reply);
        });
        Torka::DeleteAccount deletion(lobby->Datayard());
        deletion.Show();
        deletion.Input()->TypeText("123456");
        deletion.OnDeleteAccount();
        Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes);
        RunUntilIdle();
        Frames(2);
        const auto& after = *Torka::GetLocalData();
        EXPECT_EQ(after.AccountId, c.accountIdAfter);
        // The deletion touches the account id and leaves the language and the failed sign-in mark
        // as they were.
        EXPECT_EQ(after.Language, "ko");
        EXPECT_TRUE(after.LastPlatformLoginFailed);
        // The two outcomes exclude each other: a refusal shows the error and no intro, a success
        // the intro and no error.
        EXPECT_EQ(RecordedPrefix("ShowGenericError: "), !c.ok);
        EXPECT_EQ(Recorded("IntroUI.Show"), c.ok) << "the forced new login";
        EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    }
}

// ---- Cross-promotion

TEST_F(AccountScreensTest, ARewardCodeAlreadyUsedShowsUsedCodeWithoutARequest)
{
    Answer("promotionreward", [] { return RewardReply("HOLLIN"); });
    Torka::CodePromotionUI* popup = OpenPromotion("Gem|50");
    // Set after OpenPromotion, which replaces the promotion record. The code is compared when the
    // button is pressed, and as the field upper-cases its text, "used01" matches "USED01".
    Torka::GetAccount()->CodePromotionInfo->PackageUsedPromotionCode[kPackage] = {false, "USED01", true};
    popup->CodeInput()->TypeText(" used01\n");
    EXPECT_EQ(popup->CodeInput()->Value(), "USED01");
    EXPECT_TRUE(IsOpen(popup)) << "the enter key only hides the keyboard";
    popup->OnGetRewardButton();
    RunUntilIdle();
    EXPECT_TRUE(bodies.empty());
    EXPECT_TRUE(Recorded("ShowNotify: Contents.Promotion.UsedCode [fail]"));
}

TEST_F(AccountScreensTest, ARewardFliesItsAmountAndClosesAnAmountThatIsNoNumberLeavesThePopupOpen)
{
    struct Case
    {
        const char* reward;
        Torka::PointMotionType kind;
        bool closed;
    };
    // The second amount ends in the letter O, not a zero, so it cannot be read as a number. The
    // server still grants the reward, but nothing can fly and the pop-up stays open.
    const Case cases[] = {
        {"Gem|50", Torka::PointMotionType::Gem, true},
        {"Gold|5O", Torka::PointMotionType::Gold, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        Answer("promotionreward", [] { return RewardReply("HOLLIN"); });
        Torka::CodePromotionUI* popup = OpenPromotion(c.reward);
        // Read in each round just before the press, since the first round has already raised the
        // count by 50.
        const int32_t gemBefore = Torka::GetAccount()->TotalGem;
        popup->CodeInput()->TypeText("hollin");
        popup->OnGetRewardButton();
        RunUntilIdle();
        ASSERT_FALSE(bodies.empty());
        const auto sent = OstrelLib::LJson::FromJson<Torka::C_CrossPromotion>(bodies.back());
        EXPECT_EQ(sent.AppPackageName, kPackage);
        EXPECT_EQ(sent.PromotionCode, "HOLLIN");
        EXPECT_EQ(Torka::GetAccount()->TotalGem, gemBefore + 50) << "the account is applied";
        EXPECT_EQ(IsOpen(manager->GetLayer<Torka::CodePromotionUI>()), !c.closed);
        Torka::PointMotion::Handler* gems =
            Torka::GetLobbyMotion()->GetPointMotion().GetHandler(Torka::PointMotionType::Gem);
        ASSERT_NE(gems, nullptr);
        // The flight is checked for gems alone. It has to start from the count before the reply,
        // though the account already holds the new total by now.
        if (c.kind == Torka::PointMotionType::Gem) {
            ASSERT_NE(gems->LastInst, nullptr) << "the gems fly";
            EXPECT_EQ(gems->LastInst->StartValue(), gemBefore) << "50 gems: from the old count to the new";
        }
        // The second case leaves its pop-up open, so it is closed here, and the frames after it
        // let the closing and the flight run on before the next round.
        if (Torka::CodePromotionUI* open = manager->GetLayer<Torka::CodePromotionUI>())
            open->Close(true);
        Frames(200);
    }
}

TEST_F(AccountScreensTest, RewardPressesSendAtMostOneRequestPerTwoSecondsAfterTheLastEnded)
{
    // Fixed before the first press, so the wait is measured on a clock that moves only by
    // AdvanceClock.
    FixClock();
    Answer("promotionreward", [] { return RefusedReply(4); });
    Torka::CodePromotionUI* popup = OpenPromotion("Gem|50");
    popup->CodeInput()->TypeText("WRONG1");
    popup->OnGetRewardButton();
    RunUntilIdle();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_TRUE(Recorded("ShowNotify: Contents.Promotion.WrongRewardCode [fail]"));
    // The first request ended at 0 s. A press at 1 s is too early and the count stays 1; at 2 s
    // the second request goes out; another press at that same second sends nothing, because the
    // wait has begun again. Refused requests start the wait like granted ones.
    for (const auto& [advance, requests] : {std::pair{1, 1u}, std::pair{1, 2u}, std::pair{0, 2u}}) {
        AdvanceClock(advance);
        popup->OnGetRewardButton();
        RunUntilIdle();
        EXPECT_EQ(bodies.size(), requests) << "at " << now << " s";
    }
}

TEST_F(AccountScreensTest, TheBattleTabsBannerOpensThePromotionPopupForTheOtherGame)
{
    // Used for its preparation, the promotion row and the open lobby. Its own pop-up is closed at
    // once, so the one found later must come from the banner.
    OpenPromotion("Gem|50")->Close(true);
    Frames(2);
    ASSERT_TRUE(tab->PromotionBannerActive());
    std::vector<Nimbra::NimbraValue> none;
    tab->Datayard()->Get("OnShowCrossPromotionPopupUI").AsCallable()->Invoke(none);
    const Torka::CodePromotionUI* popup = manager->GetLayer<Torka::CodePromotionUI>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->PackageName(), kPackage);
    EXPECT_EQ(NodeValue(popup->Datayard(), "VisibleCodeButton"), Of(true));
}

TEST_F(AccountScreensTest, ThePlayButtonRecordsTheClickOnceAndOpensTheStoreThroughTheUrlOpener)
{
    // The reply's account has the click recorded under the package. Once it is applied, the play
    // button is hidden and a further press has nothing left to report.
    Answer("promotionclick", [] {
        Torka::S_CrossPromotion reply;
        reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
        reply.Account->CodePromotionInfo = std::make_shared<Torka::CodePromotionInfo>();
        reply.Account->CodePromotionInfo->ClickPromotionButton(kPackage);
        return TorkaServer::RecordReply(reply);
    });
    Torka::CodePromotionUI* popup = OpenPromotion("Gem|50");
    EXPECT_EQ(NodeValue(popup->Datayard(), "VisiblePlayButton"), Of(true));
    // Forgets platform calls made while the screens were opened.
    Host::PlatformSdk::Reset();
    popup->OnPlayButton();
    RunUntilIdle();
    Frames(2);
    popup->OnPlayButton();
    Frames(2);
    EXPECT_EQ(bodies.size(), 1u) << "a recorded click is not sent again";
    EXPECT_EQ(NodeValue(popup->Datayard(), "VisiblePlayButton"), Of(false));
    const auto& calls = Host::PlatformSdk::Calls();
    // Two presses open the store twice although they send one request: the recorded click stops
    // the report, not the opening.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Application.OpenURL: https://store.invalid/hollin"), 2);
}

}  // namespace
}  // namespace TorkaTest
