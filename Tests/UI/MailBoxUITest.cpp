// The mail box over the battle tab of the lobby fixture, opened by the tab's mail button: which mails it
// shows, what it drops, what a row shows, where a single row sits, and taking every mail against the
// server's own mail rules.
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/MailBoxUI.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Server/MailService.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::MailBoxUI;

// Written into the UI data by SetUp, so the tests can work out row positions from the same gap the
// box uses.
constexpr int32_t kInterval = 10;

// Mails are put into the account with Mail before Open is called. Open sets the box pointer that
// RowIds, Row, EmptyShown and PanelTop read, so none of those may be called earlier.
class MailBoxUITest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because the lines below write into the game data and the account.
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        auto& data = *Torka::GetGameData();
        data.ShowUiData = std::make_shared<Torka::ShowUiData>();
        data.ShowUiData->mailBoxInterval = kInterval;
        // Stored under the key that a mail names in BoxKey. Its grade is what a row then shows as
        // BoxGrade and as the ending of its sprite name.
        auto crate = std::make_shared<Torka::RewardBoxData>();
        crate->arena = Torka::ArenaType::arena_1;
        crate->grade = "normal";
        data.RewardBoxList["arena_1_normal"] = crate;
        Torka::GetAccount()->MailBox = std::make_shared<Torka::MailBox>();
    }
    // Returns the mail held in the account's box, so a test can go on changing it until the box is
    // opened. A second call with the same id overwrites the first mail.
    Torka::MailItem& Mail(int32_t id, Torka::Faction faction, int32_t gold = 0, int32_t daysAgo = 1)
    {
        Torka::MailItem mail;
        mail.Id = id;
        mail.Type = Torka::MailType::GM;
        mail.Faction = faction;
        mail.Gold = gold;
        // The send time counts in seconds, so 30 days ago is now minus 30 times SecondsInDay.
        mail.SendTime = OstrelLib::LDateTime::Now() - daysAgo * OstrelLib::LDateTime::SecondsInDay;
        return Torka::GetAccount()->MailBox->Items[id] = mail;
    }
    // The box as the tab's button opens it, its rows built and moved to their places.
    MailBoxUI* Open()
    {
        // A lobby that is already open is kept, along with its battle tab.
        if (lobby == nullptr)
            OpenLobby();
        // The box is opened through the binding the tab publishes, so the button's own path is
        // tested and not just the layer.
        const Nimbra::NimbraValue button = tab->Datayard()->Get("ShowMailBox");
        EXPECT_NE(button.AsCallable(), nullptr);
        std::vector<Nimbra::NimbraValue> none;
        button.AsCallable()->Invoke(none);
        box = manager->GetLayer<MailBoxUI>();
        EXPECT_NE(box, nullptr);
        Frames(10);
        return box;
    }
    // Keeps the order of the box's rows, which the tests expect to run from the highest id down.
    std::vector<int32_t> RowIds() const
    {
        std::vector<int32_t> ids;
        for (const MailBoxUI::MailBoxObj& row : box->Rows())
            ids.push_back(row.Id);
        return ids;
    }
    // Gives null when no row has this id, for example for a mail that was filtered out, so callers
    // assert on it first.
    Nimbra::NimbraDatayard* Row(int32_t id) const
    {
        for (const MailBoxUI::MailBoxObj& row : box->Rows())
            if (row.Id == id)
                return row.Datayard();
        return nullptr;
    }
    bool EmptyShown() const { return std::get<bool>(box->Datayard()->Get("IsEmptyMailBox").Value()); }
    // The clip edge is cut to a whole number because row positions are integers. Heights grow
    // upwards: a place below the top has a smaller value.
    int32_t PanelTop() const
    {
        Host::SceneObject* scroll = Nimbra::NimbraTagFindExt::FindNimbraTag(box->Owner(), "MailBoxList");
        return static_cast<int32_t>(scroll->GetComponent<Host::ScrollArea>()->ClipMaxY());
    }

    MailBoxUI* box = nullptr;
};

TEST_F(MailBoxUITest, AFactionlessMailShowsAnotherFactionsOnlyCountsForTheLastCheckedId)
{
    // Mail 3 belongs to the other faction, so the rows are 2 and 1. It still has the highest id,
    // and the last checked id becomes 3 rather than 2.
    Mail(1, Torka::Faction::none);
    Mail(2, Torka::Faction::US);
    Mail(3, Torka::Faction::GE);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(RowIds(), (std::vector<int32_t>{2, 1}));
    EXPECT_FALSE(EmptyShown());
    EXPECT_EQ(Torka::GetLocalData()->CurrFactData(Torka::Faction::US)->LastCheckMailId, 3);
}

TEST_F(MailBoxUITest, AnExpiredMailIsDroppedOnOpeningUnlessKeptWhoseTimeLeftIsThenNegative)
{
    Mail(1, Torka::Faction::US, 0, 30);
    Torka::MailItem& kept = Mail(2, Torka::Faction::US, 0, 30);
    // Both mails are old enough to be dropped; this flag alone keeps mail 2 in the account and in
    // the list.
    kept.PreventExpire = true;
    kept.SendTime -= 60;  // a minute past its 30 days
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(Torka::GetAccount()->MailBox->Items.contains(1));
    EXPECT_EQ(RowIds(), (std::vector<int32_t>{2}));
    EXPECT_LT(MailBoxUI::RemainSeconds(Torka::GetAccount()->MailBox->Items.at(2)), 0);
    EXPECT_EQ(std::get<bool>(Row(2)->Get("PreventExpire").Value()), true);
}

