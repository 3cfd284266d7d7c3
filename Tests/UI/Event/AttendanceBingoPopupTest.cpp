// The attendance popup over the battle tab: its opening and check, the day, slot and line cells' states
// and texts, the token text, the lines (counted, drawn once per run) and the countdown, the faction choice
// of a crate and what a take's answer shows; and the board drawn with two lines.
#include "UI/BattleTabFixture.h"

#include "BattleRender/RecordedFrame.h"
#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/Rasterizer.h"
#include "Host/Tween.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/Attendance.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Event/AttendanceBingoPopupUI.h"
#include "Scripts/UI/Event/AttendanceBoxInfoPopupUI.h"
#include "Scripts/UI/Event/AttendanceGoldGemInfoPopUpUI.h"
#include "Scripts/UI/Event/AttendanceItem.h"
#include "Scripts/UI/Event/AttendanceSelectFactionUI.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LogoUI.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/PointMotion.h"

#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using OstrelLib::DateTime;
using Torka::AttendanceBingoPopupUI;
using Torka::AttendanceItem;
using Status = Torka::AttendanceItem::ReceiveStatus;

// SetUp makes one common row for each of these ids. SetRecord writes them into the account as
// IdDay and IdBingo, so a popup opened on the default record finds both programmes.
constexpr const char* kDayId = "dayAttendance_2";
constexpr const char* kBingoId = "bingoAttendance_2";

