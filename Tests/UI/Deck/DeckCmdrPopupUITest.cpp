// The unlock popups of commander-skill lines and depths and the gem popup: the gold and gem paths of
// "OpenCmdr", the gem price rule, the shop on a shortage of gems, the error table and the success.
#include "UI/Deck/DeckCmdrFixture.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/DeckCmdrPopupUI.h"
#include "Scripts/UI/Gem_PopupUI.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/Shop/ShopUI.h"

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Storage = Nimbra::NimbraValue::Storage;

class DeckCmdrPopupUITest : public DeckCmdrFixture
{
protected:
    void SetUp() override
    {
        DeckCmdrFixture::SetUp();
        server->SetHandler("OpenCmdr", [this](const TorkaServer::ServedRequest& request,
                                              const TorkaServer::Session*) {
            // Stored before the error check, so refused requests are recorded as well.
            opens.push_back(TorkaServer::ReadRecord<Torka::C_OpenCmdr>(request));
            // Any code from 0 up is a refusal, sent with status 400.
            if (errorCode >= 0)
                return TorkaServer::ErrorCodeReply(400, errorCode);
            Torka::S_OpenCmdr reply;
            reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
            auto us = std::make_shared<Torka::AccountFaction>(*reply.Account->Factions[Torka::Faction::US]);
            auto cmdr = std::make_shared<Torka::CmdrData>(*us->CmdrData["US_Cmdr"]);
            cmdr->OpenedActiveLine |= 0b1000;
            us->CmdrData["US_Cmdr"] = cmdr;
            reply.Account->Factions[Torka::Faction::US] = us;
            return TorkaServer::RecordReply(reply);
        });
    }

    // The unlock popup of active line 4 (4000 gold) from a tap on its skill.
    Torka::PopupUI& OpenLine4(int32_t gold)
    {
        OpenPanel(2, {kA1, kP1a});
        Torka::GetAccount()->TotalGold = gold;
        PanelCall("OnSelectActiveSkill", {Nimbra::NimbraValue(std::string(kA4))});
        auto* popup = manager->GetLayer<Torka::PopupUI>();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }

    // Requests in order of arrival. The test that loops over gem prices clears it per case to
    // count one request at a time.
    std::vector<Torka::C_OpenCmdr> opens;
    int32_t errorCode = -1;  // below 0: success
};

TEST_F(DeckCmdrPopupUITest, GoldEqualToThePriceSendsOpenCmdrWithoutGemsAndNoGemPopup)
{
    // This is the boundary: 4000 gold against a price of 4000 leaves nothing missing, so gems must
    // not come into play.
    Torka::PopupUI& popup = OpenLine4(4000);
    Call(*popup.Datayard(), "OnClickUnlock");
    EXPECT_EQ(manager->GetLayer<Torka::Gem_PopupUI>(), nullptr);
    RunUntilIdle();
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].CmdrCategory, "US_Cmdr");
    // The condition is the key of the unlock row, built from the kind and the line number.
    EXPECT_EQ(opens[0].CmdrOpenCondition, "activeLine_4");
    EXPECT_FALSE(opens[0].UseGem);
}

TEST_F(DeckCmdrPopupUITest, MissingGoldIsOfferedForGemsRoundedUpAndAgreeingSendsWithGems)
{
    struct Case
    {
        int32_t gold, missing, gems;
    };
    // Enough for the dearest case, which takes 11 gems, so the shop is not involved.
    Torka::GetAccount()->TotalGem = 100;
    // The price is 4000 gold at 100 gold a gem. With 2999 gold 1001 are missing, which takes 11
    // gems; with 3000 exactly 1000 are missing, which takes 10 and must not round up further.
    for (const Case& c : {Case{3999, 1, 1}, Case{2999, 1001, 11}, Case{3000, 1000, 10}}) {
        SCOPED_TRACE(c.missing);
        opens.clear();
        Host::Ref<Torka::PopupUI> popup = &OpenLine4(c.gold);
        Call(*popup->Datayard(), "OnClickUnlock");
        auto* gems = manager->GetLayer<Torka::Gem_PopupUI>();
        ASSERT_NE(gems, nullptr);
        EXPECT_EQ(gems->ExchangeGold(), c.missing);
        EXPECT_EQ(gems->Datayard()->Get("NeedGem").Value(), Storage(c.gems));
        EXPECT_EQ(gems->Datayard()->Get("TotalGem").Value(), Storage(100));
        Host::Ref<Torka::Gem_PopupUI> gemRef = gems;
        // Gives the unlock popup time to go. The price is read again afterwards because the gem
        // popup must keep its data without the popup that opened it.
        Frames(10);
        EXPECT_EQ(popup.Get(), nullptr) << "the unlock popup closes";
        ASSERT_NE(gemRef.Get(), nullptr) << "the gem popup outlives the unlock popup";
        EXPECT_EQ(gems->Datayard()->Get("NeedGem").Value(), Storage(c.gems));
        // Until the player agrees to the exchange, no request may leave.
        EXPECT_TRUE(opens.empty());
        Call(*gems->Datayard(), "PurchaseButton");
        RunUntilIdle();
        ASSERT_EQ(opens.size(), 1u);
        EXPECT_TRUE(opens[0].UseGem);
        Frames(10);
    }
}

