// The corps creation tab and the settings popup: the join rule's cycle, the score's bounds (also held),
// the name's cleaning, what "CreateCorps" and "ModifyCorps" carry, the local refusals, the pickers and the
// badge drawn on every entry.
#include "UI/Social/CorpsEditFixture.h"

#include "Externals/OstrelLib/LRandom.h"
#include "Host/TouchInput.h"
#include "Host/UIWidgets.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/UI/Social/CorpsModifyPopupUI.h"
#include "Scripts/UI/Social/CorpsPickerPopups.h"
#include "Scripts/UI/Social/CorpsUtil.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

// Drives the corps creation tab and the settings popup through the expressions of their datayards
// and checks three things: the values shown, the records the test server received and the notices
// raised. Most tests enter by OpenGenerate, while the settings popup is opened straight from the
// social page. Server handlers must be in place before the button press, because RunUntilIdle then
// carries the request, the reply and the page change through before anything is checked. Account
// gold, the corps cache and the random generator are shared state that the tests set or read
// directly.
class CorpsGenerateTabTest : public CorpsEditFixture
{
protected:
    // The lobby on its social page, the creation tab (position 2 without a corps) entered.
    Torka::CorpsGenerateTab& OpenGenerate()
    {
        OpenSocial();
        social->ChangeTab(2);
        RunUntilIdle();
        // The two checks below are EXPECT because gtest's ASSERT macros return without a value,
        // which a function returning a reference can't do.
        Torka::CorpsGenerateTab* tab = Generate();
        EXPECT_NE(tab, nullptr);
        EXPECT_EQ(social->ActiveTab(), tab);
        return *tab;
    }
    std::string Shown(const char* key) const { return ValueOf<std::string>(Generate()->Datayard(), key); }
    int32_t Score() const { return ValueOf<int32_t>(Generate()->Datayard(), "LimitRankPoint"); }
    // An ASSERT failing in here ends this helper and not the calling test, which goes on with the
    // name field as it was.
    void TypeName(const std::string& text) const
    {
        Host::InputField* input = Generate()->NameInput();
        ASSERT_NE(input, nullptr);
        // Emptied first so that the text of an earlier case can't mix with the new one; the tests
        // call this repeatedly on the same field.
        input->SetValue({});
        input->TypeText(text);
    }
    // Installs a handler that grants the creation: the corps takes its name from the request and
    // its id from the argument, and the replied account carries that id in its US faction. The id
    // is captured by value because the handler runs long after this call has returned.
    void AnswerCreate(const std::string& corpsId)
    {
        server->SetHandler("CreateCorps", [corpsId](const TorkaServer::ServedRequest& request,
                                                    const TorkaServer::Session*) {
            const auto sent = TorkaServer::ReadRecord<Torka::C_CreateCorps>(request);
            Torka::S_CreateCorps reply;
            reply.Corps = std::make_shared<Torka::CorpsBasicInfo>(MakeCorps(corpsId, sent.Name, 1));
            reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
            // The faction record is copied on its own because a copied account still points at the
            // same faction objects. Writing the corps id through that pointer would change the
            // live account before the reply arrives.
            auto us = std::make_shared<Torka::AccountFaction>(*reply.Account->Factions[Torka::Faction::US]);
            us->CorpsId = corpsId;
            reply.Account->Factions[Torka::Faction::US] = us;
            return TorkaServer::RecordReply(reply);
        });
    }
};

// The rule is a ring of three: open, inviteOnly, closed and back to open.
TEST_F(CorpsGenerateTabTest, TheJoinRuleCyclesForwardsAndBack)
{
    Torka::CorpsGenerateTab& tab = OpenGenerate();
    EXPECT_EQ(Shown("CorpsJoinType"), "open");
    std::vector<std::string> forwards;
    // Three steps make one full round, so the last value also checks the wrap from closed to open.
    // The single step left afterwards checks the wrap the other way, from open to closed.
    for (int i = 0; i < 3; ++i) {
        Adjust(tab.Datayard(), "NextEnterCondition", "Right");
        forwards.push_back(Shown("CorpsJoinType"));
    }
    EXPECT_EQ(forwards, (std::vector<std::string>{"inviteOnly", "closed", "open"}));
    Adjust(tab.Datayard(), "NextEnterCondition", "Left");
    EXPECT_EQ(Shown("CorpsJoinType"), "closed");
}

