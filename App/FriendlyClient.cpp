#include "App/FriendlyClient.h"

#include "App/ClientCommand.h"
#include "App/CommandLine.h"
#include "App/LoginCommand.h"
#include "App/StopSignals.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Host/World.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/HudUI.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/System/ClientSocket.h"
#include "Scripts/System/Torka.h"
#include "Scripts/Util/FriendlyRun.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <iostream>
#include <thread>

namespace TorkaApp {

void AddFriendlyOptions(CLI::App& cmd, FriendlyOptions& options)
{
    auto* friendly = cmd.add_option("--friendly", options.friendly,
                                    "Friendly battles: create, join KEY or accept (the first invitation)")
                         ->expected(1, 2)
                         ->needs("--server")
                         ->excludes("--matchmaking")
                         ->excludes("--watch");
    cmd.add_option("--invite", options.invite,
                   "Invite this friend to the created room (--friendly or --party)");
    cmd.add_option("--rounds", options.rounds, "Friendly battles to play in the room")
        ->needs(friendly)
        ->check(Positive());
    friendly->check([](const std::string& word) -> std::string {
        if (word == "create" || word == "join" || word == "accept")
            return {};
        if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos)
            return {};
        return "must be create, join KEY or accept, not " + word;
    });
}

namespace {

Exit::Code ExitFor(Torka::FriendlyRun::Outcome outcome)
{
    switch (outcome) {
    case Torka::FriendlyRun::Outcome::Done:
        return Exit::Ok;
    case Torka::FriendlyRun::Outcome::Failed:
        return Exit::Failed;
    case Torka::FriendlyRun::Outcome::Silent:
        return Exit::Silent;
    case Torka::FriendlyRun::Outcome::Stopped:
        return Exit::Stopped;
    }
    return Exit::Failed;
}

}  // namespace

int RunFriendlyClient(const ClientOptions& options, const std::filesystem::path& dataDir,
                      const std::filesystem::path& programDir, const std::string& version)
{
    const std::vector<std::string>& words = options.friendly.friendly;
    const bool join = words.front() == "join";
    if ((join ? words.size() != 2 : words.size() != 1) ||
        (!join && words.front() != "create" && words.front() != "accept")) {
        std::cerr << "torka client: --friendly takes create, join KEY or accept\n";
        return Exit::Failed;
    }
    if (!options.friendly.invite.empty() && words.front() != "create") {
        std::cerr << "torka client: --invite goes with --friendly create\n";
        return Exit::Failed;
    }
    OstrelLib::ProcessClock::SetSpeed(options.speed);
    Host::SteadyClock clock;
    HeadlessClient client(ServerLoginOptions(options), dataDir, programDir, version, &clock);
    if (const std::optional<int> exit = SignIn(client, options))
        return *exit;
    Torka::MatchUIHandler::SetScreens(std::make_shared<Torka::HeadlessMatchScreens>());
    Torka::SetHud(std::make_shared<Torka::RecordingHud>());
    Torka::ClientRoom& hub = *Torka::Room();
    hub.OnLogin(*client.LoginReply());
    std::cout << "torka client: port " << hub.UdpSocket()->LocalPort() << std::endl;
    std::cout << "torka client: signed in as " << options.account << std::endl;
    Torka::FriendlyRunOptions run;
    run.friendly = options.friendly.friendly;
    run.invite = options.friendly.invite;
    run.rounds = options.friendly.rounds;
    run.script = options.script;
    run.hashes = options.hashes;
    run.timeout = options.timeout;
    // Heartbeats and the time-out run on the machine's clock, which the speed factor leaves alone.
    const Host::WallClock wallClock;
    Torka::FriendlyRun player(
        run, client, hub, wallClock, [](const std::string& line) { std::cout << line << std::endl; },
        [] { return StopSignalCaught(); });
    player.Start();
    for (;;) {
        if (const std::optional<Torka::FriendlyRun::Outcome> outcome = player.Step())
            return ExitFor(*outcome);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

}  // namespace TorkaApp
