/*
 * Checks a match description against the datasheet, turns it into commands sorted by tick, and
 * drives a battle machine with them one tick at a time. FromData builds the match, and Start
 * builds the machine and queues a replay's records. Step then sends the due commands as frame
 * records into mQueue, takes out the entries that have come due and hands them to the machine.
 * Match commands and replay records both pass through DispatchFrame, which keeps the accepted and
 * refused counts on one path. Run repeats Step until it returns false, and tick failures and
 * skipped commands gather in mFailures on the way.
 */
#include "Scripts/Battle/HeadlessBattle.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleStateDigest.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/CmdDataWriter.h"
#include "Scripts/Share/ReplayData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

// ---- HeadlessMatch ----

HeadlessMatch HeadlessMatch::FromData(const MatchFileData& data, const BattleDatasheet& sheet,
                                      const std::filesystem::path& source)
{
    // Each fault names the place in the file as a JSON path.
    const auto fail = [&source](const std::string& path, const std::string& what) {
        // Every call throws, so the code after a check may dereference or index what the check has
        // just tested.
        throw DataFileError(source, path + ": " + what);
    };
    HeadlessMatch match;
    match.Info.RandSeed = data.RandSeed;
    match.Info.BattlePlayStyle = data.BattlePlayStyle;
    if (!data.BattlePlayStyle.empty() && !sheet.BattlePlayStyle.contains(data.BattlePlayStyle))
        fail("$.BattlePlayStyle", fmt::format("\"{}\" is not in BattlePlayStyle", data.BattlePlayStyle));
    if (data.Players.size() != 2 && data.Players.size() != 4)
        fail("$.Players", fmt::format("a match needs two or four players, not {}", data.Players.size()));

    // Players are built before the commands, because the command checks below look up the finished
    // decks by player index.
    for (std::size_t i = 0; i < data.Players.size(); ++i) {
        const MatchFilePlayer& p = data.Players[i];
        const std::string at = fmt::format("$.Players[{}]", i);
        if (p.UserName.empty())
            fail(at + ".UserName", "a player needs a name");
        if (p.FactionLevel < 1 || p.FactionLevel > Const::MaxLevel)
            fail(at + ".FactionLevel", fmt::format("{} is outside 1..{}", p.FactionLevel, Const::MaxLevel));
        auto deck = std::make_shared<RunningDeckData>();
        // A category can be present with a null entry; both that and a missing one count as
        // unknown. Cards and skills below are tested the same way.
        const auto cmdr = sheet.CmdrCategoryData.find(p.Deck.Commander);
        if (cmdr == sheet.CmdrCategoryData.end() || !cmdr->second)
            fail(at + ".Deck.Commander", fmt::format("\"{}\" is not in CmdrCategoryData", p.Deck.Commander));
        deck->CmdrData = cmdr->second;
        // Every mode, one against one, two against two and total war alike, deals from a deck of
        // DeckCardCount cards.
        if (p.Deck.Cards.size() != static_cast<std::size_t>(Const::DeckCardCount))
            fail(at + ".Deck.Cards",
                 fmt::format("a deck holds {} cards, not {}", Const::DeckCardCount, p.Deck.Cards.size()));
        for (std::size_t c = 0; c < p.Deck.Cards.size(); ++c) {
            const std::string& id = p.Deck.Cards[c];
            const auto card = sheet.CardData.find(id);
            if (card == sheet.CardData.end() || !card->second)
                fail(fmt::format("{}.Deck.Cards[{}]", at, c), fmt::format("\"{}\" is not in CardData", id));
            deck->Cards.push_back(card->second);
        }
        // With no levels given, each card takes the faction level: at faction level 5 the list
        // becomes a 5 for every card. Otherwise the list has to match the cards one to one, since
        // the two are paired by index.
        if (p.Deck.CardLevels.empty()) {
            deck->CardLevels.assign(deck->Cards.size(), p.FactionLevel);
        } else if (p.Deck.CardLevels.size() != deck->Cards.size()) {
            fail(at + ".Deck.CardLevels",
                 fmt::format("{} levels for {} cards", p.Deck.CardLevels.size(), deck->Cards.size()));
        } else {
            for (std::size_t c = 0; c < p.Deck.CardLevels.size(); ++c) {
                const int32_t level = p.Deck.CardLevels[c];
                if (level < 1 || level > Const::MaxLevel)
                    fail(fmt::format("{}.Deck.CardLevels[{}]", at, c),
                         fmt::format("{} is outside 1..{}", level, Const::MaxLevel));
            }
            deck->CardLevels = p.Deck.CardLevels;
        }
        for (std::size_t s = 0; s < p.Deck.Skills.size(); ++s) {
            const auto skill = sheet.CmdrSkillData.find(p.Deck.Skills[s]);
            if (skill == sheet.CmdrSkillData.end() || !skill->second)
                fail(fmt::format("{}.Deck.Skills[{}]", at, s),
                     fmt::format("\"{}\" is not in CmdrSkillData", p.Deck.Skills[s]));
            deck->Skills.push_back(skill->second);
        }
        MatchInfoData::Player player;
        // The account id comes from the index, so two players with the same user name still
        // differ: the first is local-0, the second local-1.
        player.AccountId = fmt::format("local-{}", i);
        player.UserName = p.UserName;
        player.FactionLevel = p.FactionLevel;
        player.DeckData = std::move(deck);
        match.Info.Players.push_back(std::move(player));
    }

    const auto playerCount = static_cast<int32_t>(data.Players.size());
    for (std::size_t i = 0; i < data.Commands.size(); ++i) {
        const MatchFileCommand& c = data.Commands[i];
        const std::string at = fmt::format("$.Commands[{}]", i);
        if (c.Tick < 1 || c.Tick > IssueNumber::MaxSendTick)
            fail(at + ".Tick", fmt::format("{} is outside 1..{}", c.Tick, IssueNumber::MaxSendTick));
        // This has to come before the card and skill checks, which index the player lists with
        // c.Player.
        if (c.Player < 0 || c.Player >= playerCount)
            fail(at + ".Player", fmt::format("there is no player {}", c.Player));
        if (c.Entrance < 0 || c.Entrance > 15)
            fail(at + ".Entrance", fmt::format("{} is outside 0..15", c.Entrance));
        const float halfX = Const::TileX / 2.0f;
        const float halfY = Const::TileY / 2.0f;
        // Written as a negated comparison so that NaN fails too: every comparison with NaN is
        // false, while a plain "greater than" test would let it through. Y and Dir are tested the
        // same way.
        if (!(std::fabs(c.X) <= halfX))
            fail(at + ".X", fmt::format("{} is off the field (-{}..{})", c.X, halfX, halfX));
        if (!(std::fabs(c.Y) <= halfY))
            fail(at + ".Y", fmt::format("{} is off the field (-{}..{})", c.Y, halfY, halfY));
        if (!c.Skill.empty() && (!c.Card.empty() || c.Slot))
            fail(at + ".Skill",
                 c.Card.empty() ? "give Skill or Slot, not both" : "give Card or Skill, not both");
        // Without a skill, exactly one of Card and Slot must be given. Both sides are equal when
        // neither is there (true, true) and when both are (false, false), and each of those is
        // refused.
        if (c.Skill.empty() && c.Card.empty() == !c.Slot.has_value())
            fail(at, "give either Card or Slot");
        if (!(std::fabs(c.Dir) <= 360.0f))
            fail(at + ".Dir", fmt::format("{} is outside -360..360", c.Dir));
        if (c.Slot && (*c.Slot < 0 || *c.Slot >= Const::ActiveCards))
            fail(at + ".Slot", fmt::format("{} is outside 0..{}", *c.Slot, Const::ActiveCards - 1));
        // This proves only that the deck holds the card. Whether it is in the hand depends on the
        // battle so far, so Issue looks that up when the tick comes.
        if (!c.Card.empty()) {
            const auto& cards = data.Players[static_cast<std::size_t>(c.Player)].Deck.Cards;
            if (std::find(cards.begin(), cards.end(), c.Card) == cards.end())
                fail(at + ".Card", fmt::format("\"{}\" is not in the deck of player {}", c.Card, c.Player));
        }
        // Stays -1 for a card command; from here on, a value of 0 or more is what marks the
        // command as a skill.
        int32_t skillSlot = -1;
        if (!c.Skill.empty()) {
            // The skill slots are the deck's active skills in deck order.
            const auto& skills = match.Info.Players[static_cast<std::size_t>(c.Player)].DeckData->Skills;
            // Only active skills advance the slot. In a deck of one skill of another kind followed
            // by active skills A and B, A is slot 0 and B is slot 1, although B stands at index 2.
            // If an id occurs twice, the first active one is taken.
            for (int32_t slot = 0; const auto& skill : skills) {
                if (skill->kind != CmdrSkillKind::active)
                    continue;
                if (skill->id == c.Skill) {
                    skillSlot = slot;
                    break;
                }
                ++slot;
            }
            if (skillSlot < 0)
                fail(at + ".Skill",
                     fmt::format("\"{}\" is no active skill of the deck of player {}", c.Skill, c.Player));
        }
        Command command;
        command.Tick = c.Tick;
        command.Mark = c.Mark;
        command.Cmd.IsSkill = skillSlot >= 0;
        command.Cmd.Dir = OstrelLib::fixangle::degree(fixfloat::FromFloat(c.Dir));
        command.CardId = c.Card;
        command.Cmd.PlayerIndex = c.Player;
        // For a command given by card id the 0 is a placeholder, which Issue replaces with the
        // hand position.
        command.Cmd.ItemIndex = skillSlot >= 0 ? skillSlot : c.Slot.value_or(0);
        command.Cmd.EntranceIndex = c.Entrance;
        command.Cmd.TargetPos = DVector2(fixfloat::FromFloat(c.X), fixfloat::FromFloat(c.Y));
        match.Commands.push_back(std::move(command));
    }
    // Issue walks the list with a single index and stops at the first later tick, so the order by
    // tick is required. The stable sort keeps commands of the same tick in file order: ticks 30,
    // 10, 30 become 10, then the two 30s as written.
    std::stable_sort(match.Commands.begin(), match.Commands.end(),
                     [](const Command& a, const Command& b) { return a.Tick < b.Tick; });
    return match;
}