TEST_F(DeckCmdrPopupUITest, AgreeingWithoutTheGemsClosesEveryPopupAndOpensTheShopsGemsSendingNothing)
{
    // The notice is compared by its text, so the project's strings are loaded and the text is
    // checked not to be empty.
    ASSERT_TRUE(UseProjectStrings());
    const std::string notEnoughGem = Torka::String()->SystemMessage("NotEnoughGem");
    ASSERT_FALSE(notEnoughGem.empty());
    Torka::GetAccount()->TotalGem = 10;
    // 1001 gold are missing, which costs 11 gems, one more than the account holds.
    Torka::PopupUI& popup = OpenLine4(2999);  // 11 gems
    Call(*popup.Datayard(), "OnClickUnlock");
    auto* gems = manager->GetLayer<Torka::Gem_PopupUI>();
    ASSERT_NE(gems, nullptr);
    // Clears the record once the popups are up, so the notice found below comes from the purchase
    // attempt.
    Torka::LobbyShell::Reset();
    Call(*gems->Datayard(), "PurchaseButton");
    RunUntilIdle();
    EXPECT_EQ(manager->GetLayer<Torka::Gem_PopupUI>(), nullptr);
    EXPECT_EQ(manager->GetLayer<Torka::PopupUI>(), nullptr);
    EXPECT_TRUE(Recorded("ShowNotify: " + notEnoughGem + " [fail]"));
    EXPECT_EQ(lobby->ActiveTab(), static_cast<int32_t>(Torka::LobbyTab::Shop));
    Frames(10);
    EXPECT_GT(lobby->GetTab<Torka::ShopUI>()->SwipePage()->ScrollY(), 0.0f) << "scrolled to the gems";
    EXPECT_TRUE(opens.empty());
}

TEST_F(DeckCmdrPopupUITest, ClosingTheGemPopupSendsNothingAndRunsTheCancelAction)
{
    OpenPanel(2, {kA1});
    bool cancelled = false;
    bool executed = false;
    // The gem popup is added directly, without an unlock popup, so its two callbacks can be
    // watched on their own.
    auto* gems = manager->AddLayer<Torka::Gem_PopupUI>();
    gems->Init(
        panel->Datayard(), "Title", "Desc", 3, [&](bool) { executed = true; }, [&] { cancelled = true; });
    EXPECT_EQ(gems->Datayard()->Get("TitleLabel").Value(), Storage(std::string("Title")));
    EXPECT_EQ(gems->Datayard()->Get("DescriptionLabel").Value(), Storage(std::string("Desc")));
    Call(*gems->Datayard(), "PurchasePopupClose");
    RunUntilIdle();
    // Both flags matter: closing has to run the cancel action and must leave the purchase action
    // alone.
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(executed);
    EXPECT_TRUE(opens.empty());
}

TEST_F(DeckCmdrPopupUITest, TheGemPriceIsTheMissingGoldOverGoldPerGemRoundedUp)
{
    struct Case
    {
        int32_t goldPerGem, missing, gems;
    };
    // Any remainder costs a whole gem: 41 gold at 20 a gem is 2.05 and becomes 3. Nothing missing,
    // a negative amount, or a rate of zero or below gives a price of 0.
    const Case cases[] = {
        {100, 1, 1}, {100, 100, 1}, {100, 101, 2}, {100, 1000, 10}, {100, 1001, 11},
        {100, 0, 0}, {100, -50, 0}, {20, 41, 3},   {0, 500, 0},     {-5, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.goldPerGem) + " " + std::to_string(c.missing));
        // The rate is read from the game data when the price is computed, so changing it between
        // calls is enough and no popup is needed.
        Torka::GetGameData()->GemExchangeData->goldPerGem = c.goldPerGem;
        EXPECT_EQ(Torka::Gem_PopupUI::NeedGem(c.missing), c.gems);
    }
}

