// A battle run without a screen or a network: a match description with its commands by tick, and a
// driver that feeds those commands to a battle machine as frame records, exactly as a network or
// replay driver would, and ticks it to its end. The torka program, the tests and the benchmarks run
// battles through it.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CmdData.h"
#include "Scripts/Share/MatchInfoData.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

class BattleMachine;
class BattleRenderer;
class ReplayData;

// The match file's form: the players with their decks by id, and the commands by issue tick.
struct MatchFileDeck
{
    std::string Commander;  // a CmdrCategoryData category
    std::vector<std::string> Cards;
    std::vector<int32_t> CardLevels;  // one per card; empty: every card at the faction level
    std::vector<std::string> Skills;  // CmdrSkillData ids; the active ones take the skill slots in order

    OSTREL_RECORD(MatchFileDeck, (Commander)(Cards)(CardLevels)(Skills))
};

struct MatchFilePlayer
{
    std::string UserName;
    int32_t FactionLevel = 1;
    MatchFileDeck Deck;

    OSTREL_RECORD(MatchFilePlayer, (UserName)(FactionLevel)(Deck))
};

// One command. The card is given by its id (played from whatever hand position holds it when the
// command is issued; skipped when it is not in the hand) or by its hand position `Slot`; a commander
// skill by the id of an active skill of the deck (`Skill`), sent as its slot.
struct MatchFileCommand
{
    int32_t Tick = 0;  // the issue tick, 1 to 8191; it runs CommandDelayTick ticks later
    int32_t Player = 0;
    std::string Card;
    std::optional<int32_t> Slot;
    float X = 0;
    float Y = 0;
    int32_t Entrance = 0;
    std::string Skill;
    float Dir = 0;      // degrees, 0 along +Y, 90 toward +X
    bool Mark = false;  // the live actor nearest to X, Y within 2.0 when the command is issued is marked

    OSTREL_RECORD(MatchFileCommand, (Tick)(Player)(Card)(Slot)(X)(Y)(Entrance)(Skill)(Dir)(Mark))
};

struct MatchFileData
{
    int32_t RandSeed = 0;
    std::string BattlePlayStyle;  // empty: the arena's style
    std::vector<MatchFilePlayer> Players;
    std::vector<MatchFileCommand> Commands;

    OSTREL_RECORD(MatchFileData, (RandSeed)(BattlePlayStyle)(Players)(Commands))
};

// A match ready to run: the machine's match description and the commands in issue order.
struct HeadlessMatch
{
    struct Command
    {
        int32_t Tick = 0;
        CmdData Cmd;         // ItemIndex is filled at issue time when CardId is set
        std::string CardId;  // empty: play Cmd.ItemIndex as it stands
        bool Mark = false;   // MarkActorIndex is filled at issue time
    };

    MatchInfoData Info;
    std::vector<Command> Commands;  // by tick, equal ticks in file order

    // Builds the match from its file form against the datasheet. DataFileError "<source>: <JSON path>:
    // <what>" for a style not in the datasheet, a player count other than two or four, a player without
    // a name, a faction or card level outside 1..MaxLevel, an unknown commander or card, a deck of
    // other than DeckCardCount cards, a level list of another length, a command of a missing player, a
    // tick outside 1..8191, an entrance outside 0..15, a slot outside 0..3, a position off the field, an
    // unknown skill, a command skill that is no active skill of the deck, or Card and Skill together.
    static HeadlessMatch FromData(const MatchFileData& data, const BattleDatasheet& sheet,
                                  const std::filesystem::path& source);
    // Reads and builds a match file, strictly (an unknown member is an error); DataFileError naming the
    // file for any fault.
    static HeadlessMatch Load(const std::filesystem::path& file, const BattleDatasheet& sheet);
};

// How a battle ended.
struct HeadlessResult
{
    int32_t Blue = 0;
    int32_t Red = 0;
    BattleTeam Winner = BattleTeam::none;  // none: a draw
    int32_t Ticks = 0;

    // "result: blue=B red=R winner=blue|red|draw ticks=T"
    std::string ToString() const;
};

// Something that went wrong while the battle ran: a tick that an exception ended, or a command that
// could not be sent.
struct HeadlessFailure
{
    enum class Kind
    {
        tickFailed,
        commandSkipped,
    };
    Kind What = Kind::tickFailed;
    int32_t Tick = 0;
    std::string Message;