// A test shapes the account with SetRecord, opens the popup through the tab with Open, then reads
// datayard keys or presses cells. SetRecord has to come before Open when a test needs its own
// record, since the expected texts and states are those of the account at the opening. Server
// answers arrive only when the test runs frames or RunUntilIdle.
class AttendanceBingoPopupTest : public BattleTabFixture
{
public:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        Torka::LogoUI::RelayAccountUpdates();
        // The fixed source goes in before SyncTo, so that the LocalNow passed to it is already the
        // fixed noon. The countdown test computes its seconds from this moment.
        time = std::make_shared<OstrelLib::LFixedTimeSource>(DateTime(2024, 3, 15, 12, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(time);
        OstrelLib::LDateTime::SyncTo(OstrelLib::LDateTime::LocalNow());
        // The set of lines already drawn is static and outlives a popup. Without this reset a line
        // drawn by an earlier test would count as shown here, and its drawing and sound would be
        // missing.
        AttendanceBingoPopupUI::ResetShownLines();
        auto& data = *Torka::GetGameData();
        // One day programme and two bingo programmes. The second bingo id is there for the
        // countdown test, which expects another end date for it.
        for (const auto& [id, bingo] : {std::pair{kDayId, false}, std::pair{kBingoId, true},
                                        std::pair{"first_bingoAttendance_1", true}}) {
            auto row = std::make_shared<Torka::AttendanceCommonData>();
            row->attendanceId = id;
            row->active = true;
            row->isBingoAttendance = bingo;
            row->presetNum = bingo ? "1" : "";
            data.AttendanceCommonData[id] = row;
        }
        // Days: gold; the board: slot 1 a crate, slot 2 gems, slot 3 a card crate, slot 4 a pass, the rest
        // gold; lines 1, 3, 6, 12 gold.
        for (int32_t day = 1; day <= 7; ++day) {
            auto row = std::make_shared<Torka::AttendanceDayRewardData>();
            row->attendanceId = kDayId;
            row->day = day;
            row->gold = 100 * day;
            row->icon = "icon_day";
            data.AttendanceDayRewardData.push_back(row);
        }
        // Each row carries one kind of reward, so a cell's type follows from its slot number. From
        // slot 5 on the gold is ten times the number: slot 6 gives 60, the amount the press test
        // expects.
        for (int32_t board = 1; board <= 25; ++board) {
            auto row = std::make_shared<Torka::AttendanceBingoRewardData>();
            row->presetNum = 1;
            row->board = board;
            row->icon = "icon_" + std::to_string(board);
            if (board == 1)
                row->box = "normal * 1";
            else if (board == 2)
                row->gem = 5;
            else if (board == 3)
                row->card = "normal";
            else if (board == 4)
                row->pass = "CommanderPass*3*1";
            else
                row->gold = 10 * board;
            data.AttendanceBingoRewardData.push_back(row);
        }
        // The line rewards belong to kBingoId alone. They follow this order in the popup too:
        // LineItem(0) needs 1 line and LineItem(3) needs 12.
        for (int32_t lines : {1, 3, 6, 12}) {
            auto row = std::make_shared<Torka::AttendanceLineRewardData>();
            row->attendanceId = kBingoId;
            row->lineCount = lines;
            row->gold = 1000 * lines;
            data.AttendanceLineRewardData.push_back(row);
        }
        // The card reward of slot 3 names the grade "normal" and no count, so its amount of 9
        // comes from totalCardCount here.
        auto crate = std::make_shared<Torka::RewardBoxData>();
        crate->arena = Torka::ArenaType::arena_1;
        crate->grade = "normal";
        crate->totalCardCount = 9;
        data.RewardBoxList[crate->KeySelect()] = crate;
        // Id and sound get the same string, which lets Sounds count a played sound by the name
        // used in the tests.
        for (const char* sound : {"bingoLine", "bingoCircle", "buyGold"}) {
            auto row = std::make_shared<Torka::UISoundData>();
            row->id = row->sound = sound;
            data.UISoundData[row->id] = row;
        }
        // The default record is in the account before the lobby opens, so the tab starts with a
        // running programme.
        SetRecord({});
        // The check answers the account as it stands.
        server->SetHandler("AttendanceCheck", [](const auto&, const auto*) {
            Torka::S_AttendanceCheck reply;
            // The reply holds a deep copy, so that applying the answer never works on the very
            // object the account already is.
            reply.Account =
                std::make_shared<Torka::Account>(OstrelLib::LJson::DeepCopy(*Torka::GetAccount()));
            return TorkaServer::RecordReply(reply);
        });
        OpenLobby();
    }
    // The shown lines and the time source are global and would leak into later tests. The source
    // is removed before SyncTo, so the sync uses the real clock again and not the fixed date.
    void TearDown() override
    {
        AttendanceBingoPopupUI::ResetShownLines();
        OstrelLib::LDateTime::SetTimeSource(nullptr);
        OstrelLib::LDateTime::SyncTo(OstrelLib::LDateTime::LocalNow());
        BattleTabFixture::TearDown();
    }
    // The defaults describe a board in progress: three days attended with day 1 taken, so days 2
    // and 3 are due, and two tokens with no slot open, so any slot can be taken.
    struct Record
    {
        int32_t attend = 3;
        std::vector<int32_t> daysTaken = {1};
        int32_t tokens = 2;
        std::vector<int32_t> slots;
        std::vector<int32_t> lines;
        std::string bingoId = kBingoId;
    };
    // Builds a new record and swaps it in whole, so nothing of an earlier case stays behind.
    // Fields a test does not set fall back to the defaults of Record.
    static void SetRecord(const Record& r)
    {
        auto record = Torka::Attendance::New();
        record->AccountCreateDateNum = 20240101;
        record->IdDay = kDayId;
        record->AttendCount = r.attend;
        record->RewardReceivedDays = r.daysTaken;
        record->IdBingo = r.bingoId;
        record->BingoPreset = 1;
        record->BingoToken = r.tokens;
        record->RewardReceivedBingoSlots = r.slots;
        record->RewardReceivedLineCount = r.lines;
        Torka::GetAccount()->Attendance = record;
    }
    // Opens the popup by the tab's own callable, as a press on the icon would. RunUntilIdle lets
    // the attendance check be answered before the popup is looked up, and the sounds are cleared
    // first so that later counts start at this opening.
    AttendanceBingoPopupUI& Open()
    {
        sounds.clear();
        const Nimbra::NimbraCallable* press = tab->Datayard()->Get("ShowAttendancePopup").AsCallable();
        EXPECT_NE(press, nullptr);
        std::vector<Nimbra::NimbraValue> none;
        press->Invoke(none);
        RunUntilIdle();
        popup = manager->GetLayer<AttendanceBingoPopupUI>();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // Returns the stored variant and not a converted value, so a comparison with Of(...) fails on
    // a wrong type as well as on a wrong value.
    Nimbra::NimbraValue::Storage Key(const char* key) const { return popup->Datayard()->Get(key).Value(); }
    // Each cell has a datayard of its own, apart from the popup's. A null cell is reported as a
    // failure and yields an empty storage, so the test goes on to its other checks.
    static Nimbra::NimbraValue::Storage CellKey(const AttendanceItem* cell, const char* key)
    {
        EXPECT_NE(cell, nullptr);
        return cell != nullptr ? cell->Datayard()->Get(key).Value() : Nimbra::NimbraValue::Storage{};
    }
    // Runs the cell's click callable at once. What the press itself does, such as a sound or an
    // information popup, can be checked right after it; what depends on a server answer needs
    // RunUntilIdle first.
    static void Press(const AttendanceItem* cell)
    {
        ASSERT_NE(cell, nullptr);
        std::vector<Nimbra::NimbraValue> none;
        cell->Datayard()->Get("ItemClick").AsCallable()->Invoke(none);
    }
    // Turns a slot number from 1 to 25 into the zero-based row and column of the board, row by
    // row: slot 5 is (0, 4), slot 6 is (1, 0) and slot 25 is (4, 4).
    Torka::AttendanceBingoItem* Slot(int32_t slot) const
    {
        return popup->BingoItem((slot - 1) / 5, (slot - 1) % 5);
    }
    // Builds the expected text from the string table with one parameter, so the tests check which
    // string and number are used and do not depend on the wording.
    static std::string Text(const char* key, const char* param, int32_t value)
    {
        const OstrelLib::LStringParam p = OstrelLib::LStringParam::Create(param, value);
        return Torka::TextOrId(key, &p);
    }
    int32_t Sounds(const std::string& name) const
    {
        return static_cast<int32_t>(std::count(sounds.begin(), sounds.end(), name));
    }
    // The take's answer: the account after the rules, and a reward result as given.
    void AnswerTakes(std::function<void(Torka::Account&, Torka::AttendanceRewardResult&,
                                        const Torka::C_TakeAttendanceReward&)>
                         rule)
    {
        // The rule is captured by value because the handler runs long after AnswerTakes has
        // returned. Whatever the rule itself captures by reference must still exist when the
        // server answers.
        server->SetHandler(
            "TakeAttendanceReward", [rule](const TorkaServer::ServedRequest& request, const auto*) {
                const auto take = OstrelLib::LJson::FromJson<Torka::C_TakeAttendanceReward>(request.Json);
                Torka::S_TakeAttendanceReward reply;
                // The rule changes a copy. The live account, and with it the cells, changes only
                // once the popup side has handled the reply.
                reply.Account =
                    std::make_shared<Torka::Account>(OstrelLib::LJson::DeepCopy(*Torka::GetAccount()));
                // The result starts with no reward set, so a rule fills in only the reward it
                // wants shown.
                reply.AttendanceRewardResult = std::make_shared<Torka::AttendanceRewardResult>();
                rule(*reply.Account, *reply.AttendanceRewardResult, take);
                return TorkaServer::RecordReply(reply);
            });
    }

    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
    // Null until the first Open. Closing does not clear it, so after Close(true) it must not be
    // used before the next Open has replaced it.
    AttendanceBingoPopupUI* popup = nullptr;
};

TEST_F(AttendanceBingoPopupTest, OpeningChecksTheDayHidesTheCratesAndSetsTheOneTimeFlag)
{
    // The flag is cleared first; otherwise it could be on already and the check below would prove
    // nothing.
    Torka::LocalBitFlagsExt::Set(*Torka::GetLocalData(), Torka::LocalBitFlags::Complete_AttendanceClick,
                                 false);
    Open();
    EXPECT_TRUE(Sent("attendancecheck"));
    EXPECT_EQ(Key("IsLoading"), Of(false));
    EXPECT_TRUE(popup->FullScreenUI());
    EXPECT_EQ(popup->Datayard()->Parent(), tab->Datayard());
    EXPECT_TRUE(Torka::LocalBitFlagsExt::IsOn(*Torka::GetLocalData(),
                                              Torka::LocalBitFlags::Complete_AttendanceClick));
    // The crate area is searched in the tab and not in the popup, so the pointer is still good
    // after the popup has closed.
    const Host::SceneObject* crates = Nimbra::NimbraTagFindExt::FindNimbraTag(*tab, "RewardBox");
    ASSERT_NE(crates, nullptr);
    EXPECT_FALSE(crates->ActiveSelf()) << "the crate area is hidden under the popup";
    popup->Close(true);
    EXPECT_TRUE(crates->ActiveSelf()) << "and shown again when it closes";
}

TEST_F(AttendanceBingoPopupTest, AnInvalidProgrammeClosesThePopupAndRefreshesTheIcon)
{
    // Neither id has a common row in SetUp, so the popup has no bingo programme to show.
    for (const char* bingo : {"", "no_such_programme"}) {
        SCOPED_TRACE(bingo);
        Record r;
        r.bingoId = bingo;
        SetRecord(r);
        const std::size_t before = server->Requests().size();
        // The callable is pressed directly here, because Open expects a popup to be there
        // afterwards and this test expects none.
        const Nimbra::NimbraCallable* press = tab->Datayard()->Get("ShowAttendancePopup").AsCallable();
        std::vector<Nimbra::NimbraValue> none;
        press->Invoke(none);
        RunUntilIdle();
        // The popup may take some frames to leave the manager after it has decided to close.
        Frames(10);
        EXPECT_EQ(manager->GetLayer<AttendanceBingoPopupUI>(), nullptr);
        EXPECT_EQ(server->Requests().size(), before) << "no check is sent";
        // The two ids differ in what happens to the icon: it is expected to be visible exactly
        // when the id has at least one character.
        EXPECT_EQ(Value("IsVisibleAttendance"), Of(*bingo != '\0'));
    }
}

TEST_F(AttendanceBingoPopupTest, DayCellsAreDueOnlyOnceReachedWhateverTheReceivedListHolds)
{
    Record r;
    r.attend = 3;
    r.daysTaken = {1, 5};  // day 5 is listed but not reached
    SetRecord(r);
    Open();
    // The reached count is tested before the received list. With 3 days attended, day 1 is reached
    // and listed, days 2 and 3 are reached and not listed, and days 4 to 7 are not reached, which
    // holds for day 5 although it is listed.
    const Status expected[] = {Status::Received, Status::Receivable, Status::Receivable, Status::NotYet,
                               Status::NotYet,   Status::NotYet,     Status::NotYet};
    for (int32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i + 1);
        // DayItem takes a place counted from zero while Day() counts from one.
        const Torka::AttendanceDayItem* day = popup->DayItem(i);
        ASSERT_NE(day, nullptr);
        EXPECT_EQ(day->Day(), i + 1);
        EXPECT_EQ(day->GetReceiveStatus(), expected[i]);
        EXPECT_EQ(CellKey(day, "receiveType"), Of(std::string(AttendanceItem::StatusName(expected[i]))));
        // Only a due day changes its title. A received day and a day still to come both show the
        // text with their day number.
        EXPECT_EQ(CellKey(day, "Title"), Of(expected[i] == Status::Receivable
                                                ? Torka::TextOrId("Contents.Attendance.UnlockNow")
                                                : Text("Contents.Attendance.UnlockDay", "value", i + 1)));
        EXPECT_EQ(CellKey(day, "Amount"), Of("X " + std::to_string(100 * (i + 1))));
        EXPECT_EQ(CellKey(day, "Image"), Of(std::string("icon_day")));
    }
}

TEST_F(AttendanceBingoPopupTest, TheTokenTextCountsUsableTokensAndGreysAtZero)
{
    struct Case
    {
        const char* name;
        int32_t tokens;
        int32_t opened;  // slots 1..opened are open
        int32_t usable;
        Status unopened;
    };
    // The usable count is the smaller of the tokens and the unopened slots of 25: min(0, 22) = 0,
    // min(2, 22) = 2 and min(30, 3) = 3. The last case shows that surplus tokens are not counted
    // in the text.
    const Case cases[] = {
        {"no token", 0, 3, 0, Status::NotYet},
        {"two tokens", 2, 3, 2, Status::Receivable},
        {"more tokens than unopened slots", 30, 22, 3, Status::Receivable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record r;
        r.tokens = c.tokens;
        for (int32_t s = 1; s <= c.opened; ++s)
            r.slots.push_back(s);
        SetRecord(r);
        Open();
        EXPECT_EQ(Key("BingoTokenCount"), Of(Text("Contents.BingoAttendance.OpenCount", "value1", c.usable)));
        EXPECT_EQ(Key("IsBingoTokenZero"), Of(c.usable == 0));
        const Host::SceneObject* label = Nimbra::NimbraTagFindExt::FindNimbraTag(*popup, "Desc_TitleLabel");
        ASSERT_NE(label, nullptr);
        // The colour tween runs only while a token can be used. It has to be off at zero, as a
        // running tween would go on changing the label's colour and the grey would not last.
        EXPECT_EQ(label->GetComponent<Host::TweenColor>()->Enabled(), c.usable > 0);
        if (c.usable == 0) {
            const Host::Color grey = label->GetComponent<Host::Label>()->GetColor();
            EXPECT_FLOAT_EQ(grey.r, 106.0f / 255);
            EXPECT_FLOAT_EQ(grey.g, 106.0f / 255);
            EXPECT_FLOAT_EQ(grey.b, 106.0f / 255);
            EXPECT_FLOAT_EQ(grey.a, 1.0f);
        }
        // Slots are opened from 1 upwards, so this is slot 4 in the first two cases and slot 23 in
        // the third.
        const int32_t firstClosed = c.opened + 1;
        EXPECT_EQ(Slot(firstClosed)->GetReceiveStatus(), c.unopened);
        if (c.unopened == Status::NotYet) {
            EXPECT_EQ(CellKey(Slot(firstClosed), "Title"),
                      Of(Text("Contents.Attendance.UnlockDay", "value", firstClosed)));
        }
        EXPECT_EQ(Slot(1)->GetReceiveStatus(), Status::Received);
        EXPECT_EQ(CellKey(Slot(1), "IsCircled"), Of(true));
        // The popup is closed and given a frame, so the next Open finds a new popup built from the
        // next case's record.
        popup->Close(true);
        Frames(1);
    }
}

TEST_F(AttendanceBingoPopupTest, RowsColumnsAndBothDiagonalsCountFromZeroToTwelveAndDueLinesFollow)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> slots;
        int32_t lines;
        std::vector<const char*> shown;
    };
    std::vector<int32_t> all(25);
    std::iota(all.begin(), all.end(), 1);
    // Slots are numbered row by row, so a column steps by 5, the falling diagonal by 6 (1, 7, 13,
    // 19, 25) and the rising one by 4 (5, 9, 13, 17, 21). Both diagonals share slot 13, listed
    // once. The full board makes 5 rows + 5 columns + 2 diagonals = 12, and the first case is one
    // slot short of a row.
    const Case cases[] = {
        {"none", {1, 2, 3, 4}, 0, {}},
        {"the first row", {1, 2, 3, 4, 5}, 1, {"HorizonLine_1"}},
        {"the last column", {5, 10, 15, 20, 25}, 1, {"VerticalLine_5"}},
        {"both diagonals", {1, 7, 13, 19, 25, 5, 9, 17, 21}, 2, {"DiagonalLine_1", "DiagonalLine_2"}},
        {"the full board", all, 12, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record r;
        r.slots = c.slots;
        SetRecord(r);
        Open();
        EXPECT_EQ(popup->CompletedLineCount(), c.lines);
        for (const std::string& line : AttendanceBingoPopupUI::LineNames()) {
            // With 12 lines every name is expected, so the full board's case leaves its list
            // empty.
            const bool expected =
                c.lines == 12 || std::find(c.shown.begin(), c.shown.end(), line) != c.shown.end();
            EXPECT_EQ(Key(("Show" + line).c_str()), Of(expected)) << line;
        }
        // Line rewards: 1, 3, 6 and 12 lines.
        const int32_t needs[] = {1, 3, 6, 12};
        // A line cell becomes due at its own threshold and does not need an exact match: two
        // diagonals make only the first cell due, and 12 lines make all four due. None is
        // Received, since the record lists no line reward as taken.
        for (int32_t i = 0; i < 4; ++i) {
            const Torka::AttendanceLineItem* cell = popup->LineItem(i);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->LineCount(), needs[i]);
            EXPECT_EQ(cell->GetReceiveStatus(), c.lines >= needs[i] ? Status::Receivable : Status::NotYet);
        }
        EXPECT_EQ(Sounds("bingoLine"), 0) << "lines complete at the opening are shown without sound";
        popup->Close(true);
        Frames(1);
    }
}