HeadlessMatch HeadlessMatch::Load(const std::filesystem::path& file, const BattleDatasheet& sheet)
{
    // The project's own file: read strictly, with the members' own names.
    const std::string text = BattleDataLoader::ReadTextFile(file);
    MatchFileData data;
    // Only the parsing is wrapped, to add the file name to its errors. FromData stays outside
    // because its own errors already carry the name and would otherwise get it twice.
    try {
        data = OstrelLib::LJson::FromJson<MatchFileData>(text, true, OstrelLib::LJsonRead::Strict);
    } catch (const std::exception& e) {
        throw DataFileError(file, e.what());
    }
    return FromData(data, sheet, file);
}

// ---- HeadlessResult ----

std::string HeadlessResult::ToString() const
{
    const char* winner = Winner == BattleTeam::blue ? "blue" : Winner == BattleTeam::red ? "red" : "draw";
    return fmt::format("result: blue={} red={} winner={} ticks={}", Blue, Red, winner, Ticks);
}

std::string HeadlessFailure::ToString() const
{
    return fmt::format("tick {}: {}", Tick, Message);
}

// ---- HeadlessBattle ----

HeadlessBattle::HeadlessBattle(std::shared_ptr<const BattleDatasheet> sheet, HeadlessMatch match,
                               BattleRenderer* renderer)
    : mSheet(std::move(sheet)), mMatch(std::move(match)), mRenderer(renderer)
{
}