// One press moves the score by 100 within 0 and the limit, and the arrow on a side is enabled just
// while the score can still move that way.
TEST_F(CorpsGenerateTabTest, TheScoreStopsAtZeroAndTheLimit)
{
    Torka::CorpsGenerateTab& tab = OpenGenerate();
    struct Step
    {
        const char* side;
        int32_t score;
        bool left;
        bool right;
    };
    // The steps run in order on one tab, so each starts from the score before it. From 200, Right
    // would reach 300 and is cut to 250; the next Right changes nothing. Left then counts from the
    // cut value, 250 - 100 = 150, and doesn't return to 200. The first Left shows that 0 doesn't
    // go negative.
    const Step steps[] = {
        {"Left", 0, false, true},    {"Right", 100, true, true},  {"Right", 200, true, true},
        {"Right", 250, true, false}, {"Right", 250, true, false}, {"Left", 150, true, true},
    };
    for (const Step& step : steps) {
        Adjust(tab.Datayard(), "NextRankPoint", step.side);
        EXPECT_EQ(Score(), step.score);
        EXPECT_EQ(ValueOf<bool>(tab.Datayard(), "EnableLimitRankPointLeft"), step.left);
        EXPECT_EQ(ValueOf<bool>(tab.Datayard(), "EnableLimitRankPointRight"), step.right);
    }
}

// The press expression runs once per hold; the later changes come from the frames that pass while
// the finger stays down.
TEST_F(CorpsGenerateTabTest, HoldingTheScoreButtonRepeatsUntilTheRelease)
{
    Torka::CorpsGenerateTab& tab = OpenGenerate();
    // The hold runs on the lobby's layer, as the title screen installs it.
    Torka::SetLobby(std::shared_ptr<Torka::ILobbyUI>(std::shared_ptr<void>{}, lobby));
    // The finger is down on the button when its press expression runs.
    Host::TouchInput::Press(0, 0);
    Adjust(tab.Datayard(), "NextRankPoint", "RightLoop");
    // A very short first frame, so that the immediate step is seen apart from the first repeat.
    Frames(1, 0.01f);
    EXPECT_EQ(Score(), 100);  // at once
    Frames(8, 0.05f);         // 0.4 s: one more after 0.35 s
    EXPECT_EQ(Score(), 200);
    Frames(6, 0.05f);  // 0.7 s: the third at 0.63 s stops at the limit
    EXPECT_EQ(Score(), kLimit);
    // The first hold has to end before the other direction starts, otherwise its repeats would
    // push the score up again.
    Host::TouchInput::Release(0, 0);
    Host::TouchInput::Press(0, 0);
    Adjust(tab.Datayard(), "NextRankPoint", "LeftLoop");
    Frames(1, 0.01f);
    // One step down from the limit: 250 - 100.
    EXPECT_EQ(Score(), 150);
    Host::TouchInput::Release(0, 0);
    // A full second, well beyond the 0.35 s after which a held button repeats. An unchanged 150
    // therefore shows that the release ended the hold.
    Frames(20, 0.05f);
    EXPECT_EQ(Score(), 150);
}

// Cleaning works on the field itself, so the player sees the name that counts, and the create
// button follows the cleaned name.
TEST_F(CorpsGenerateTabTest, TheNameKeepsFifteenCharactersAndNeedsTwo)
{
    struct Case
    {
        const char* typed;
        const char* kept;
        bool available;
    };
    // A single character is kept in the field but doesn't enable creation; two do. The twenty
    // letters are cut after the fifteenth, O. In the last case the bar and the semicolon are
    // dropped, which leaves the five letters of Alpha.
    const Case cases[] = {
        {"", "", false},
        {"A", "A", false},
        {"Al", "Al", true},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO", true},
        {"A|lpha;", "Alpha", true},
    };
    Torka::CorpsGenerateTab& tab = OpenGenerate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeName(c.typed);
        EXPECT_EQ(tab.NameInput()->Value(), c.kept);
        EXPECT_EQ(ValueOf<bool>(tab.Datayard(), "AvailableGenerate"), c.available);
    }
}