TEST_F(AttendanceBingoPopupTest, ALineCompletedWhileOpenIsDrawnOnceARunAndANewPopupHasItsOwnCells)
{
    // One slot short of the first row, so taking slot 5 completes HorizonLine_1 while the popup is
    // open. The default two tokens make that slot due.
    Record r;
    r.slots = {1, 2, 3, 4};
    SetRecord(r);
    AnswerTakes([](Torka::Account& account, Torka::AttendanceRewardResult& result,
                   const Torka::C_TakeAttendanceReward& take) {
        account.Attendance->RewardReceivedBingoSlots.push_back(take.SlotNum);
        account.Attendance->BingoToken -= 1;
        result.gold = 50;
    });
    Open();
    // Kept for its address only. Once this popup is closed the pointer is compared and never
    // followed.
    const Torka::AttendanceBingoItem* first = Slot(5);
    Press(first);
    EXPECT_EQ(Sounds("bingoCircle"), 1) << "the circle is drawn at the press";
    RunUntilIdle();
    // The line's sound comes with the answer, when the account first holds slot 5, and not with
    // the press.
    EXPECT_EQ(Sounds("bingoLine"), 1);
    EXPECT_EQ(Key("ShowHorizonLine_1"), Of(true));
    const OstrelLib::LFloatLerp* lerp = popup->Lerp("HorizonLine_1");
    ASSERT_NE(lerp, nullptr);
    EXPECT_FALSE(lerp->Finished());
    Frames(4, 0.05f);  // 0.2 s: still drawing
    EXPECT_FALSE(lerp->Finished());
    // Seven steps of 0.05 s make 0.35 s in all, past the end of the drawing.
    Frames(3, 0.05f);  // past 0.3 s
    EXPECT_TRUE(lerp->Finished());
    EXPECT_FLOAT_EQ(lerp->Value(), 1.0f);
    EXPECT_EQ(AttendanceBingoPopupUI::AlreadyShownLines(), std::set<std::string>{"HorizonLine_1"});

    // A new popup: new cells of its own, the line shown at once and never drawn again in this run.
    popup->Close(true);
    Frames(2);
    // No SetRecord before this opening: the account still holds slot 5 from the take's answer, and
    // that is what the new cell shows as Received.
    Open();
    ASSERT_NE(Slot(5), nullptr);
    EXPECT_NE(static_cast<const void*>(Slot(5)), static_cast<const void*>(first));
    EXPECT_EQ(Slot(5)->GetReceiveStatus(), Status::Received);
    EXPECT_EQ(Key("ShowHorizonLine_1"), Of(true));
    // Open has cleared the sounds, so the zero speaks for the second opening alone.
    EXPECT_EQ(Sounds("bingoLine"), 0);
}