// Leaves mMatch.Commands empty, so Issue finds nothing to send and the battle is fed by the queued
// records alone.
HeadlessBattle::HeadlessBattle(std::shared_ptr<const BattleDatasheet> sheet, const ReplayData& replay,
                               BattleRenderer* renderer)
    : mSheet(std::move(sheet)), mRenderer(renderer)
{
    mMatch.Info = replay.MatchInfo;
    const auto start = static_cast<std::size_t>(replay.FrameStartPos);
    // Copies the records from the start position to the end: with a position of 40 in data of size
    // 100, the last 60 entries. A position past the end copies nothing, and one equal to the size
    // gives an empty list.
    if (replay.FrameStartPos > 0 && start <= replay.OriginalData.size())
        mReplayRecords.assign(replay.OriginalData.begin() + static_cast<std::ptrdiff_t>(start),
                              replay.OriginalData.end());
}

// Defined here because the header only declares BattleMachine, and the unique_ptr needs the full
// type to delete it.
HeadlessBattle::~HeadlessBattle() = default;

void HeadlessBattle::SetRandSeed(int32_t seed)
{
    // Start hands the seed to the machine as part of mMatch.Info, so it has to be settled before
    // then.
    if (mStarted)
        throw OstrelLib::InvalidOperationError("HeadlessBattle: the seed is set before the battle starts");
    mMatch.Info.RandSeed = seed;
}