TEST_F(CorpsGenerateTabTest, CreatingSendsTheSettingsAndTheDefaultDescriptionEmpty)
{
    AnswerCreate("1ALPHA0001");
    Torka::CorpsGenerateTab& tab = OpenGenerate();
    // The description's default text counts as none; a typed one is cleaned and cut to 100.
    const std::string longDesc(120, 'd');
    // The tab character goes first, so "Hello\tall" becomes the 8 characters "Helloall", and 92 of
    // the 120 letters d fill it up to 100. Had the cut come before the cleaning, one letter fewer
    // would be left.
    const std::vector<std::pair<std::string, std::string>> descriptions = {
        {"", ""},
        {Text("Corps.Text.DescLimit"), ""},
        {"Hello\tall" + longDesc, "Helloall" + longDesc.substr(0, 92)}};
    for (const auto& [typed, sent] : descriptions) {
        SCOPED_TRACE(typed);
        // Sent records pile up over the loop, so each round compares with the count taken before
        // its own press.
        const std::size_t before = SentRecords<Torka::C_CreateCorps>("createcorps").size();
        // Each try fails on the server, so the tab stays.
        server->SetHandler("CreateCorps", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
            return TorkaServer::ErrorCodeReply(400, static_cast<int32_t>(Torka::E_Corps::InvalidArgument));
        });
        TypeName("Alpha");
        tab.DescInput()->SetValue(typed);
        Press(tab.Datayard(), "Generate");
        RunUntilIdle();
        const auto records = SentRecords<Torka::C_CreateCorps>("createcorps");
        // Stops here if nothing was sent, because back() on an empty vector is undefined and an
        // older record would be compared otherwise.
        ASSERT_EQ(records.size(), before + 1);
        EXPECT_EQ(records.back().Description, sent);
    }
    // The settings edited, then a reply with the corps: the page turns to the corps home tab.
    AnswerCreate("1ALPHA0001");
    TypeName("Alpha");
    tab.DescInput()->SetValue({});
    Adjust(tab.Datayard(), "NextEnterCondition", "Right");
    Adjust(tab.Datayard(), "NextRankPoint", "Right");
    // The badge was drawn at random when the tab was entered, so the expected value is read from
    // the form. It is read before the press because success turns the page away.
    const int32_t badge = tab.Settings().BadgeId;
    Press(tab.Datayard(), "Generate");
    RunUntilIdle();
    const Torka::C_CreateCorps sent = SentRecords<Torka::C_CreateCorps>("createcorps").back();
    EXPECT_EQ(sent.Faction, Torka::Faction::US);
    EXPECT_EQ(sent.Name, "Alpha");
    EXPECT_EQ(sent.BadgeId, badge);
    // One step right from the default, open.
    EXPECT_EQ(sent.JoinType, Torka::CorpsJoinType::inviteOnly);
    // The region wasn't touched, so the default goes out as its code and not as the text shown for
    // it.
    EXPECT_EQ(sent.Region, "World");
    EXPECT_EQ(sent.RequiredScore, 100);
    EXPECT_EQ(social->Index(), 1);
    ASSERT_NE(social->TabAt(1), nullptr);
    EXPECT_EQ(social->TabAt(1)->Type(), Torka::SocialTabType::corps);
    // The replied corps must reach the cache, where its name can be looked up by id.
    ASSERT_NE(Torka::CorpsCache::Find("1ALPHA0001"), nullptr);
    EXPECT_EQ(Torka::CorpsCache::Find("1ALPHA0001")->Name, "Alpha");
}