TEST_F(AttendanceBingoPopupTest, TheCountdownRunsToTheEndOfTheMonthOrThirtyOneDaysAfterCreation)
{
    struct Case
    {
        const char* bingoId;
        int32_t seconds;
    };
    // 2024-03-15 12:00 UTC: to 2024-03-31 23:59:59, or to 00:00 of 2024-03-22 (created 2024-02-20).
    const Case cases[] = {{kBingoId, 16 * 86400 + 43199}, {"first_bingoAttendance_1", 6 * 86400 + 43200}};
    // The zone is set to zero so that the account's day limits fall on the same midnights as those
    // used for the expected seconds.
    Torka::GetAccount()->TimeZone = 0;
    Torka::GetAccount()->CreateDateNum = 20240220;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bingoId);
        Record r;
        r.bingoId = c.bingoId;
        SetRecord(r);
        Open();
        EXPECT_EQ(Key("TimeLeftText"), Of(std::string())) << "the first text comes after 1 s";
        // 21 steps of 0.05 s are 1.05 s, just past the first update of the text.
        Frames(21, 0.05f);
        // Both the full rest and one second less are accepted, so the check does not hang on which
        // side of a second the update falls.
        const OstrelLib::LStringParam param = OstrelLib::LStringParam::Create(
            "RemainTime", Torka::String()->RemainTimeStr(c.seconds - 1, false));
        const OstrelLib::LStringParam exact =
            OstrelLib::LStringParam::Create("RemainTime", Torka::String()->RemainTimeStr(c.seconds, false));
        const auto text = Key("TimeLeftText");
        EXPECT_TRUE(text == Of(Torka::TextOrId("Contents.BingoAttendance.ResetTime", &param)) ||
                    text == Of(Torka::TextOrId("Contents.BingoAttendance.ResetTime", &exact)));
        popup->Close(true);
        Frames(1);
    }
}

