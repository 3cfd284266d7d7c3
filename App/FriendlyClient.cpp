#include "App/FriendlyClient.h"

#include "App/ClientCommand.h"
#include "App/LoginCommand.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Host/WebRequest.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientFriendlyMatchRoom.h"
#include "Scripts/Room/ClientLobbyRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/HudUI.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/ZetagoAI.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ClientSocket.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/Util/BattleRobot.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <chrono>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace TorkaApp {

namespace {

constexpr int kOk = 0;
constexpr int kBadInput = 1;
constexpr int kSilent = 3;

using Clock = std::chrono::steady_clock;

// The friendly pop-up of the headless client: shows nothing, enters the room at once and remembers
// what the room told it.
class HeadlessFriendlyPopup : public Torka::IFriendlyMatchPopup
{
public:
    void Open(bool createNew, Torka::Faction) override
    {
        mOpen = true;
        Torka::Room()->FriendlyMatchRoom()->IsHost = createNew;
    }
    bool IsOpen() const override { return mOpen; }
    void Enter(int32_t enterKey) override
    {
        std::cout << "torka client: friendly room " << enterKey << std::endl;
        Torka::Room()->FriendlyMatchRoom()->OnEntered(enterKey);
    }
    void SetEnemyInfo(const std::string& name, const std::string&, int32_t level, bool ready, int32_t faction,
                      bool, bool, const std::string&) override
    {
        HasEnemy = true;
        std::cout << fmt::format("torka client: opponent {} level {} faction {}{}", name, level, faction,
                                 ready ? " ready" : "")
                  << std::endl;
    }
    void SetSameLevelUI(bool) override {}
    void SetEnemyReady(bool) override {}
    void ChangeEnemyFaction(int32_t, const std::string&, int32_t) override {}
    void ClearEnemyInfo() override
    {
        HasEnemy = false;
        std::cout << "torka client: the guest left" << std::endl;
    }
    void ClearReady() override
    {
        Torka::ClientFriendlyMatchRoom& room = *Torka::Room()->FriendlyMatchRoom();
        room.IsReady = false;
        room.IsEnemyReady = false;
    }
    void FadeOut(float) override {}
    void FadeIn() override {}
    void CloseAll() override
    {
        mOpen = false;
        Closed = true;
    }

    bool HasEnemy = false;
    bool Closed = false;

private:
    bool mOpen = false;
};

// The commander the friendly battles are played with: the current one, else the first with a deck.
std::string ChooseCategory(const struct Torka::Account& account)
{
    std::string category = Torka::AccountExt::GetCmdrCategory(account);
    if (category.empty() || !account.GetCmdrData(category))
        for (const auto& [faction, part] : account.Factions)
            if (part && (category.empty() || !account.GetCmdrData(category)))
                for (const auto& [name, cmdr] : part->CmdrData)
                    if (cmdr && !cmdr->DeckData.empty()) {
                        category = name;
                        break;
                    }
    if (!account.GetCmdrData(category))
        throw std::runtime_error("account " + account.Id + " has no commander with a deck");
    Torka::AccountExt::SetCmdrCategory(account, category);
    return category;
}

// One headless friendly player: the steps from the lobby through the room into its battles.
class FriendlyRun
{
public:
    FriendlyRun(const ClientOptions& options, HeadlessClient& client, Torka::ClientRoom& hub,
                std::shared_ptr<HeadlessFriendlyPopup> popup)
        : mOptions(options), mFriendly(options.friendly), mClient(client), mHub(hub),
          mPopup(std::move(popup)), mRoom(*hub.FriendlyMatchRoom()), mAccount(*Torka::Account())
    {
        mCategory = ChooseCategory(mAccount);
        if (const Torka::AccountFaction* part = mAccount.GetFactionData(mCategory))
            mFaction = part->Faction;
        if (!mOptions.script.empty())
            mScript = Torka::HeadlessMatch::Load(mOptions.script, *Torka::GameData()->BattleDatasheet);
    }
    ~FriendlyRun()
    {
        mRobot.reset();
        Torka::ZetagoAI::SetClock(nullptr);
    }