    // "tick T: message"
    std::string ToString() const;
};

class HeadlessBattle
{
public:
    // A battle longer than this many ticks (one hour) is stopped where it stands.
    static constexpr int32_t MaxTicks = 36000;

    // `renderer` (not owned) may be null: the null renderer.
    HeadlessBattle(std::shared_ptr<const BattleDatasheet> sheet, HeadlessMatch match,
                   BattleRenderer* renderer = nullptr);
    // Plays a replay: its match information, and its frame records from FrameStartPos (none when 0)
    // queued through DispatchFrame at the start, none taken for a frame already received.
    HeadlessBattle(std::shared_ptr<const BattleDatasheet> sheet, const ReplayData& replay,
                   BattleRenderer* renderer = nullptr);
    HeadlessBattle(const HeadlessBattle&) = delete;
    HeadlessBattle& operator=(const HeadlessBattle&) = delete;
    ~HeadlessBattle();

    // Replaces the match's seed; only before Start.
    void SetRandSeed(int32_t seed);
    // Runs between building the machine and starting it: a driver installs its renderer and preloads
    // there, as the rooms do.
    void SetBeforeStart(std::function<void(BattleMachine&)> hook) { mBeforeStart = std::move(hook); }
    // Runs after every tick, before the tick's output; a driver steps its frames there.
    void SetAfterTick(std::function<void(int32_t)> hook) { mAfterTick = std::move(hook); }
    // Builds, seeds and starts the battle machine.
    void Start();
    // Issues the commands of the next tick and runs it; false (and nothing done) once the battle has
    // finished or reached MaxTicks.
    bool Step();
    // Starts when needed and steps to the end; `onTick(tick, state hash)` after every tick.
    HeadlessResult Run(const std::function<void(int32_t, int32_t)>& onTick = {});
    // Runs to the end and gives the program's output: the TickTrace of every tick, then always the
    // result line.
    std::string RunToText(bool hashes, bool digests = false);

    HeadlessResult Result() const;
    BattleMachine& Machine() const { return *mBM; }
    // The last tick run.
    int32_t Tick() const { return mTick; }
    int32_t AcceptedCommands() const { return mAccepted; }
    int32_t RefusedCommands() const { return mRefused; }
    // Commands not sent: their card was not in the player's hand, or the player is gone.
    int32_t SkippedCommands() const { return mSkipped; }
    // The frame records sent so far, one after the other, as a relay would have passed them on.
    const std::vector<uint8_t>& FrameRecords() const { return mFrameRecords; }
    const MatchInfoData& MatchInfo() const { return mMatch.Info; }
    // Every failed tick and skipped command so far, in the order they happened.
    const std::vector<HeadlessFailure>& Failures() const { return mFailures; }
    // Records a tick failure caught outside the machine's tick guard (the battle field's own guards
    // report through the exception reporter), at the current tick.
    void AddTickFailure(std::string message);

private:
    void Issue(int32_t tick);
    // The field key of the live actor nearest to pos within 2.0 (the earlier one on a tie), 0 for none.
    int32_t MarkedActorKey(const OstrelLib::DVector2& pos) const;

    std::shared_ptr<const BattleDatasheet> mSheet;
    HeadlessMatch mMatch;
    BattleRenderer* mRenderer;
    std::unique_ptr<BattleMachine> mBM;
    BattleCommand::CommandQueue mQueue;
    std::size_t mNextCommand = 0;
    int32_t mTick = 0;
    bool mStarted = false;
    int32_t mAccepted = 0;
    int32_t mRefused = 0;
    int32_t mSkipped = 0;
    std::vector<HeadlessFailure> mFailures;
    std::vector<uint8_t> mFrameRecords;
    std::vector<uint8_t> mReplayRecords;  // a replay's frame records, queued at the start
    std::size_t mMachineFailures = 0;     // the machine's tick failures already in mFailures
    std::function<void(BattleMachine&)> mBeforeStart;
    std::function<void(int32_t)> mAfterTick;
};

// The trace lines every driver prints after a tick: on every 10th tick a line "TICK HASH" with
// `hashes` (the state hash) and then a line "TICK DIGEST" with `digests` (BattleStateDigest, 16
// hexadecimal digits), each ending in a newline; nothing on other ticks.
std::string TickTrace(const BattleMachine& machine, int32_t tick, bool hashes, bool digests = false);

}  // namespace Torka