TEST_F(AttendanceBingoPopupTest, ADueCrateAsksTheFactionFirstAndItsAnswerIsQueuedAndConfirmed)
{
    // The handler stores each request here by reference, so the vector is declared first and lives
    // through every answer in the test.
    std::vector<Torka::C_TakeAttendanceReward> takes;
    AnswerTakes([&takes](Torka::Account& account, Torka::AttendanceRewardResult& result,
                         const Torka::C_TakeAttendanceReward& take) {
        takes.push_back(take);
        account.Attendance->RewardReceivedBingoSlots.push_back(take.SlotNum);
        result.box = std::make_shared<Torka::RewardBoxTakeResult>();
        result.box->UniqueId = 77;
        result.box->Key = "arena_1_normal";
        // The result and the account's last box are the same object, so both name the id 77 that
        // the confirmation must send back.
        account.LastBoxResult = result.box;
    });
    server->SetHandler("ConfirmReward", [](const auto&, const auto*) {
        return TorkaServer::RecordReply(Torka::S_ConfirmReward{});
    });
    Open();
    // Counted after Open, since the opening has already sent its own check.
    const std::size_t before = server->Requests().size();
    Press(Slot(1));
    RunUntilIdle();
    EXPECT_EQ(server->Requests().size(), before) << "nothing is sent before the faction is chosen";
    auto* choice = manager->GetLayer<Torka::AttendanceSelectFactionUI>();
    ASSERT_NE(choice, nullptr);
    // The choice remembers the pressed cell, and from it the take below gets its slot number and
    // preset.
    EXPECT_EQ(choice->Item(), Slot(1));
    choice->BoxClicked(Torka::Faction::US);
    RunUntilIdle();
    ASSERT_EQ(takes.size(), 1u);
    EXPECT_EQ(takes[0].AttendanceType, Torka::AttendanceType::Bingo);
    EXPECT_EQ(takes[0].AttendanceId, kBingoId);
    EXPECT_EQ(takes[0].SlotNum, 1);
    EXPECT_EQ(takes[0].PresetNum, 1);
    EXPECT_EQ(takes[0].Faction, Torka::Faction::US);
    EXPECT_TRUE(Sent("confirmreward")) << "the queued crate is confirmed";
    // The confirmation is expected to be the last request of all, hence the back of the list.
    const auto confirm = OstrelLib::LJson::FromJson<Torka::C_ConfirmReward>(server->Requests().back().Json);
    EXPECT_EQ(confirm.RewardUniqueId, 77u);
    EXPECT_EQ(Slot(1)->GetReceiveStatus(), Status::Received);
}