void HeadlessBattle::Start()
{
    if (mStarted)
        throw OstrelLib::InvalidOperationError("HeadlessBattle: already started");
    // Set before the machine is built, so a Start that throws part way cannot be run a second
    // time.
    mStarted = true;
    mBM = std::make_unique<BattleMachine>(mSheet);
    // The match info goes in first and a named play style after it. The hook runs after
    // SetRenderer, so a renderer it installs is the last one set before StartBattle.
    mBM->SetMatchInfo(mMatch.Info);
    if (!mMatch.Info.BattlePlayStyle.empty())
        mBM->SetPlayStyle(mMatch.Info.BattlePlayStyle);
    mBM->SetRenderer(mRenderer);
    if (mBeforeStart)
        mBeforeStart(*mBM);
    mBM->StartBattle();
    OstrelLib::LBufferStream records(mReplayRecords);
    // The whole replay is queued up front. Each entry then waits in mQueue under its tick until
    // Step reaches it.
    while (records.HaveData())
        BattleCommand::DispatchFrame(
            records, mQueue, [](int32_t) { return false; },
            [this](bool accepted, int32_t, int32_t) { ++(accepted ? mAccepted : mRefused); });
}

void HeadlessBattle::Issue(int32_t tick)
{
    // The index moves on before the command is handled, so a skipped command is dropped and not
    // tried again on a later tick.
    while (mNextCommand < mMatch.Commands.size() && mMatch.Commands[mNextCommand].Tick <= tick) {
        const HeadlessMatch::Command& command = mMatch.Commands[mNextCommand++];
        // Works on a copy, so the hand position and marked actor filled in below do not change the
        // stored match.
        CmdData cmd = command.Cmd;
        if (!command.CardId.empty()) {
            // The player picks the card from the hand as it is now.
            const BattlePlayer* player = mBM->GetPlayer(cmd.PlayerIndex);
            // A missing player gives -1 as well, so it is skipped and reported just like a card
            // that is not in the hand.
            const int32_t position = player ? player->CardDeck().GetHandPosition(command.CardId) : -1;
            if (position < 0) {
                ++mSkipped;
                mBM->LogInput("Headless: {0} is not in the hand of player {1}", command.CardId,
                              cmd.PlayerIndex);
                mFailures.push_back({HeadlessFailure::Kind::commandSkipped, tick,
                                     fmt::format("command skipped: card {} is not in the hand of player {}",
                                                 command.CardId, cmd.PlayerIndex)});
                continue;
            }
            cmd.ItemIndex = position;
        }
        // Step issues before it runs the tick, so the mark is chosen from where the actors stood
        // at the end of the previous tick.
        if (command.Mark)
            cmd.MarkActorIndex = MarkedActorKey(cmd.TargetPos);
        // The frame that covers the issue tick carries the command, as the relay would send it.
        const int32_t issue = CmdDataWriter::IssueNumber(command.Tick, cmd.PlayerIndex);
        // The frame number is an integer division, so all ticks of one frame share it; the issue
        // number is made from the exact tick and the player.
        std::vector<uint8_t> record =
            CmdDataWriter::FrameRecord(command.Tick / Const::TickPerFrame, issue, cmd);
        // Only commands issued here are appended. Records queued from a replay at the start do not
        // appear in mFrameRecords.
        mFrameRecords.insert(mFrameRecords.end(), record.begin(), record.end());
        // The record is read back through DispatchFrame instead of putting cmd into mQueue
        // directly, so it is accepted or refused just as a replay's record is.
        OstrelLib::LBufferStream stream(record);
        BattleCommand::DispatchFrame(
            stream, mQueue, [](int32_t) { return false; },
            [this](bool accepted, int32_t, int32_t) { ++(accepted ? mAccepted : mRefused); });
    }
}