// Gold and name are checked before any request is built; what passes them can still be refused by
// the server.
TEST_F(CorpsGenerateTabTest, RefusalsAreNoticesAndSendNothingOrShowTheServersCode)
{
    struct Case
    {
        const char* name;
        int32_t gold;
        const char* typed;
        std::string shown;
    };
    // Each case breaks one condition and meets the other, so the notice can be put down to a
    // single cause: one gold short with a valid name, then enough gold with a name of zero or one
    // character.
    const Case cases[] = {
        {"too little gold", kGold - 1, "Alpha", Notice(Text("System.Message.NotEnoughGold"))},
        {"no name", kGold, "", Notice(Text("Corps.Create.NeedInputName"))},
        {"one character", kGold, "A", Notice(Text("Corps.Error.PlzCorpsNameWrite"))},
    };
    Torka::CorpsGenerateTab& tab = OpenGenerate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Torka::GetAccount()->TotalGold = c.gold;
        TypeName(c.typed);
        // The mark is set just before the press so that notices of earlier cases aren't counted.
        const std::size_t mark = Mark();
        Press(tab.Datayard(), "Generate");
        RunUntilIdle();
        EXPECT_EQ(CountSince(mark, c.shown), 1);
    }
    // Checked after the loop, so it covers all three local refusals at once.
    EXPECT_EQ(CountSent("createcorps"), 0);
    // The server's refusal of a second corps has its notice; the form stays.
    Torka::GetAccount()->TotalGold = kGold;
    server->SetHandler("CreateCorps", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        return TorkaServer::ErrorCodeReply(400, static_cast<int32_t>(Torka::E_Corps::AlreadyHaveCorps));
    });
    TypeName("Alpha");
    const std::size_t mark = Mark();
    Press(tab.Datayard(), "Generate");
    RunUntilIdle();
    EXPECT_EQ(CountSince(mark, Notice(Text("Corps.Error.AlreadyHaveCorps"))), 1);
    EXPECT_EQ(tab.NameInput()->Value(), "Alpha");
}

// A corps is given one region, so "All" makes sense only as a search filter and must not be
// offered in the settings.
TEST_F(CorpsGenerateTabTest, TheSettingsRegionPickerHasNoAllTheSearchsHasIt)
{
    Torka::CorpsGenerateTab& tab = OpenGenerate();
    Press(tab.Datayard(), "ShowCountryPopup");
    Torka::CorpsRegionPopupUI* picker = OpenLayer<Torka::CorpsRegionPopupUI>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Regions(), (std::vector<std::string>{"World", "EU"}));
    picker->SelectRegion("EU");
    // The picker works with region codes, while the tab shows the text for the code: "EU" appears
    // as the text of Corps.Region.Europe.
    EXPECT_EQ(Shown("CorpsRegionName"), Text("Corps.Region.Europe"));
    Frames(2);
    Torka::CorpsSearchTab* search = Search();
    ASSERT_NE(search, nullptr);
    Press(search->Datayard(), "ShowSearchCountryPopup");
    picker = OpenLayer<Torka::CorpsRegionPopupUI>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Regions(), (std::vector<std::string>{"All", "World", "EU"}));
}

TEST_F(CorpsGenerateTabTest, EveryEntryDrawsANewBadgeAndThePickerSetsOne)
{
    Torka::CorpsGenerateTab& tab = OpenGenerate();
    // Seeded after the tab is open, because opening it already draws a badge and would shift the
    // sequence.
    OstrelLib::LRandom::Seed(7, 7);
    std::vector<int32_t> drawn;
    for (int i = 0; i < 8; ++i) {
        // Going to another tab and back is what makes a new entry; staying on the tab would draw
        // nothing.
        social->ChangeTab(1);
        social->ChangeTab(2);
        drawn.push_back(tab.Settings().BadgeId);
        EXPECT_EQ(Shown("CorpsBadge"), Torka::CorpsUtil::GetBadgeImage(drawn.back()));
    }
    // Badges count from 1. The symbol numbered 00 is what the corps home tab shows without a
    // corps, so a draw of 0 would look like no badge.
    for (const int32_t badge : drawn) {
        EXPECT_GE(badge, 1);
        EXPECT_LE(badge, kBadgeCount);
    }
    // Repeats among eight draws are fine, but a badge that stays the same over all of them isn't a
    // draw.
    EXPECT_GT(std::set<int32_t>(drawn.begin(), drawn.end()).size(), 1u);
    // The same seed draws the same badges.
    OstrelLib::LRandom::Seed(7, 7);
    std::vector<int32_t> again;
    for (int i = 0; i < 8; ++i) {
        social->ChangeTab(1);
        social->ChangeTab(2);
        again.push_back(tab.Settings().BadgeId);
    }
    // Equal sequences show that the badge depends on the seeded generator alone and that the same
    // number of values is taken from it in both rounds.
    EXPECT_EQ(again, drawn);
    Press(tab.Datayard(), "ShowBadgePopup");
    Torka::CorpsBadgePopupUI* picker = OpenLayer<Torka::CorpsBadgePopupUI>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->BadgeCount(), kBadgeCount);
    picker->SelectBadge(5);
    // The number is padded to two digits in the image name.
    EXPECT_EQ(Shown("CorpsBadge"), "CorpsSymbol_05");
}