TEST_F(AttendanceBingoPopupTest, PressesOpenTheInformationPopupsUntilDueAndTakeGoldWithItsFlight)
{
    struct Case
    {
        int32_t slot;
        Torka::RewardType type;
        int32_t amount;
    };
    // With no token every slot shows its information: the card crate's amount is its card count.
    const Case cases[] = {{1, Torka::RewardType::Box, 1},
                          {2, Torka::RewardType::Gem, 5},
                          {3, Torka::RewardType::Card, 9},
                          {4, Torka::RewardType::Pass, 1},
                          {6, Torka::RewardType::Gold, 60}};
    Record r;
    r.tokens = 0;
    SetRecord(r);
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const Torka::AttendanceBingoItem* cell = Slot(c.slot);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetRewardType(), c.type);
        EXPECT_EQ(cell->Amount(), c.amount);
        const std::size_t before = server->Requests().size();
        Press(cell);
        EXPECT_EQ(server->Requests().size(), before);
        // Only the crate has an information popup of its own. The card crate and the pass use the
        // same one as gold and gems.
        const bool crate = c.type == Torka::RewardType::Box;
        EXPECT_EQ(manager->GetLayer<Torka::AttendanceBoxInfoPopupUI>() != nullptr, crate);
        EXPECT_EQ(manager->GetLayer<Torka::AttendanceGoldGemInfoPopUpUI>() != nullptr, !crate);
        // The back button closes the information popup and the frames let it go; if it stayed, the
        // next case would find both kinds of popup open.
        manager->OnBackButton();
        Frames(6);
    }
    // A pass has two numbers: "CommanderPass*3*1" shows its 3 in the text, while Amount() above is
    // 1.
    EXPECT_EQ(CellKey(Slot(4), "Amount"), Of(Text("Contents.BingoAttendance.CommanderPass", "value1", 3)));
    EXPECT_EQ(CellKey(Slot(1), "Image_box"), Of(std::string("icon_1")));

    // A due gold slot is taken for the lobby's faction; the gold flies from the cell.
    popup->Close(true);
    Frames(2);
    // The same record with one token turns slot 6 from showing its information into being due.
    r.tokens = 1;
    SetRecord(r);
    AnswerTakes([](Torka::Account& account, Torka::AttendanceRewardResult& result,
                   const Torka::C_TakeAttendanceReward& take) {
        // No faction is asked for gold, so the take must already carry US by itself.
        EXPECT_EQ(take.Faction, Torka::Faction::US);
        account.Attendance->RewardReceivedBingoSlots.push_back(take.SlotNum);
        // Account and result agree on 60, the amount of slot 6.
        account.TotalGold += 60;
        result.gold = 60;
    });
    Open();
    Press(Slot(6));
    RunUntilIdle();
    EXPECT_EQ(Sounds("buyGold"), 1);
    EXPECT_TRUE(Torka::GetLobbyMotion()->GetPointMotion().HavePlayingMotions());
    EXPECT_EQ(Slot(6)->GetReceiveStatus(), Status::Received);
}

TEST_F(AttendanceBingoPopupTest, TheBoardWithTwoLinesMatchesTheRecordedFrame)
{
    Record r;
    r.slots = {1, 2, 3, 4, 5, 6, 11, 16, 21};  // the first row and the first column
    SetRecord(r);
    Open();
    // Both lines are complete at the opening, so they are there at once; the frames let the popup
    // settle before it is drawn.
    Frames(10);
    Host::RenderTarget target(160, 90);
    Host::Rasterizer::RenderAll(world->GetScene(), target);
    Torka::Test::ExpectRecordedFrame(target.ColorBuffer(), "attendance_bingo_two_lines");
}

}  // namespace
}  // namespace TorkaTest