TEST_F(DeckCmdrPopupUITest, ARefusalShowsTheMessageOfItsCodeAndLeavesThePopupOpen)
{
    struct Case
    {
        int32_t code;
        const char* notice;  // empty: none
    };
    for (const Case& c : {Case{1, "OpenInOrder"}, Case{2, ""}, Case{3, "NotEnoughGold"},
                          Case{4, "NeedFactionLevel"}, Case{7, "UnlockFailed"}}) {
        SCOPED_TRACE(c.code);
        errorCode = c.code;
        // The gold covers the price, so the request is sent and each refusal, even the one about
        // missing gold, comes from the server.
        Host::Ref<Torka::PopupUI> popup = &OpenLine4(4000);
        Torka::LobbyShell::Reset();
        Call(*popup->Datayard(), "OnClickUnlock");
        RunUntilIdle();
        Frames(10);
        // Project strings are not loaded here, so a message appears as its key: code 3 gives
        // "System.Message.NotEnoughGold".
        const std::string notice = std::string("ShowNotify: System.Message.") + c.notice + " [fail]";
        // For code 2 there must be no notice of any kind, hence the check on the prefix alone.
        EXPECT_EQ(RecordedPrefix("ShowNotify"), *c.notice != '\0');
        if (*c.notice != '\0') {
            EXPECT_TRUE(Recorded(notice));
        }
        ASSERT_NE(popup.Get(), nullptr);
        // A popup on its way out may still exist for some frames, so a live reference alone would
        // not prove that it stays open.
        EXPECT_FALSE(popup->IsClosing());
        // Removed at once, so the next round's lookup by type finds its own popup.
        popup->Close(true);
    }
    EXPECT_EQ(Torka::DeckCmdrPopupUI::OpenCmdrErrorMessage(-3), "") << "client-side codes show nothing here";
}

TEST_F(DeckCmdrPopupUITest, SuccessClosesThePopupPlaysTheUnlockSoundThenTheMotionOnTheRefreshedPanel)
{
    OpenPanel(2, {kA1});
    Torka::GetAccount()->TotalGold = 5000;
    std::vector<std::string> order;
    // Sounds and the motion callback write into one list, which makes their relative order
    // checkable.
    Torka::LobbyUtil::SetUISoundPlayer([&](const std::string& sound) { order.push_back(sound); });
    Torka::PopupUI* popup =
        Torka::DeckCmdrPopupUI::ShowUnlockActivePopup("US_Cmdr", Skill(kA4), panel->Datayard(), [&] {
            order.push_back("motion");
            // The account update reached the panel before the motion.
            order.push_back(ChildKey("ActiveSkill_4", "IsLocked") == Storage(false) ? "unlocked" : "locked");
        });
    ASSERT_NE(popup, nullptr);
    Host::Ref<Torka::PopupUI> ref = popup;
    Call(*popup->Datayard(), "OnClickUnlock");
    // Drops whatever the click itself recorded, so the list holds just what follows from the
    // reply.
    order.clear();
    RunUntilIdle();
    Frames(10);
    EXPECT_EQ(order, (std::vector<std::string>{"cmdrUnlock", "motion", "unlocked"}));
    EXPECT_EQ(ref.Get(), nullptr) << "the unlock popup closes";
    EXPECT_TRUE(
        Cmdr().IsOpenedSkill(3, true) ||
        Torka::GetAccount()->Factions[Torka::Faction::US]->CmdrData["US_Cmdr"]->IsOpenedSkill(3, true));
}

TEST_F(DeckCmdrPopupUITest, APassivePopupTogglesEachSkillsDescription)
{
    OpenPanel(2, {kA1});
    Torka::PopupUI* popup = Torka::DeckCmdrPopupUI::ShowUnlockPassivePopup(
        "US_Cmdr", {Skill(kP2a), Skill(kP2b)}, panel->Datayard(), {});
    ASSERT_NE(popup, nullptr);
    // The number in the key is the position in the list passed in, counted from 1, so 2 is the
    // second skill of the depth.
    EXPECT_EQ(popup->Datayard()->Get("PassiveSkillInfoId_2").Value(), Storage(false));
    Call(*popup->Datayard(), "OnClickSkillInfo", {Nimbra::NimbraValue(2)});
    EXPECT_EQ(popup->Datayard()->Get("PassiveSkillInfoId_2").Value(), Storage(true));
    EXPECT_EQ(popup->Datayard()->Get("PassiveSkillInfoId_1").Value(), Storage(false));
    // The price belongs to the depth and not to a single skill: 500 times depth 2 is 1000.
    EXPECT_EQ(popup->Datayard()->Get("NeedGold").Value(), Storage(1000));
}

}  // namespace
}  // namespace TorkaTest