int32_t HeadlessBattle::MarkedActorKey(const DVector2& pos) const
{
    // A plain scan, so that marking leaves the field's query statistics alone.
    BattleField::ActorList actors;
    mBM->Field().QueryAllActors(actors);
    const ActorComp* nearest = nullptr;
    // Distances are compared squared, which needs no square root; the limit has to be squared with
    // them if it changes.
    fixfloat best = fixfloat(4);  // 2.0 squared
    for (const ActorComp* actor : actors) {
        if (!actor->IsAlive())
            continue;
        const fixfloat d = (actor->Pos() - pos).LengthSq();
        // The first test lets in an actor at exactly 2.0, the second makes later ones strictly
        // nearer. With squared distances 4, 4, 1, 1 the first actor is taken, the second loses the
        // tie, the third replaces the first and the fourth loses again.
        if (d <= best && (!nearest || d < best)) {
            nearest = actor;
            best = d;
        }
    }
    return nearest ? nearest->FieldKey : 0;
}

bool HeadlessBattle::Step()
{
    if (!mStarted)
        Start();
    // Tested before mTick moves, so tick 36000 still runs and the next call returns false, leaving
    // the tick count as it is.
    if (mBM->Finished() || mTick >= MaxTicks)
        return false;
    // Counts up first, so the first tick run is 1, the lowest tick a match file command may have.
    const int32_t tick = ++mTick;
    Issue(tick);
    std::vector<CmdData> commands;
    // Relies on the queue keeping its lowest key at the front. The test is "at or before", so an
    // entry whose tick has already passed runs now instead of blocking those behind it.
    while (mQueue.Count() > 0 && mQueue.GetKeyAt(0) <= tick) {
        commands.push_back(mQueue.GetValueAt(0));
        mQueue.RemoveAt(0);
    }
    mBM->Tick(tick, commands);
    const auto& failures = mBM->TickFailures();
    // The machine's list keeps its earlier failures, so mMachineFailures remembers how many were
    // copied. If two were copied and the list now holds three, only the third is added.
    for (; mMachineFailures < failures.size(); ++mMachineFailures) {
        const BattleMachine::TickFailure& f = failures[mMachineFailures];
        mFailures.push_back({HeadlessFailure::Kind::tickFailed, f.Tick,
                             fmt::format("the tick failed: {} ({})", f.Message, f.Type)});
    }
    // Called after the failures are copied, so the hook already finds this tick's failures in
    // Failures(). Run's onTick comes later still, once Step has returned.
    if (mAfterTick)
        mAfterTick(tick);
    return true;
}

void HeadlessBattle::AddTickFailure(std::string message)
{
    // Before the first tick mTick is 0, so a failure added then is reported at tick 0.
    mFailures.push_back({HeadlessFailure::Kind::tickFailed, mTick, std::move(message)});
}

HeadlessResult HeadlessBattle::Run(const std::function<void(int32_t, int32_t)>& onTick)
{
    // Continues from wherever earlier Step calls left the battle, and the state hash is asked for
    // only when there is a callback. Reaching MaxTicks ends the loop like a finished battle, with
    // the scores as they stand.
    while (Step())
        if (onTick)
            onTick(mTick, mBM->StateHash().Item2);
    return Result();
}

std::string HeadlessBattle::RunToText(bool hashes, bool digests)
{
    std::string out;
    // The trace gathers while the battle runs and covers only ticks run by this call; ticks
    // stepped earlier are not in it.
    const HeadlessResult result = Run([this, &out, hashes, digests](int32_t tick, int32_t) {
        out += TickTrace(*mBM, tick, hashes, digests);
    });
    out += result.ToString() + "\n";
    return out;
}

std::string TickTrace(const BattleMachine& machine, int32_t tick, bool hashes, bool digests)
{
    std::string out;
    if (tick % 10 != 0)
        return out;
    if (hashes)
        out += fmt::format("{} {}\n", tick, machine.StateHash().Item2);
    if (digests)
        out += fmt::format("{} {:016x}\n", tick, BattleStateDigest(machine));
    return out;
}

HeadlessResult HeadlessBattle::Result() const
{
    HeadlessResult result;
    // Before Start there is no machine, and the default result stands: no points, no winner, 0
    // ticks. Afterwards it may be read at any point of the battle, not just at the end.
    if (!mBM)
        return result;
    const BattlePlayStatus& status = mBM->PlayStatus();
    result.Blue = status.GetScore(BattleTeam::blue);
    result.Red = status.GetScore(BattleTeam::red);
    result.Winner = status.GetWinningTeam();
    result.Ticks = mBM->CurrentTick();
    return result;
}

}  // namespace Torka