    int Run()
    {
        const std::string& mode = mFriendly.friendly.front();
        if (mode == "accept") {
            Torka::ClientLobbyRoom& lobby = *mHub.LobbyRoom();
            lobby.SetActive(true);
            lobby.OnHeartBeat(0);
            std::cout << "torka client: waiting for a friendly invitation" << std::endl;
        } else {
            Enter(mode == "create", mode == "join" ? std::stoi(mFriendly.friendly.at(1)) : 0);
        }
        int32_t beat = 0;
        Clock::time_point nextBeat = Clock::now() + std::chrono::seconds(1);
        Touch();
        for (;;) {
            Host::WebRequest::AdvanceAll(0);
            mClient.World().Frame();
            if (mode == "accept" && !mJoined) {
                if (Clock::now() >= nextBeat) {
                    mHub.LobbyRoom()->OnHeartBeat(++beat);
                    nextBeat += std::chrono::seconds(1);
                }
                TakeInvitation();
            }
            if (const std::optional<int> exit = Step())
                return *exit;
            if (std::chrono::duration<double>(Clock::now() - mLastProgress).count() >= mOptions.timeout) {
                std::cout << fmt::format("torka client: nothing happened for {} s", mOptions.timeout)
                          << std::endl;
                return kSilent;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

private:
    void Touch() { mLastProgress = Clock::now(); }

    void Enter(bool createNew, int32_t key)
    {
        Torka::C_EnterFriendlyMatch pkt;
        pkt.AccountId = mAccount.Id;
        pkt.CreateNew = createNew;
        pkt.EnterKey = key;
        pkt.Faction = mFaction;
        pkt.DatasheetHash = Torka::GameData()->BattleDatasheet->Hash;
        mJoined = true;
        mRoom.TryEnter(pkt, [this, createNew] {
            if (createNew && !mFriendly.invite.empty())
                Invite();
        });
    }

    void Invite()
    {
        Torka::C_FriendInviteBattle invite;
        invite.AccountId = mAccount.Id;
        invite.Faction = mFaction;
        invite.DatasheetHash = Torka::GameData()->BattleDatasheet->Hash;
        invite.CmdrCategory = mCategory;
        invite.InviteFriendId = mFriendly.invite;
        Torka::ServerComm()->Send<Torka::S_FriendInviteBattle>(
            "InviteFriendlyBattle", invite,
            [this](const Torka::S_FriendInviteBattle& reply, const std::any&) {
                std::cout << "torka client: invited " << mFriendly.invite << " to friendly room "
                          << reply.EnterKey << std::endl;
            },
            [this](int32_t code, const std::any&) { Fail("InviteFriendlyBattle", code); });
    }

    void TakeInvitation()
    {
        const auto& stored = mHub.LobbyRoom()->StoredInvitations();
        if (!stored)
            return;
        for (const Torka::FriendBattleInvitation& invitation : *stored)
            if (invitation.IsFriendlyBattle) {
                std::cout << "torka client: invited by " << invitation.HostId << " to friendly room "
                          << invitation.EnterKey << std::endl;
                mHub.LobbyRoom()->SetActive(false);
                Enter(false, invitation.EnterKey);
                return;
            }
    }

    void Fail(const std::string& command, int32_t code)
    {
        std::cout << "torka client: " << command << " failed with error " << code << std::endl;
        mFailed = true;
    }

    void SendReady()
    {
        Torka::C_ReadyFriendlyMatch ready;
        ready.AccountId = mAccount.Id;
        ready.EnterKey = mRoom.EnterKey;
        ready.CmdrCategory = mCategory;
        ready.PresetIndex = mRoom.PresetIndex();
        ready.IsReady = true;
        mReadySent = true;
        Torka::ServerComm()->Send<Torka::S_ReadyFriendlyMatch>(
            "ReadyForFriendlyMatch", ready,
            [this](const Torka::S_ReadyFriendlyMatch&, const std::any&) {
                mRoom.IsReady = true;
                std::cout << "torka client: ready" << std::endl;
                Touch();
            },
            [this](int32_t code, const std::any&) { Fail("ReadyForFriendlyMatch", code); });
    }

    void SendStart()
    {
        Torka::C_StartFriendlyMatch start;
        start.AccountId = mAccount.Id;
        start.EnterKey = mRoom.EnterKey;
        start.CmdrCategory = mCategory;
        start.PresetIndex = mRoom.PresetIndex();
        mStartSent = true;
        Torka::ServerComm()->Send<Torka::S_StartFriendlyMatch>(
            "StartFriendlyMatch", start, [](const Torka::S_StartFriendlyMatch&, const std::any&) {},
            [this](int32_t code, const std::any&) { Fail("StartFriendlyMatch", code); });
    }

    void Quit()
    {
        Torka::C_QuitFriendlyMatch quit;
        quit.AccountId = mAccount.Id;
        quit.EnterKey = mRoom.EnterKey;
        bool done = false;
        Torka::ServerComm()->Send<Torka::S_QuitFriendlyMatch>(
            "QuitFriendlyMatch", quit, [](const Torka::S_QuitFriendlyMatch&, const std::any&) {}, {},
            [&done](const std::any&) { done = true; });
        mRoom.OnQuit();
        const Clock::time_point until = Clock::now() + std::chrono::seconds(5);
        while (!done && Clock::now() < until) {
            Host::WebRequest::AdvanceAll(0);
            mClient.World().Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

    // One pass of the room's steps; the exit code once the run is over.
    std::optional<int> Step()
    {
        if (mFailed)
            return kBadInput;
        using State = Torka::ClientFriendlyMatchRoom::State;
        Torka::ClientBattleRoom* battle = mHub.BattleRoom();
        // A battle runs on to its result when the room closes (the other may have left after its own).
        if (mPopup->Closed && !battle) {
            // The notice the room showed, when it showed one.
            std::string notice;
            for (const std::string& call : Torka::LobbyShell::Calls())
                if (call.rfind("ShowNotify: ", 0) == 0)
                    notice = ": " + call.substr(12);
            std::cout << "torka client: the friendly room closed" << notice << std::endl;
            return kBadInput;
        }
        if (battle && !mAttached) {
            mAttached = true;
            Touch();
            std::cout << "torka client: battle room " << battle->RoomId() << " player "
                      << battle->Player()->Index() << std::endl;
            Attach(*battle);
        }
        if (battle && mResultTick >= 0) {
            std::cout << fmt::format("result: my={} your={} ticks={}", mResult.MyScore, mResult.YourScore,
                                     mResultTick)
                      << std::endl;
            ++mPlayed;
            mResultTick = -1;
            mAttached = false;
            mRobot.reset();
            // The result has brought the room back (ReturnToLobby); the battle room goes here.
            battle->Clear();
            Touch();
            if (mPlayed >= mFriendly.rounds) {
                Quit();
                return kOk;
            }
            std::cout << "torka client: rematch in friendly room " << mRoom.EnterKey << std::endl;
            mReadySent = false;
            mStartSent = false;
            return std::nullopt;
        }
        if (battle) {
            if (mHub.UdpSocket()->ReceivedCount() != mHeard) {
                mHeard = mHub.UdpSocket()->ReceivedCount();
                Touch();
            }
            return std::nullopt;
        }
        if (mRoom.GetState() != State::Entered)
            return std::nullopt;
        if (!mReadySent)
            SendReady();
        if (mRoom.IsHost && !mStartSent && mPopup->HasEnemy && mRoom.IsAllReady())
            SendStart();
        return std::nullopt;
    }

    void Attach(Torka::ClientBattleRoom& room)
    {
        // The chat clock of the AI is battle time, so that a battle repeats.
        Torka::ZetagoAI::SetClock([&room] { return room.CurrentTick() / 10; });
        mRobot = mScript ? Torka::BattleRobot::WithScript(room, *mScript) : Torka::BattleRobot::WithAI(room);
        room.SetOnTick([&room, this](int32_t tick) {
            if (mOptions.hashes && tick % 10 == 0)
                std::cout << tick << " " << room.BM()->StateHash().Item2 << std::endl;
        });
        room.SetOnResult([&room, this](const Torka::BattleResult& r) {
            mResult = r;
            mResultTick = room.CurrentTick();
        });
    }

    const ClientOptions& mOptions;
    const FriendlyOptions& mFriendly;
    HeadlessClient& mClient;
    Torka::ClientRoom& mHub;
    std::shared_ptr<HeadlessFriendlyPopup> mPopup;
    Torka::ClientFriendlyMatchRoom& mRoom;
    const struct Torka::Account& mAccount;
    std::string mCategory;
    Torka::Faction mFaction = Torka::Faction::none;
    std::optional<Torka::HeadlessMatch> mScript;
    std::unique_ptr<Torka::BattleRobot> mRobot;
    bool mJoined = false;
    bool mFailed = false;
    bool mReadySent = false;
    bool mStartSent = false;
    bool mAttached = false;
    int32_t mPlayed = 0;
    int32_t mResultTick = -1;
    Torka::BattleResult mResult;
    int64_t mHeard = 0;
    Clock::time_point mLastProgress;
};

}  // namespace

void AddFriendlyOptions(CLI::App& cmd, FriendlyOptions& options)
{
    auto* friendly = cmd.add_option("--friendly", options.friendly,
                                    "Friendly battles: create, join KEY or accept (the first invitation)")
                         ->expected(1, 2)
                         ->needs("--server")
                         ->excludes("--matchmaking")
                         ->excludes("--watch");
    cmd.add_option("--invite", options.invite, "Invite this friend to the created room (--friendly or --party)");
    cmd.add_option("--rounds", options.rounds, "Friendly battles to play in the room")
        ->needs(friendly)
        ->check(CLI::PositiveNumber);
    friendly->check([](const std::string& word) -> std::string {
        if (word == "create" || word == "join" || word == "accept")
            return {};
        if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos)
            return {};
        return "must be create, join KEY or accept, not " + word;
    });
}

int RunFriendlyClient(const ClientOptions& options, const std::filesystem::path& dataDir,
                      const std::filesystem::path& programDir, const std::string& version)
{
    const std::vector<std::string>& words = options.friendly.friendly;
    const bool join = words.front() == "join";
    if ((join ? words.size() != 2 : words.size() != 1) ||
        (!join && words.front() != "create" && words.front() != "accept")) {
        std::cerr << "torka client: --friendly takes create, join KEY or accept\n";
        return kBadInput;
    }
    if (!options.friendly.invite.empty() && words.front() != "create") {
        std::cerr << "torka client: --invite goes with --friendly create\n";
        return kBadInput;
    }
    OstrelLib::ProcessClock::SetSpeed(options.speed);
    Host::SteadyClock clock;
    HeadlessClient client(ServerLoginOptions(options), dataDir, programDir, version, &clock);
    if (const std::optional<int> exit = SignIn(client, options))
        return *exit;
    Torka::MatchUIHandler::SetScreens(std::make_shared<Torka::HeadlessMatchScreens>());
    Torka::SetHud(std::make_shared<Torka::RecordingHud>());
    auto popup = std::make_shared<HeadlessFriendlyPopup>();
    Torka::ClientFriendlyMatchRoom::SetPopup(popup);
    Torka::ClientRoom& hub = *Torka::Room();
    hub.OnLogin(*client.LoginReply());
    std::cout << "torka client: port " << hub.UdpSocket()->LocalPort() << std::endl;
    std::cout << "torka client: signed in as " << options.account << std::endl;
    FriendlyRun player(options, client, hub, popup);
    const int exit = player.Run();
    Torka::ClientFriendlyMatchRoom::SetPopup(nullptr);
    return exit;
}

}  // namespace TorkaApp