// The popup starts from the settings handed to it, sends the edited set to the server and passes
// the server's reply to the callback of its opener.
TEST_F(CorpsGenerateTabTest, TheSettingsPopupSendsTheEditAndTellsTheDetailPopup)
{
    OpenSocial();
    Torka::CorpsCoreInfo core;
    core.Id = "1ALPHA0001";
    core.Name = "Alpha";
    core.BadgeId = 4;
    core.Description = "Old text";
    // Join rule, region and score all differ from the creation tab's defaults, so a popup that
    // ignored the given corps would fail the checks below.
    core.JoinType = Torka::CorpsJoinType::closed;
    core.Region = "EU";
    core.RequiredScore = 200;
    server->SetHandler("ModifyCorps",
                       [](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                           const auto sent = TorkaServer::ReadRecord<Torka::C_ModifyCorps>(request);
                           Torka::S_ModifyCorps reply;
                           reply.CorpsCoreInfo = std::make_shared<Torka::CorpsCoreInfo>();
                           reply.CorpsCoreInfo->Id = sent.Id;
                           reply.CorpsCoreInfo->Name = "Alpha";
                           reply.CorpsCoreInfo->BadgeId = sent.BadgeId;
                           reply.CorpsCoreInfo->Description = sent.Description;
                           return TorkaServer::RecordReply(reply);
                       });
    // Any open layer stands for the detail popup that opened the editor.
    Torka::CorpsBadgePopupUI* detail = Torka::CorpsBadgePopupUI::Show(nullptr, {});
    // The callback writes into this list by reference, so it has to live until the reply has been
    // handled.
    std::vector<std::string> told;
    Torka::CorpsModifyPopupUI* popup = Torka::CorpsModifyPopupUI::Show(
        detail, [&told](const Torka::CorpsCoreInfo& changed) { told.push_back(changed.Description); },
        nullptr, core);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->DescInput()->Value(), "Old text");
    EXPECT_EQ(ValueOf<std::string>(popup->Datayard(), "CorpsJoinType"), "closed");
    EXPECT_EQ(ValueOf<int32_t>(popup->Datayard(), "LimitRankPoint"), 200);
    // From closed, one step right wraps round to open.
    Adjust(popup->Datayard(), "NextEnterCondition", "Right");
    popup->DescInput()->SetValue("New\ttext");
    Press(popup->Datayard(), "ClickModifyButton");
    RunUntilIdle();
    const auto sent = SentRecords<Torka::C_ModifyCorps>("modifycorps");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Id, "1ALPHA0001");
    EXPECT_EQ(sent[0].JoinType, Torka::CorpsJoinType::open);
    EXPECT_EQ(sent[0].Description, "Newtext");
    // Region and score weren't edited, yet they go out with their old values: the request carries
    // the complete settings and not just the changes.
    EXPECT_EQ(sent[0].Region, "EU");
    EXPECT_EQ(sent[0].RequiredScore, 200);
    // One entry means that the callback ran once. Its text is the cleaned one, as it comes back in
    // the reply.
    EXPECT_EQ(told, (std::vector<std::string>{"Newtext"}));
    EXPECT_TRUE(popup->IsClosing());
    ASSERT_NE(Torka::CorpsCache::Find("1ALPHA0001"), nullptr);
}

}  // namespace
}  // namespace TorkaTest