TEST_F(MailBoxUITest, ARowShowsItsTitleMessageAndReward)
{
    Torka::MailItem& crate = Mail(1, Torka::Faction::US, 120);
    crate.BoxKey = "arena_1_normal";
    // With a box key set, a count of 0 still stands for one box, so the row shows 1.
    crate.BoxCount = 0;
    // The part before the bar is a text key and the part after it fills the text. The spaces
    // around the bar do not count, and the row reads "Compensation of 500 gold".
    crate.Message = "MessageBox.Text.Compensation | 500";
    // A key without a text leaves the message as it was written, bar and argument included.
    Mail(2, Torka::Faction::US).Message = "No.Such.Text|5";
    ASSERT_NE(Open(), nullptr);
    Nimbra::NimbraDatayard* reward = Row(1);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(std::get<std::string>(reward->Get("Title").Value()), "Message from the GM");
    EXPECT_EQ(std::get<std::string>(reward->Get("Message").Value()), "Compensation of 500 gold");
    EXPECT_EQ(std::get<int32_t>(reward->Get("BoxCount").Value()), 1);
    EXPECT_EQ(std::get<int32_t>(reward->Get("GoldCount").Value()), 120);
    EXPECT_EQ(std::get<std::string>(reward->Get("BoxGrade").Value()), "normal");
    EXPECT_EQ(std::get<std::string>(reward->Get("BoxSprite").Value()), "RewardBox_normal");
    EXPECT_EQ(std::get<bool>(reward->Get("IsShowTakeReward").Value()), true);
    // No gems: their count is not shown.
    EXPECT_FALSE(reward->Owner().Find("GemCount")->ActiveSelf());
    EXPECT_TRUE(reward->Owner().Find("GoldCount")->ActiveSelf());
    EXPECT_EQ(std::get<std::string>(Row(2)->Get("Message").Value()), "No.Such.Text|5");
    EXPECT_EQ(MailBoxUI::GetMessage(""), "");

    // A reward still to take cannot be deleted: refused before any request.
    box->OnClickDeleteBtn(1);
    EXPECT_TRUE(RecordedPrefix("ShowNotify: Take the reward before deleting this mail."));
    EXPECT_FALSE(Sent("deletemail"));
}

TEST_F(MailBoxUITest, OneFittingRowPivotsBelowThePanelsTop)
{
    Mail(1, Torka::Faction::US);
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(box->Rows().size(), 1u);
    const int32_t top = PanelTop();
    const int32_t height = box->Rows().front().Height();
    // A row of zero height would make the position check below pass without proving anything about
    // the height.
    ASSERT_GT(height, 0);
    // With a top of 100 and a height of 30 the pivot is 100 - 30 - 20 = 50. Adding the height and
    // one interval gives the row's top edge, 90.
    EXPECT_EQ(box->FindPivotItem(), (std::pair<int32_t, int32_t>{0, top - height - 2 * kInterval}));
    EXPECT_TRUE(box->AllItemInPanel());
    // Arranged from that pivot, the row's top edge is one interval below the panel's top.
    EXPECT_EQ(box->Rows().front().Pos, top - kInterval);
}

TEST_F(MailBoxUITest, TakingEveryMailWithoutACommanderPassRebuildsTheRowsOfTheMailsLeft)
{
    Mail(1, Torka::Faction::US, 100);
    Mail(2, Torka::Faction::none, 50);
    Mail(3, Torka::Faction::US);  // no reward: stays
    Torka::GetAccount()->TotalGold = 1000;
    ServeLobbyRules("mailsession");
    TorkaServer::RegisterMailService(*server, *store);
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(RowIds(), (std::vector<int32_t>{3, 2, 1}));
    // Pins down the case under test: the account has no pass when everything is taken.
    ASSERT_FALSE(Us().HasCommanderPass());
    box->OnAllTakeReward();
    // The requests have to be answered before the frames that follow can rebuild the rows from the
    // changed account.
    RunUntilIdle();
    Frames(10);
    // 1000 held, plus 100 from mail 1 and 50 from the factionless mail 2.
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 1150);
    EXPECT_EQ(RowIds(), (std::vector<int32_t>{3}));
    EXPECT_FALSE(EmptyShown());
}

TEST_F(MailBoxUITest, DeletingAsksFirstThenRemovesTheRowOnTheServersAnswer)
{
    Mail(1, Torka::Faction::US);
    Mail(2, Torka::Faction::US);
    ServeLobbyRules("mailsession");
    TorkaServer::RegisterMailService(*server, *store);
    ASSERT_NE(Open(), nullptr);
    Nimbra::NimbraDatayard* row = Row(2);
    ASSERT_NE(row, nullptr);
    std::vector<Nimbra::NimbraValue> none;
    // The row's own binding only opens the question, so no request may have gone out until Yes is
    // pressed.
    row->Get("ShowDeletePopup").AsCallable()->Invoke(none);
    ASSERT_NE(Torka::YesNoPopupUI::Top(), nullptr);
    EXPECT_FALSE(Sent("deletemail"));
    Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes);
    RunUntilIdle();
    Frames(10);
    EXPECT_TRUE(Sent("deletemail"));
    EXPECT_EQ(RowIds(), (std::vector<int32_t>{1}));
    // The server's stored account is checked too, as a row missing on the client alone would not
    // prove the deletion.
    EXPECT_FALSE(store->Find(Torka::GetAccount()->Id)->MailBox->Items.contains(2));
}

}  // namespace
}  // namespace TorkaTest
