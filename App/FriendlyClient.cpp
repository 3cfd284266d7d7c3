/*
 * Adds the friend-battle options to the client command and plays the battles through a
 * FriendBattleWalk, whose outcome becomes the exit code. --friendly and --party exclude each
 * other, so at most one of the two word lists is filled and WalkFriendBattles can tell the mode
 * from the party list alone.
 */
#include "App/FriendlyClient.h"

#include "App/ClientCommand.h"
#include "App/CommandLine.h"
#include "App/StopSignals.h"
#include "Scripts/Util/FriendBattleWalk.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <stdexcept>

namespace TorkaApp {

namespace {

// The words of --friendly or --party, checked as the walk reads them.
std::function<void(const std::vector<std::string>&)> Words(const std::string& option,
                                                           std::vector<std::string>& words)
{
    // KeyOf is called only for its exception, which becomes a CLI11 validation error, so bad words
    // end as a bad command line. `words` is held by reference and must outlive the parsing; it is
    // assigned only once the check has passed.
    return [option, &words](const std::vector<std::string>& given) {
        try {
            Torka::FriendBattleWalk::KeyOf(given);
        } catch (const std::runtime_error& e) {
            throw CLI::ValidationError(option, e.what());
        }
        words = given;
    };
}

Exit::Code ExitFor(Torka::FriendBattleWalk::Outcome outcome)
{
    switch (outcome) {
    case Torka::FriendBattleWalk::Outcome::Done:
        return Exit::Ok;
    case Torka::FriendBattleWalk::Outcome::Failed:
        return Exit::Failed;
    case Torka::FriendBattleWalk::Outcome::Silent:
        return Exit::Silent;
    case Torka::FriendBattleWalk::Outcome::Stopped:
        return Exit::Stopped;
    }
    // Reached only by a value outside the enumerators, which counts as a failure.
    return Exit::Failed;
}

}  // namespace

void AddFriendBattleOptions(CLI::App& cmd, FriendlyOptions& friendly, std::vector<std::string>& party)
{
    // needs() and excludes() find options by name, so --server, --matchmaking and --watch must
    // already have been added to `cmd`.
    auto* friendlyOption = cmd.add_option_function<std::vector<std::string>>(
                                  "--friendly", Words("--friendly", friendly.friendly),
                                  "Friendly battles: create, join KEY or accept (the first invitation)")
                               ->expected(1, 2)
                               ->needs("--server")
                               ->excludes("--matchmaking")
                               ->excludes("--watch");
    auto* partyOption = cmd.add_option_function<std::vector<std::string>>(
                               "--party", Words("--party", party),
                               "Form a 2v2 party: create, join KEY or accept (the first invitation)")
                            ->expected(1, 2)
                            ->needs("--server")
                            ->excludes("--matchmaking")
                            ->excludes("--watch")
                            ->excludes(friendlyOption);
    (void)partyOption;
    cmd.add_option("--invite", friendly.invite,
                   "Invite this friend to the created room (--friendly or --party)");
    // Needing --friendly also rules out --party, so a party always keeps the default of one round.
    cmd.add_option("--rounds", friendly.rounds, "Friendly battles to play in the room")
        ->needs(friendlyOption)
        ->check(Positive());
}

int WalkFriendBattles(Torka::ScreenRunner& runner, const ClientOptions& options)
{
    Torka::FriendBattleWalkOptions walk;
    walk.party = !options.party.empty();
    walk.words = walk.party ? options.party : options.friendly.friendly;
    walk.invite = options.friendly.invite;
    walk.rounds = options.friendly.rounds;
    walk.timeout = options.timeout;
    // Each line is flushed as it comes, so a reader can follow the walk while it runs. The second
    // callback lets the walk ask whether a stop signal has been caught.
    Torka::FriendBattleWalk walker(
        runner, walk, [](const std::string& line) { std::cout << line << std::endl; },
        [] { return StopSignalCaught(); });
    return ExitFor(walker.Run());
}

}  // namespace TorkaApp
