/*
 * Checks that challenge rows refer to sets and rewards that exist, and that each reward row's
 * values fit its type. Check runs the challenge pass and then the reward pass, both reading the
 * same const game data and sharing no other state. Each pass reports through a Table for its own
 * data file, and later lines rely on Fail not returning, as after the null tests.
 */
#include "Scripts/Share/ChallengeDataCheck.h"

#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Scripts/Share/DataCheckTable.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace Torka::ChallengeDataCheck {

namespace {

namespace fs = std::filesystem;
using DataCheck::Quoted;
using DataCheck::Table;

// A set of the row's mode has a row: deck steps carry their set id, the other modes are keyed by it.
bool HasSet(const TorkaGameData& data, ChallengeMode mode, const std::string& set)
{
    switch (mode) {
    case ChallengeMode::deck:
        // The set id is a field of the deck rows and not their key, so this searches them all and
        // passes over null rows. The other two modes need only a key lookup.
        return std::ranges::any_of(data.ChallengeDeckModeData,
                                   [&](const auto& row) { return row.second && row.second->setId == set; });
    case ChallengeMode::defense:
        return data.ChallengeDefenseModeData.contains(set);
    case ChallengeMode::totalWar:
        return data.ChallengeTotalWarModeData.contains(set);
    default:
        // Modes without a set table have nothing to look up and so count as satisfied.
        return true;
    }
}

const char* SetTable(ChallengeMode mode)
{
    switch (mode) {
    case ChallengeMode::deck:
        return "ChallengeDeckModeData";
    case ChallengeMode::defense:
        return "ChallengeDefenseModeData";
    // Stands for totalWar; callers must pass one of the three modes that have sets, as
    // CheckChallenges does.
    default:
        return "ChallengeTotalWarModeData";
    }
}

void CheckChallenges(const fs::path& folder, const TorkaGameData& data)
{
    const Table table(folder, "ChallengeData");
    for (const auto& [key, ptr] : data.ChallengeData) {
        const std::string row = "$." + key;
        if (!ptr)
            table.Fail(row, {}, "null where a row is required");
        const ChallengeData& challenge = *ptr;
        if (challenge.id != key)
            table.Fail(row, "id", fmt::format("{} is not the row's key", Quoted(challenge.id)));
        // As the id was just matched to the key, the row's key must be DozadiRidId too. The rule
        // runs one way: a row with that id may have another mode.
        if (challenge.mode == ChallengeMode::dozadiRid && challenge.id != DozadiRidId)
            table.Fail(row, "id",
                       fmt::format("{} names a tank-ace challenge: its id must be {}", Quoted(challenge.id),
                                   Quoted(DozadiRidId)));
        // Both lists are looked up in the table of the row's own mode, so a defense challenge
        // naming a deck set is refused. Each list is paired with its field name so that the
        // message points at the right cell.
        if (challenge.mode == ChallengeMode::deck || challenge.mode == ChallengeMode::defense ||
            challenge.mode == ChallengeMode::totalWar)
            for (const auto& [field, list] :
                 {std::pair<const char*, const std::string&>{"setId", challenge.setId},
                  std::pair<const char*, const std::string&>{"viewAdSetId", challenge.viewAdSetId}})
                for (const std::string& set : OstrelLib::LExtenstion::ParseCSV(list))
                    if (!HasSet(data, challenge.mode, set))
                        table.Fail(row, field,
                                   fmt::format("{} of {} is no set of {}", Quoted(set), Quoted(list),
                                               SetTable(challenge.mode)));
        // Outside the mode test above, so it also runs for modes without sets.
        table.IdList(row, "rewardId", challenge.rewardId, data.ChallengeRewardData, "ChallengeRewardData");
    }
}

void CheckChallengeRewards(const fs::path& folder, const TorkaGameData& data)
{
    const Table table(folder, "ChallengeRewardData");
    for (const auto& [key, ptr] : data.ChallengeRewardData) {
        const std::string row = "$." + key;
        if (!ptr)
            table.Fail(row, {}, "null where a row is required");
        const ChallengeRewardData& reward = *ptr;
        const bool box = reward.rewardType == "box";
        if (!box && reward.rewardType != "gold")
            table.Fail(row, "rewardType",
                       fmt::format("{} is neither \"box\" nor \"gold\"", Quoted(reward.rewardType)));
        // An empty rewardValue list passes for either type, as the loop has nothing to test.
        for (std::size_t i = 0; i < reward.rewardValue.size(); ++i) {
            const std::string& value = reward.rewardValue[i];
            const std::string field = fmt::format("rewardValue[{}]", i);
            if (box) {
                // The lookup uses the key built for ArenaType::none, and the message quotes that
                // key, not the cell's own text.
                const std::string crate = RewardBoxData::Key(ArenaType::none, value);
                if (!data.RewardBoxList.contains(crate))
                    table.Fail(row, field, fmt::format("{} is not in RewardBoxList", Quoted(crate)));
                continue;
            }
            int32_t gold = 0;
            // std::from_chars skips no blanks and stops at the first character it cannot use, so
            // the end must be compared as well: "500" passes, "500g" stops early, "-5" parses but
            // is below 0, and "3000000000" is out of range for int32_t. "0" is accepted.
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), gold);
            if (value.empty() || error != std::errc{} || end != value.data() + value.size() || gold < 0)
                table.Fail(row, field, fmt::format("{} is not an amount of gold", Quoted(value)));
        }
    }
}

}  // namespace

void Check(const fs::path& folder, const TorkaGameData& data)
{
    // Runs first, so a bad reference in a challenge is reported before a bad value in a reward
    // row.
    CheckChallenges(folder, data);
    CheckChallengeRewards(folder, data);
}

}  // namespace Torka::ChallengeDataCheck
