/*
 * Adds the "screen" subcommand to the command line and runs it: one client screen is opened on a
 * stepped clock, fed actions, typed text and a touch script, and then written out. The parsed
 * options are held in one shared struct; the subcommand's callback restores the order of the given
 * steps and passes both to RunScreen. RunScreen rejects mismatched options first, then starts a
 * server in this process unless one is named, signs a client in there, prepares the account and
 * opens the screen. PlayScreen then drives the opened screen and turns what happened into an exit
 * code. Failures after the option checks travel as exceptions and become exit codes in RunScreen.
 */
#include "App/ScreenCommand.h"

#include "App/CommandLine.h"
#include "App/FrameOptions.h"
#include "App/GatewayCommands.h"
#include "App/ReplayCommand.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/AssetTypes.h"
#include "Host/DataFolder.h"
#include "Host/Mixer.h"
#include "Host/Window.h"
#include "Host/World.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/Util/ArenaInfoScreen.h"
#include "Scripts/Util/BattleScreen.h"
#include "Scripts/Util/DetailScreen.h"
#include "Scripts/Util/HeadlessClient.h"
#include "Scripts/Util/ScreenRunner.h"
#include "Scripts/Util/TouchScript.h"
#include "Server/AccountStore.h"
#include "Server/CorpsChatService.h"
#include "Server/CorpsService.h"
#include "Server/CorpsStore.h"
#include "Server/CorpsSupportService.h"
#include "Server/DatasheetService.h"
#include "Server/DevService.h"
#include "Server/FeaturedReplayService.h"
#include "Server/FriendService.h"
#include "Server/GameRelay.h"
#include "Server/GameServer.h"
#include "Server/LeagueService.h"
#include "Server/LobbyRules.h"
#include "Server/LoginService.h"
#include "Server/MailService.h"
#include "Server/MatchService.h"
#include "Server/PartyService.h"
#include "Server/RankingService.h"
#include "Server/SocialService.h"
#include "Server/TestAccounts.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace TorkaApp {

namespace {

namespace fs = std::filesystem;

// The values behind the subcommand's options. CLI11 writes into these fields while it parses, so
// one object has to stay in place until the callback has run. An empty string or an unset optional
// means the option was not given, which the pairing checks in RunScreen rely on.
struct ScreenOptions
{
    std::string name;
    bool list = false;
    std::string server;    // "host:port" of a game server; empty: one in this process
    std::string account;   // the account signed in at --server
    std::string category;  // the commander played with (empty: as the lobby would show)
    std::string home;      // the client's home (empty: a fresh folder of its own)
    std::string data;
    // These keep the order among the actions and, in the next field, among the typed texts, but
    // not how the two were mixed. The callback of AddScreenCommand merges them again from the
    // parse order.
    std::vector<std::string> actions;  // --do ACTION[=ARG]
    std::vector<std::string> types;    // --type TAG=TEXT
    std::string touches;
    // Unset is not the same as 0. In a window, unset means no time limit; without a window, a
    // screen that is not a battle then steps no frames after its actions and touch script.
    std::optional<double> seconds;
    bool dump = false;
    std::string out;
    FrameOptions show;
    bool keepGoing = false;
    // The battle screen's.
    std::string red;
    // The screen's arguments receive this as it is, unset included, while the shared generator
    // falls back to 1.
    std::optional<int32_t> seed;
    bool hashes = false;
    std::string replayOut;
    // The result screen's.
    std::string result = "win";
    // The replay screen's.
    std::string replay;
    // The detail screens'.
    std::string card;
    std::string access;
    // Optional, so that a level which was given can be told from none: DetailOptionsError refuses
    // even a level of 0 on a screen that takes no level.
    std::optional<int32_t> level;
    std::string skill;
    // The arena ladder's.
    std::string from;
    std::string to;
    // The profile's.
    std::string player;
    // The corps detail popup's.
    std::string corps;
    // The social page's sub-tab position.
    std::optional<int32_t> tab;
};

// What is wrong with the detail screens' options for this screen; empty when nothing.
std::string DetailOptionsError(const ScreenOptions& options, const std::string& screen)
{
    // The screen name is compared by its exact text, so callers pass the name from the screen
    // table and not the one typed by the user, whose case may differ.
    const bool unit = screen == "unit-detail";
    const bool upgrade = screen == "upgrade";
    const bool skins = screen == "skins";
    // The checks run from the needed option to the ones out of place, and the first that fails
    // gives the message. On these three screens a missing card is therefore reported before a
    // wrong access kind or level.
    if ((unit || upgrade || skins) && options.card.empty())
        return "screen " + screen + " needs --card ID";
    // Tests that the level was given, not what it is; the values themselves are judged further
    // down, once it is known that they belong to the screen.
    if (!unit && (!options.access.empty() || options.level))
        return "--access and --level go with screen unit-detail";
    if (!unit && !upgrade && !skins && !options.card.empty())
        return "--card goes with screens unit-detail, upgrade and skins";
    // Past the checks above, a screen other than unit-detail reaches this call with an empty
    // access kind and no level, so values are judged here just for unit-detail.
    if (const std::string error = Torka::UnitDetailOptionError(options.access, options.level); !error.empty())
        return error;
    // True when exactly one of the two holds: the screen is skill-detail, or a skill was given.
    // Skill-detail without a skill gives true != false, and since the skill is empty the message
    // asks for it. Screen lobby with a skill gives false != true, and the message says where the
    // option belongs.
    if ((screen == "skill-detail") != !options.skill.empty())
        return options.skill.empty() ? "screen skill-detail needs --skill ID"
                                     : "--skill goes with screen skill-detail";
    return {};
}

// A folder of its own under the temporary folder, removed with the object.
class TempHome
{
public:
    // The folder exists once the constructor returns. If creating it fails, the exception leaves
    // through the constructor, so there is no object and no destructor run.
    TempHome()
    {
        // The process id keeps runs going on at the same moment apart, and the random number keeps
        // apart several folders of one process and leftovers of an earlier process with the same
        // id.
        std::random_device random;
        mPath = fs::temp_directory_path() /
                ("torka-screen-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(mPath);
    }
    // A copy would hold the same path, and the first of the two to be destroyed would remove the
    // folder under the other.
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;
    ~TempHome()
    {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the process. A folder that cannot be removed is left behind silently.
        std::error_code ec;
        fs::remove_all(mPath, ec);
    }
    const fs::path& Path() const { return mPath; }

private:
    fs::path mPath;
};

// A game server in this process that signs new accounts in with the data folder's tables and texts and
// serves their lobby commands, profiles, friend lists, corps and party rooms (the rules of `torka serve`,
// accounts and corps in memory).
class LocalServer
{
public:
    // Brings the whole server up: when the constructor returns, the HTTP server and the relay are
    // both started and HostAddr can be given to a client. Tables are cooked from the data folder
    // first, because the datasheet service, the logins and the relay are all fed from that one
    // bag. An unreadable strings file throws before anything is started.
    explicit LocalServer(const fs::path& dataDir, int32_t devToken = 0)
        : mServer(Torka::ClientSettings{}.InitialKeyBytes()), mBag(Torka::DatasheetCook::Cook(dataDir)),
          mDatasheets(mBag)
    {
        mDatasheets.Register(mServer);
        const fs::path stringsFile = dataDir / "Strings" / "strings.csv";
        const std::optional<std::string> strings = Host::ReadWholeFile(stringsFile);
        if (!strings)
            throw std::runtime_error(stringsFile.string() + ": cannot be read");
        // Made here and not in the initializer list because it needs the strings file read just
        // above. It refers to the account store of this object, so accounts seeded later through
        // mAccounts are there at the login.
        mLogins = std::make_unique<TorkaServer::LoginService>(
            mServer, mDatasheets, Torka::StringTableDepot::FromCsv(*strings, stringsFile.string()),
            Torka::DatasheetCook::GameDataFromBag(mBag), mAccounts,
            TorkaServer::LoginOptions{.DevToken = devToken});
        // The callbacks capture this object and reach mLogins when they are called, so the service
        // asks for the developer mark as it stands at that moment. SeedDeveloperAccount can thus
        // set the mark after this registration.
        TorkaServer::RegisterDevService(mServer, mAccounts,
                                        [this](const std::string& id) { return mLogins->IsDeveloper(id); },
                                        {devToken, Torka::DatasheetCook::GameDataFromBag(mBag),
                                         [this] { return mLogins->NewAccount(0); }});
        // Lets the login service obtain an account's corps from the corps service without holding
        // it. The callback looks the corps up at each call, so a corps seeded after construction
        // is found.
        mLogins->SetCorpsOf([this](const Torka::Account& account) { return mCorps.BasicInfosOf(account); });
        mLogins->Register();
        // Needs the tag of the datasheets, so it follows their registration.
        mLobby = std::make_unique<TorkaServer::LobbyService>(mServer, mAccounts, mDatasheets.Tag());
        mLobby->Register();
        TorkaServer::RegisterSocialService(mServer, mAccounts, &mCorps);
        TorkaServer::RegisterMailService(mServer, mAccounts);
        TorkaServer::RegisterLeagueService(mServer, mAccounts);
        mCorps.SetChat(&mCorpsChat);
        mCorps.Register(mServer);
        mCorpsChats.Register(mServer);
        mCorpsSupport.Register(mServer);
        TorkaServer::RegisterPartyService(mServer, mAccounts, mPartyRooms);
        mMatches.Register();
        mRankings.Register(mServer);
        mFeatured =
            std::make_unique<TorkaServer::FeaturedReplayService>(Torka::DatasheetCook::GameDataFromBag(mBag));
        mFeatured->Register(mServer);
        // Asks for port 0, which lets the system choose a free one, so several runs can go on side
        // by side. The chosen number is returned and is needed again for the relay below.
        const int32_t port = mServer.Start(0);
        // Friendly rooms live in the relay, on the UDP port of the HTTP port's number; its lines go to
        // the error stream with the screen's.
        const std::shared_ptr<Torka::TorkaGameData> gameData = Torka::DatasheetCook::GameDataFromBag(mBag);
        // (A relay cannot move: it is made in place from the one that MakeRelay returns.)
        mRelay.reset(new TorkaServer::GameRelay(MakeRelay(
            mMatches, mAccounts, gameData, [](const std::string& line) { std::cerr << line << "\n"; })));
        // The party rooms, the game data and the battle callback are all set before the relay
        // starts, so the first battle it carries already finds them.
        mRelay->SetPartyRooms(mPartyRooms);
        mRelay->SetGameData(gameData);
        // Hands each ended battle to the featured replays, stamped with the current time. The
        // callback reaches mFeatured through this object, so the relay has to be stopped before
        // that member goes.
        mRelay->SetOnBattleEnded([this](const TorkaServer::RelayedBattle& battle) {
            mFeatured->Record(battle, OstrelLib::LDateTime::Now());
        });
        TorkaServer::JoinCorpsChatToRelay(mCorpsChat, mCorpsStore, *mRelay);
        TorkaServer::JoinCorpsSupportToRelay(mCorpsSupport, *mRelay);
        // Started last of the relay's steps, on the number that the HTTP server was given. The two
        // can share a number because UDP and TCP ports are counted separately.
        mRelay->Start(port);
        // Takes the relay by reference and the hash of the battle tables, so both have to exist by
        // now. The callback resolves a party room through mPartyRooms, the same rooms that the
        // party service and the relay were given.
        TorkaServer::RegisterFriendService(
            mServer, mAccounts, *mRelay, gameData->BattleDatasheet->Hash,
            [this](const Torka::Account& account, const std::string& category, const std::string& corps) {
                return TorkaServer::PartyRoomOf(mPartyRooms, account, category, corps);
            });
    }
    // Shuts down in the body because the members alone would go in the wrong order. mFeatured is
    // declared after mRelay and so is destroyed before it, while the relay's battle callback still
    // uses it; stopping the relay here comes before both.
    ~LocalServer()
    {
        // The two listeners are emptied before the relay stops, so that a chat or support change
        // during the shutdown calls nothing.
        mCorpsChat.SetListener({});
        mCorpsSupport.SetListener({});
        if (mRelay)
            mRelay->Stop();
        mServer.Stop();
    }
    // Callbacks hold the address of this object and several members refer to each other, so a copy
    // would point into the original.
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;
    std::string HostAddr() const { return mServer.HostAddr(); }

    // Stores, before the login, an account of the server's rules whose every faction has Ace open: a
    // season long past (the popup refreshes it when it opens), the faction's first four cards of the tables
    // as the rotation and the next two as additional cards (the slots' prices, which fall by the day, are
    // then not shown). Its id, to sign in as.
    std::string SeedAceAccount()
    {
        // Starts from an account as the login service itself makes it and replaces just the id.
        // The fixed id can be used because the store lives in memory and belongs to this one
        // object.
        auto account = mLogins->NewAccount(0);
        account->Id = "ACEPLAYER1";
        // Without battle tables the card list stays empty, and each faction is then stored with
        // season 1 and no Ace cards.
        const std::shared_ptr<Torka::TorkaGameData> data = Torka::DatasheetCook::GameDataFromBag(mBag);
        std::vector<std::shared_ptr<Torka::CardData>> cards;
        if (data != nullptr && data->BattleDatasheet != nullptr)
            for (const auto& [id, card] : data->BattleDatasheet->CardData)
                if (card != nullptr && card->showInDeck)
                    cards.push_back(card);
        // The cards were gathered in the order of their container, so they are put in table order
        // by index before the first ones are taken. The stable sort leaves cards of equal index in
        // the order they were gathered, which keeps the choice repeatable.
        std::stable_sort(cards.begin(), cards.end(),
                         [](const auto& a, const auto& b) { return a->_index < b->_index; });
        // Works on the account's own faction data through the map, so the changes are in the
        // account when it is saved below.
        for (auto& [faction, factionData] : account->Factions) {
            // A card belongs to a faction when its id starts with the faction's name and an
            // underscore: for a faction named US, ids beginning with US_. The underscore keeps a
            // faction from also taking cards of another whose name merely begins the same way.
            const std::string prefix =
                std::string(OstrelLib::LEnum<Torka::Faction>::NameOf(faction).value_or("")) + "_";
            std::vector<std::string> ids;
            for (const auto& card : cards)
                if (card->id.starts_with(prefix))
                    ids.push_back(card->id);
            Torka::AceInfo& ace = factionData->AceInfo;
            ace.Season = 1;
            // Bounded by the number of ids, since an iterator past the end would be invalid. With
            // 9 cards the rotation takes places 0 to 3 and the additional cards 4 and 5; with 5
            // cards it is 0 to 3 and then 4; with 3 cards all go to the rotation and none are left
            // over.
            ace.RotationCards.assign(
                ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(4, ids.size())));
            // The bound is the smaller of 6 and the number of ids, so the loop does not run at all
            // when there are four cards or fewer.
            for (std::size_t i = 4; i < std::min<std::size_t>(6, ids.size()); ++i)
                ace.AdditionalCards.push_back(ids[i]);
        }
        // The login looks at the stored account, so the changes above count only once they are
        // saved.
        mAccounts.Save(*account);
        return account->Id;
    }

    // Stores, before the login, a fresh account of the server's rules marked as a developer's. Its id.
    std::string SeedDeveloperAccount()
    {
        // As for the Ace account, a fresh account with a fixed id, which the returned value lets
        // RunScreen sign in with.
        auto account = mLogins->NewAccount(0);
        account->Id = "DEVPLAYER1";
        mAccounts.Save(*account);
        // The mark is kept by the login service under the account's id, separately from the stored
        // account. The Dev service asks for it by that same id, through the callback given in the
        // constructor.
        mLogins->MarkDeveloper(account->Id, true);
        return account->Id;
    }

    // Stores, before the login, a US corps "Alpha" (1000000001) of two members whose medals of this season
    // are 3 (the player, its leader) and 5, as `torka serve --accounts` seeds it. The player's id.
    std::string SeedCorpsAccount()
    {
        // The seeding function takes the tables by reference, so this pointer is held until it has
        // returned.
        const std::shared_ptr<Torka::TorkaGameData> data = Torka::DatasheetCook::GameDataFromBag(mBag);
        const std::string seeds =
            R"([{"Id": "CORPSPLAY1", "Name": "Leader", "Corps": {"Id": "1000000001", "Name": "Alpha",)"
            R"( "Role": "leader", "Medals": 3}},)"
            R"( {"Id": "CORPSMATE1", "Name": "Mate", "Corps": {"Id": "1000000001", "Medals": 5}}])";
        // Writes accounts and corps into the two stores that this server's services already use.
        // The second argument names the source of the text, and the id returned below has to stay
        // the same as the first entry's.
        TorkaServer::SeedAccounts(seeds, "corps-medal", *data, *mLogins, mAccounts, &mCorpsStore);
        return "CORPSPLAY1";
    }

private:
    // The order of these declarations matters: members are built from top to bottom and destroyed
    // from bottom to top. The server comes first because services refer to it; the bag comes
    // before the datasheet service that is built from it.
    TorkaServer::GameServer mServer;
    Torka::PropertyBag mBag;
    TorkaServer::DatasheetService mDatasheets;
    TorkaServer::AccountStore mAccounts;
    TorkaServer::CorpsStore mCorpsStore;
    // Built from the two stores above, so it has to stay below them. The chat, support and ranking
    // members further down are given the same stores and so see the same accounts and corps.
    TorkaServer::CorpsService mCorps{mAccounts, mCorpsStore};
    TorkaServer::CorpsChat mCorpsChat;
    TorkaServer::CorpsChatService mCorpsChats{mAccounts, mCorpsStore, mCorpsChat};
    // Takes the lock of the corps service, so the two guard the shared corps data together. For
    // that reason mCorps has to be declared above this member.
    TorkaServer::CorpsSupportService mCorpsSupport{mAccounts, mCorpsStore, mCorpsChat, mCorps.Lock()};
    // Party rooms made over "TeamPlayRoom".
    TorkaServer::RelayPartyRooms mPartyRooms{[] {
        // The rooms get their time in milliseconds from the steady clock, which does not jump when
        // the system's time is changed. Its starting point is arbitrary, so these values are good
        // for differences and not as dates.
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }};
    // Held by pointer, like the lobby, the relay and the featured replays, because they are made
    // in the constructor's body. They need values that are not ready in the initializer list, such
    // as the strings or the datasheet tag.
    std::unique_ptr<TorkaServer::LoginService> mLogins;
    std::unique_ptr<TorkaServer::LobbyService> mLobby;
    TorkaServer::MatchService mMatches{mServer};
    TorkaServer::RankingService mRankings{mAccounts, mCorpsStore, mCorps, &mMatches};
    std::unique_ptr<TorkaServer::GameRelay> mRelay;
    std::unique_ptr<TorkaServer::FeaturedReplayService> mFeatured;
};

// The developer code of the home's settings (0 without a home or a code): the server of this process
// shares it with the client.
int32_t DevTokenOfHome(const std::string& home)
{
    // Without a home the client gets a fresh folder with no saved settings, so there is no code to
    // share.
    return home.empty() ? 0 : Torka::ClientSettings::Load(home).DevToken;
}

// The replay of --replay as the client's tables read it; a std::runtime_error naming the file and what
// is wrong, a replay cut short or not playable with these tables too.
std::shared_ptr<const Torka::ReplayData> ReadPlayableReplay(const std::string& file)
{
    // The tables belong to the client in this process, so this can be called only after the client
    // has been made; RunScreen calls it after the login.
    const std::shared_ptr<Torka::TorkaGameData>& gameData = Torka::GameData();
    if (!gameData || !gameData->BattleDatasheet)
        throw std::runtime_error("--replay: the client holds no battle tables");
    // Decoding needs the tables as well as the file. The two checks that follow are separate,
    // because a file can decode and still stop too early or not fit these tables.
    std::shared_ptr<Torka::ReplayData> replay = ReadReplayFile(file, *gameData->BattleDatasheet);
    if (const std::string early = replay->EndsEarly(); !early.empty())
        throw std::runtime_error(file + ": " + early);
    // All failures are collected, but the message names just the first, to keep it to one line.
    const std::vector<std::string> failures = replay->PlayableFailures(*gameData->BattleDatasheet);
    if (!failures.empty())
        throw std::runtime_error(file + " is not playable: " + failures.front());
    return replay;
}

void PrintList()
{
    for (const Torka::ScreenInfo& info : Torka::Screens())
        std::cout << info.Name << "  " << info.Description << "\n";
    std::cout << std::flush;
}

// Carries out one run and returns its exit code. The option checks come first and return without
// starting anything; after them, errors come as exceptions and are translated at the end. Each
// step is a pair whose flag is true for an action and false for typed text.
int RunScreen(const ScreenOptions& options, const std::vector<std::pair<bool, std::string>>& steps,
              const CommandLine& line)
{
    if (options.list) {
        PrintList();
        return Exit::Ok;
    }
    // The result points to the table's entry, or is null for an unknown name. From here on the
    // code uses the entry's name, so a name typed in another case still passes the comparisons.
    const Torka::ScreenInfo* info = Torka::FindScreen(options.name);
    if (info == nullptr) {
        std::cerr << "torka screen: no screen \"" << options.name << "\" (torka screen --list names them)\n";
        return Exit::Failed;
    }
    // A needed option and a misplaced one are caught by the same test: it is true when just one of
    // the two sides holds. An empty option then tells which message applies.
    if ((info->Name == "replay") != !options.replay.empty()) {
        std::cerr << "torka screen: "
                  << (options.replay.empty() ? "screen replay needs --replay FILE"
                                             : "--replay goes with screen replay")
                  << "\n";
        return Exit::Failed;
    }
    if (const std::string error = DetailOptionsError(options, info->Name); !error.empty()) {
        std::cerr << "torka screen: " << error << "\n";
        return Exit::Failed;
    }
    // The first part catches arena-info with neither option and another screen with either one.
    // The second part catches arena-info with just one of them: with only --from, the first part
    // is true != true and passes, and the empty --to is found here.
    if ((info->Name == "arena-info") != (!options.from.empty() || !options.to.empty()) ||
        (info->Name == "arena-info" && (options.from.empty() || options.to.empty()))) {
        std::cerr << "torka screen: "
                  << (info->Name == "arena-info" ? "screen arena-info needs --from A and --to B"
                                                 : "--from and --to go with screen arena-info")
                  << "\n";
        return Exit::Failed;
    }
    if ((info->Name == "corps-detail") != !options.corps.empty()) {
        std::cerr << "torka screen: "
                  << (options.corps.empty() ? "screen corps-detail needs --corps ID"
                                            : "--corps goes with screen corps-detail")
                  << "\n";
        return Exit::Failed;
    }
    // One-sided, unlike the pairs above: the profile screen also works without a player and then
    // shows the signed-in one.
    if (info->Name != "profile" && !options.player.empty()) {
        std::cerr << "torka screen: --player goes with screen profile\n";
        return Exit::Failed;
    }
    // The position is optional on the social screen, so only a position given elsewhere or outside
    // 0 to 2 is refused. The wrong screen is named first if both are wrong.
    if (options.tab && (info->Name != "social" || *options.tab < 0 || *options.tab > 2)) {
        std::cerr << "torka screen: "
                  << (info->Name != "social" ? "--tab goes with screen social"
                                             : "--tab takes a sub-tab position 0, 1 or 2")
                  << "\n";
        return Exit::Failed;
    }
    // Both stay empty for other screens and are passed on in that form.
    std::optional<Torka::ArenaType> arenaFrom;
    std::optional<Torka::ArenaType> arenaTo;
    if (info->Name == "arena-info") {
        std::string error;
        // The second name is parsed only if the first was good. The error text therefore belongs
        // to the first one that failed, and the message can name its option by looking at
        // arenaFrom.
        arenaFrom = Torka::ParseArenaOption(options.from, error);
        if (arenaFrom)
            arenaTo = Torka::ParseArenaOption(options.to, error);
        if (!arenaFrom || !arenaTo) {
            std::cerr << "torka screen: " << (arenaFrom ? "--to " : "--from ") << error << "\n";
            return Exit::Failed;
        }
    }
    // The other half of this pairing, an account without a server, is refused by CLI11 while
    // parsing, through the needs rule in AddScreenCommand.
    if (!options.server.empty() && options.account.empty()) {
        std::cerr << "torka screen: --server needs --account, the account to sign in as\n";
        return Exit::Failed;
    }
    // From here on failures arrive as exceptions. Handlers are tried from top to bottom, so the
    // two with an exit of their own, no display and a failed expectation, have to stand before the
    // general one.
    try {
        // Bad input is named before anything starts.
        std::optional<Torka::TouchScript> script;
        if (!options.touches.empty())
            script = Torka::TouchScript::Load(options.touches);
        // The resolved data folder is shared by the server in this process, the frame assets and
        // the client, so all three read the same data.
        const fs::path dataDir = line.DataDir(options.data);
        Torka::ScreenArgs args;
        args.Red = options.red;
        args.Seed = options.seed;
        args.Hashes = options.hashes;
        args.Result = options.result;
        args.Card = options.card;
        args.Access = options.access;
        args.Level = options.level;
        args.Skill = options.skill;
        args.ArenaFrom = arenaFrom;
        args.ArenaTo = arenaTo;
        args.Player = options.player;
        args.Corps = options.corps;
        args.SocialTab = options.tab;
        // Done before the window opens because the window takes its size from the result.
        args.Frames = ToBattleFrames(options.show, dataDir / "Assets");
        // A window that cannot open ends the command before anything starts.
        const std::unique_ptr<Host::Window> window =
            OpenWindow(options.show, args.Frames.Width, args.Frames.Height);

        // Declared before the temporary folder and the client. Locals are destroyed in reverse, so
        // the client goes first, then its folder, and the server it talked to last.
        std::unique_ptr<LocalServer> local;
        if (options.server.empty())
            local = std::make_unique<LocalServer>(
                dataDir, info->Name == "dev-panel" ? DevTokenOfHome(options.home) : 0);
        // Made even when --home is given, in which case it just stays empty. Its place above the
        // client keeps the folder there as long as the client uses it.
        const TempHome temp;
        Torka::HeadlessClientOptions start;
        // The client is given an address in both cases and does not know whether the server is in
        // its own process.
        start.server = local ? local->HostAddr() : options.server;
        start.home = !options.home.empty() ? options.home : temp.Path().string();
        start.data = options.data;
        Torka::HeadlessClient client(start, dataDir, line.ProgramDir(), line.Version());
        // A fresh account has no id yet; the server makes one at the first login. The Ace screen signs in
        // as an account with Ace open, seeded on the server of this process.
        Torka::GetLocalData()->AccountId = local && info->Name == "ace" && options.account.empty()
                                               ? local->SeedAceAccount()
                                               : options.account;
        // The developer panel signs in as a developer seeded there.
        if (local && info->Name == "dev-panel" && options.account.empty())
            Torka::GetLocalData()->AccountId = local->SeedDeveloperAccount();
        // The corps medal popup signs in as a member of a corps seeded there.
        if (local && info->Name == "corps-medal" && options.account.empty())
            Torka::GetLocalData()->AccountId = local->SeedCorpsAccount();
        // The result holds an error code when the login failed and is empty when it succeeded, so
        // a true condition means failure.
        if (const std::optional<int32_t> error = client.Login(false)) {
            std::cerr << "torka screen: login failed with " << Torka::GetServerComm()->DescribeError(*error)
                      << "\n";
            return Exit::Failed;
        }
        // Compares the account actually signed in with the one asked for, so that a run never goes
        // on with another player's data. Without --account there is nothing to compare, and any
        // account the server gave is accepted.
        if (!options.account.empty() &&
            (!Torka::GetAccount() || Torka::GetAccount()->Id != options.account)) {
            std::cerr << "torka screen: the server signed in another account than " << options.account
                      << "\n";
            return Exit::Failed;
        }
        // --category, else the commander the lobby would show: the one chosen on this device, else the first.
        Torka::AccountExt::ChooseCategory(*Torka::GetAccount(), options.category);
        // A screen shows its own layer: a fresh faction's first tutorial step starts the tutorial battle,
        // which would take the lobby over. One step on, the battle phase stays idle and the lobby shows
        // the tutorial's first phase as before its battle.
        for (auto& [faction, data] : Torka::GetAccount()->Factions)
            if (data != nullptr && data->TutorialPhaseStep == 101)
                data->TutorialPhaseStep = 102;
        // Read this late, unlike the touch script, because decoding needs the client's tables. It
        // still has to come before the screen is made, since the screen gets the replay through
        // these arguments.
        if (!options.replay.empty())
            args.Replay = ReadPlayableReplay(options.replay);

        // Refers to the client's world, so the client has to outlive the runner; the order of the
        // declarations sees to that.
        Torka::ScreenRunner runner(client.World(), args.Frames.Width, args.Frames.Height);
        // On standard error: standard output is the screen's own (a battle's trace).
        runner.SetSay([](const std::string& said) { std::cerr << "torka screen: " << said << "\n"; });
        std::unique_ptr<Torka::IScreen> screen = info->Make(args);
        // A battle writes its frames itself; every other screen is drawn by the runner.
        if (dynamic_cast<Torka::SimulatorScreen*>(screen.get()) == nullptr && !args.Frames.Dir.empty())
            runner.WriteFrames(args.Frames.Dir, args.Frames.Every);
        // The lobby draws from the shared generator too (the shop's request delays, ...): seeded, so that
        // a screen's run repeats, touch scripts included.
        const auto seed = static_cast<uint64_t>(static_cast<int64_t>(options.seed.value_or(1)));
        // Placed right before the opening, so that what was drawn during the start and the login
        // does not shift the sequence. A negative seed is widened with its sign: -1 becomes
        // 18446744073709551615, and it gives the same sequence on each run.
        OstrelLib::LRandom::Seed(seed, seed);
        // Ownership passes to the runner here. The local pointer is empty afterwards, so the test
        // for a battle screen has to come before this line.
        runner.Open(info->Name, std::move(screen));
        ScreenPlay play;
        play.steps = steps;
        // Null when no touch script was given. Otherwise it points into the local above, which
        // lives until PlayScreen has returned.
        play.script = script ? &*script : nullptr;
        play.seconds = options.seconds;
        play.dump = options.dump;
        play.out = options.out;
        play.shown = options.show.Shown();
        play.soundLog = options.show.soundLog;
        play.keepGoing = options.keepGoing;
        play.replayOut = options.replayOut;
        play.command = "screen";
        // Gets a plain pointer, null without --window, while the window stays owned here until the
        // run is over.
        return PlayScreen(runner, play, window.get());
    } catch (const Host::NoDisplay& e) {
        return ReportNoDisplay(e);
    } catch (const Torka::ScreenExpectFailed& e) {
        // An expectation that failed has an exit code of its own, so a calling script can tell a
        // wrong result from a run that could not be done.
        std::cerr << "torka screen: " << e.what() << "\n";
        return Exit::Differs;
    } catch (const std::exception& e) {
        std::cerr << "torka screen: " << e.what() << "\n";
        return Exit::Failed;
    }
}

}  // namespace

// Plays the steps, then the script, then lets time run, and only afterwards writes files and
// prints. That order matters: the picture has to be drawn before a battle is finished, and the
// printed outcome comes from finishing it. Problems with files are thrown, while failed ticks and
// assets are counted into the returned exit code.
int PlayScreen(Torka::ScreenRunner& runner, const ScreenPlay& play, Host::Window* window)
{
    const int32_t width = runner.Width();
    const int32_t height = runner.Height();
    // The steps run before the touch script, in the order they were given. An action or a tag the
    // screen does not know ends the run here, before anything is written.
    for (const auto& [isAction, given] : play.steps) {
        if (isAction)
            runner.Do(given);
        else
            runner.Type(given);
    }
    if (play.script != nullptr)
        play.script->Play(runner);
    // Null for a screen that is not a battle of the simulator. The rest of the function asks this
    // pointer which of the two ways applies.
    auto* battle = dynamic_cast<Torka::SimulatorScreen*>(runner.Screen());
    if (window) {
        // At real speed, until the battle ends, --seconds have run or the window is closed; closing it
        // stops the battle as the end of --seconds does.
        std::optional<Host::RenderTarget> drawn;
        // Gives the window the picture to show. A battle already draws its own frames, so its
        // latest one is reused; another screen is drawn at this moment. The picture is kept
        // outside the lambda because a reference to it is returned and has to stay valid after the
        // call.
        const auto draw = [&]() -> const Host::Texture& {
            if (battle != nullptr)
                return battle->Frames()->Latest().ColorBuffer();
            // Replaces the previous picture, so one render target is held at a time and a
            // reference from an earlier call is no longer valid.
            drawn = runner.Screen()->Draw(width, height);
            // A screen that draws nothing leaves this empty. A target of the same size takes its
            // place, so the window still gets a texture.
            if (!drawn)
                drawn.emplace(width, height);
            return drawn->ColorBuffer();
        };
        // The limit is compared with the runner's own clock and not with the time since this loop
        // began. At 30 frames a second, --seconds 2 ends about 60 frames after the clock's start,
        // and time that already passed on that clock is included.
        while (!window->Closed() && !runner.Screen()->Ended() &&
               (!play.seconds || runner.Time() < *play.seconds)) {
            runner.Frame();
            // The screen is stepped first and shown afterwards, so the window presents the state
            // the frame has just reached.
            window->AfterFrame(Torka::ScreenRunner::FramesPerSecond, draw);
        }
    } else if (battle != nullptr) {
        // Without a window, a battle runs on to its result even when no limit was given; a limit
        // only cuts it short.
        runner.RunToEnd(play.seconds);
    } else if (play.seconds) {
        runner.RunUntil(*play.seconds);
    }

    // The last frame is the screen as the run left it: a battle before its end clears the scene.
    if (!play.out.empty()) {
        // Drawn anew and not taken from the window or the frame files, so --out works without
        // either of them.
        const std::optional<Host::RenderTarget> frame = runner.Screen()->Draw(width, height);
        // Asking for a picture of a screen that has none is an error and not an empty file, so
        // that a script does not take it for a result.
        if (!frame)
            throw Torka::ScreenError("--out: the screen " + runner.ScreenName() + " draws nothing");
        Host::WritePng(play.out, frame->ColorBuffer());
    }
    // Filled just for a battle. The tests further down use it to skip the replay, the failures and
    // the text for other screens.
    std::optional<Torka::SimulatorRun::Outcome> outcome;
    if (battle != nullptr)
        outcome = battle->Finish();
    // The option has no effect on a screen without an outcome. The replay is encoded against the
    // same battle tables that the client holds.
    if (outcome && !play.replayOut.empty())
        WriteBytesFile(Torka::SimulatorRun::ReplayBytes(*outcome, *Torka::GameData()->BattleDatasheet),
                       play.replayOut);
    // Only a screen that is not a battle has its log written here, from the mixer of the runner's
    // world. This comes after the run, so the log holds the cues up to the last frame.
    if (battle == nullptr && !play.soundLog.empty()) {
        std::ofstream log(play.soundLog, std::ios::binary | std::ios::trunc);
        log << runner.World().GetMixer().FormatLog();
        // One test covers opening, writing and flushing. A stream that failed to open ignores the
        // write and is still in its failed state after the flush.
        if (!log.flush())
            throw Torka::ScreenError("--sound-log " + play.soundLog + ": the sound log cannot be written");
    }
    // Every asset that failed, when a picture or sound log was written.
    const bool shown = play.shown || !play.out.empty();
    // When neither a picture nor a log was asked for, asset failures are not looked up and count
    // as 0, so they cannot change the exit code of such a run.
    const std::size_t assetFailures = shown ? ReportAssetFailures(play.command) : 0;
    if (outcome) {
        // Failures go to the error stream and the battle's text to standard output, so the output
        // can be compared between runs without them.
        for (const std::string& failure : outcome->Failures)
            std::cerr << failure << "\n";
        std::cout << outcome->Text;
    }
    // Printed after the battle's text, so the JSON is the last thing on standard output.
    if (play.dump)
        std::cout << runner.DumpText() << "\n";
    std::cout << std::flush;
    // A missing outcome counts as no tick failure, so another screen can fail here just through
    // its assets. The --keep-going flag goes along because it turns such failures into 0.
    return Exit::RunOutcome(play.keepGoing, outcome && !outcome->Failures.empty(), assetFailures);
}

// Only declares the options and the callback; nothing runs until the app parses its arguments. The
// command line object is captured by reference, so it has to live until then.
void AddScreenCommand(CLI::App& app, CommandLine& line)
{
    // Shared because CLI11 keeps the addresses of these fields and fills them after this function
    // has returned. The copy held by the callback keeps the object alive for that time.
    auto options = std::make_shared<ScreenOptions>();
    CLI::App* cmd = app.add_subcommand(
        "screen",
        "Open one screen of the client headless, on a hand-stepped clock of 30 frames a second.\n"
        "The client signs in at --server H:P as --account ID, else as a fresh account at a game server\n"
        "in this process. NAME is compared ignoring case; --list names the screens.\n"
        "Then --do ACTION[=ARG] (the screen's action, or a click on the button bound to it) and\n"
        "--type TAG=TEXT run in the order given, --touches FILE plays a touch script (see\n"
        "Data/Touches/README.md) and the screen runs for --seconds S.\n"
        "--dump prints the layer stack and the screen's values as JSON (keys sorted); --out FILE\n"
        "writes the last frame as PNG (--size, default 640x360); --frames DIR writes frames as\n"
        "torka battle does (every --every N-th frame of the screen as drawn, numbered from the opening)\n"
        "and --sound-log FILE the screen's sound cues in torka battle's line form. With --out, --frames\n"
        "or --sound-log, every asset that is missing, malformed or refused is named once on standard\n"
        "error. Standard error tells the layers opened and closed with their depths, the requests and\n"
        "each line the lobby shell records (the stand-ins' calls, the crate show's count-ups: \"count\n"
        "Gold 1000 -> 1150\"), as they happen.\n"
        "Screen battle: a training battle against the AI deck --red NAME (default as torka battle --ai),\n"
        "--seed N seeding it, with the commander --category CAT (else the lobby's), run to its result\n"
        "(at most --seconds); it prints torka battle's lines\n"
        "(--hashes), a line per command, refused use and result of the HUD (\"t=S tick=N ...\"), and\n"
        "writes its replay with --replay-out FILE; touch scripts reach its hand (hand:N) and field\n"
        "(field:X,Y).\n"
        "Screen replay: the replay --replay FILE (a blob or its Base64 text, as torka replay reads it)\n"
        "in the simulator's replay mode on the replay HUD, run to its result (at most --seconds); it\n"
        "prints torka replay --simulator's lines (--hashes). --do OnSpeedButton (x1, x2, x4, x1/2),\n"
        "OnPauseButton and OnStopButton press the replay HUD's buttons.\n"
        "Screen unit-detail: the unit detail of the card --card ID over the Deck tab, opened as the\n"
        "access kind --access KIND opens it (default DeckContext) at --level N (default the account's\n"
        "level of the card); --dump adds the layer's values (\"Detail\") and its stat rows (\"Stats\").\n"
        "Screen upgrade: the unit detail of --card ID with its upgrade confirmed: the upgrade show runs;\n"
        "--dump adds the show's values (\"Detail\") and its level-up rows (\"Stats\").\n"
        "Screen skill-detail: the detail of the commander skill --skill ID over the Deck tab.\n"
        "Screen skins: the skin popup of the card --card ID over its unit detail (access DeckSkin), as\n"
        "the Deck tab's skin button opens them; --dump adds the popup's values (\"Detail\") and its\n"
        "looks (\"Skins\").\n"
        "Screen command-info: the Deck tab's command info popup.\n"
        "Screen arena-info: the arena ladder as the lobby shows it after the player's arena went from\n"
        "--from A to --to B (ArenaType names or numbers): it scrolls from A to B, with a glow on a rise;\n"
        "--dump adds the ladder's state (\"ArenaInfo\").\n"
        "Screen crate-result: the crate result screen over the lobby for a fixed crate (gold, gems, a\n"
        "corps medal, four cards and a new skin); --do Close ends it; --dump adds its values\n"
        "(\"RewardBoxResult\").\n"
        "Screen cmdr-skills: the Deck tab with its commander-skill panel open; --do skill=ID taps a\n"
        "skill, touch scripts reach the skills as skill:ID; --dump adds the panel's values "
        "(\"CmdrSkills\").\n"
        "Screen instant-deck: the quick deck chooser over the lobby as a challenge's entry opens it (the\n"
        "lobby's commander and preset, fixed level); its buttons are --do \"SelectPreset:N\", Apply,\n"
        "ShowAdsButton and Close; --dump adds the popup's values (\"InstantDeck\") and the category and\n"
        "preset its apply action was given (\"Applied\").\n"
        "Screen challenge: the lobby on its challenge tab; --dump adds the tab's keys (\"ChallengeTab\"),\n"
        "the challenge of its progress panel (\"ActiveMode\") and its entry panel's (\"ChallengeEnter\").\n"
        "Screen challenge-troop: the troop popup over the challenge tab on the faction's current challenge:\n"
        "the troop of its next step; --do Apply closes it and enters the challenge through the entry\n"
        "panel; --dump adds the popup's values (\"ChallengeTroop\") and the entries Apply started\n"
        "(\"Entered\").\n"
        "Screen shop: the lobby on its shop tab; --do BoxSelect=KEY, GoldSelect=ID and CardSelect=N press\n"
        "its places, ScrollTo=TYPE scrolls it (Gold, Gem); --dump adds the tab's keys (\"ShopTab\"), the\n"
        "card shop's slots (\"CardSlots\", \"RefreshTime\"), its scroll (\"ShopScroll\") and an open\n"
        "crate or gold popup's keys. Screen lobby takes --do GoToShop=TYPE, the lobby's shop action.\n"
        "Screen daily-quest: the daily quest pop-up over the battle tab, opened by its button; --dump adds\n"
        "the pop-up's keys (\"DailyQuestPopup\") and each group's quests in their sorted places\n"
        "(\"NormalQuests\", \"CommanderPassQuests\"); a press on a completed quest sends\n"
        "\"TakeDailyQuestReward\" and tells the reward shown (\"crate KEY queued\", \"flight Gold N ...\").\n"
        "Screen dev-panel: the developer panel's grid over the lobby, its toggle button shown only when the\n"
        "login's Token is the DevToken setting; --do LABEL presses the grid item or popup entry of that\n"
        "label (a grid item also by its member's name, AddResources); each \"Dev\" request is told with\n"
        "its answer (\"Dev {request} -> {Result, TotalGold}\" or \"-> error CODE\"); --dump adds\n"
        "\"DevButton\" and the labels shown (\"DevLabels\"). The server serves \"Dev\" only for developer\n"
        "accounts. Without --server the account is a developer of the server in this process.\n"
        "Screen mail-box: the mail box over the battle tab, opened by its mail button; --do AllTakeReward\n"
        "takes every mail's reward; --dump adds the box's keys with its rows (\"MailBox\", \"Rows\") and\n"
        "the account's gold (\"Gold\").\n"
        "Screen attendance: the attendance popup over the battle tab, opened as its button opens it\n"
        "(\"AttendanceCheck\" first); touch scripts reach its cells as tag:AttendanceItem_N (days 1-7),\n"
        "tag:AttendanceBingoItem_N (slots 1-25) and tag:AttendanceLineItem_N (1-4); --dump adds the\n"
        "popup's keys and its cells' (\"Attendance\") and an open information popup's (\"InfoPopup\").\n"
        "Screen box-reward-event: the box reward event pop-up over the battle tab, opened by its button;\n"
        "touch scripts reach its steps as tag:RewardSlot_N (1-based); --dump adds the pop-up's keys, its\n"
        "gauge points and slots (\"BoxRewardEvent\") and an open information popup's (\"InfoPopup\"); a\n"
        "press on a claimable step sends \"ClaimBoxReward\" and tells the reward shown.\n"
        "Screen achievement: the achievement screen over the battle tab, opened by its button; --dump adds\n"
        "its keys (\"Achievement\") and each item's by achievement id (\"Achievements\": step, progress,\n"
        "gauge, reward); touch scripts press an item's take button as achievement:ID, which sends\n"
        "\"Achieve\" and tells the coins shown (\"flight Gold N ...\").\n"
        "Screen winter-event: the winter token event pop-up over the battle tab, opened by its button;\n"
        "--dump adds the pop-up's keys (\"WinterEvent\") with its steps (\"Tree\") and shop items\n"
        "(\"Shop\") and an open item pop-up's (\"ItemPopup\"); a press on a step's claim sends\n"
        "\"ClaimWinterTokenCollectReward\" and tells the reward shown (\"crate KEY queued\", \"flight "
        "...\").\n"
        "Screen profile: a player's profile over the lobby, on the lobby's faction: the player --player\n"
        "ID's record from the server (with the friend request button unless already a friend), else the\n"
        "own one; --do ClickFaction=NAME and SelectCategory=ID switch what it shows; --dump adds its\n"
        "values (\"Profile\").\n"
        "Screen battle-history: the battle history over the battle tab, opened by its button, with the\n"
        "replays of the lobby's faction from the server; --dump adds its values (\"BattleHistory\") with "
        "its\n"
        "rows (\"Rows\": \"Result\", \"PlayerScore\", \"EnemyScore\", \"ChangeScore\", the players).\n"
        "Screen featured-replay: the featured replays over the battle tab, opened by its button, with the\n"
        "server's list; --dump adds its values (\"FeaturedReplay\") with the top replay's (\"TopReplay\")\n"
        "and the grid rows' (\"Rows\"), each with its \"WinnerAccountId\".\n"
        "Screen ranking: the rankings over the battle tab, opened by its button, on the player tab of all\n"
        "factions from the server (\"Ranking2\"); --do SelectTab=N and RankingVisible press its tab and\n"
        "filter buttons; --dump adds its values (\"Ranking\") with the tabs' (\"PlayerTab\", \"CorpsTab\",\n"
        "each with its \"Rows\") and an open previous-season popup's (\"ExSeason\").\n"
        "Screen social: the lobby on its social tab, on the sub-tab last selected (--tab N: at position N,\n"
        "0 friends, 1 corps search or the corps' home, 2 corps creation or search); screen friends: on its\n"
        "friends tab, whose rows come from the server; --do SelectTab=N presses a sub-tab button; --dump\n"
        "adds the page's keys (\"Social\"), the friends tab's (\"FriendTab\"), its rows in their order\n"
        "(\"Friends\"), the recommended players shown (\"Recommendations\"), the battle invitation\n"
        "slots (\"InviteSlots\"), the corps search tab's keys (\"CorpsSearchTab\", its rows\n"
        "\"CorpsSearchRows\") and the corps creation tab's (\"CorpsGenerateTab\").\n"
        "Screen corps-detail: the corps detail popup of the corps --corps ID over the lobby, its document\n"
        "from the server (\"RequestCorpsData\"); --do JoinCorps, QuitCorps and ModifyCorps press its\n"
        "buttons, --do ShowMemberProfile=ID and WatchBattle=ID a member row's; --dump adds its values\n"
        "(\"CorpsDetail\"), its member rows in their order (\"Members\") and an open profile's "
        "(\"Profile\").\n"
        "Screen team-play: the 2v2 launch popup over the battle tab; --type EnterCodeLabel=CODE and\n"
        "--do JoinRoom join a room, --do CreateRoom makes one, --do QuickMatch enters 2v2 match-making;\n"
        "screen team-play-room: a room the popup's create button made on the server. --dump adds the\n"
        "popup's keys (\"TeamPlayLaunch\") and the room's (\"TeamPlayRoom\", with \"Player1\", \"Player2\",\n"
        "\"Joined\" and \"Members\").\n"
        "Screen team-play-intro: the versus intro of a 2v2 battle of four battle-AI decks over the lobby;\n"
        "--do Skip skips its clip; --dump adds its keys (\"TeamPlayIntro\", with the player blocks and\n"
        "\"ClipPosition\").\n"
        "Screen exhibition: the friendly battle pop-up over the battle tab, opened by its button; --do\n"
        "CreateFriendlyBattle enters a new room, --type FrendlyBattleEnterKey=KEY --do JoinFriendlyBattle\n"
        "joins one; screen friendly-room: a new room entered at once; --dump adds the pop-up's keys\n"
        "(\"Exhibition\") and the room screen's (\"FriendlyRoom\").\n"
        "Screen match-result: the result of a ranked 1v1 battle, --result win|draw|loss (default win),\n"
        "over the lobby; --do skip ends its clip, --do close returns to the lobby.\n"
        "Screen settings: the settings screen over the lobby; --do SelectBGM (or a tap on its music\n"
        "switch) turns the music off or on and saves it at once; --dump adds its values (\"Settings\").\n"
        "Screen crate-probability: the crate-probability pop-up over the lobby; --do OnClickLink opens\n"
        "the crate-information page, https://HOST/crates-info/LANG.html, only when the home's settings\n"
        "name the web site's host (WebSiteHost), else it logs the press; --do Close closes it; --dump\n"
        "adds its values (\"CratesProbabilityInfo\") and the addresses opened (\"OpenedUrls\").\n"
        "--window shows the screen in a window at real speed (--scale K times the frame size): the left\n"
        "button is a finger (drag a card from the hand onto the field), Escape and the right button the\n"
        "back key; the close button or Ctrl+Q stops the battle where it stands.\n"
        "Exit: 0 done, 1 an unknown screen, action or tag, a bad touch script or target, a failed\n"
        "login, a file that cannot be read or written, a replay that is none, is cut short or is not\n"
        "playable, or no display for --window, 2 an expect of the touch "
        "script failed,\n"
        "3 a tick failed or an asset failed (0 with --keep-going), 100 and above a bad command line\n"
        "(CLI11's codes).");
    cmd->add_option("name", options->name, "The screen to open");
    cmd->add_flag("--list", options->list, "Name the screens and exit");
    AddServerOption(*cmd, options->server);
    // CLI11 itself refuses an account without a server, so that case ends with one of its exit
    // codes and RunScreen does not see it.
    cmd->add_option("--account", options->account, "The account to sign in as at --server")
        ->needs("--server");
    cmd->add_option("--category", options->category, "The commander category played with");
    AddHomeOption(*cmd, options->home);
    AddDataOption(*cmd, options->data);
    // An option bound to a vector would otherwise take the words after it as well. With one value
    // for each use, in "--do Close lobby" the word lobby is still read as the screen's name.
    CLI::Option* doOption = cmd->add_option("--do", options->actions, "Run the screen's action ACTION[=ARG]")
                                ->allow_extra_args(false);
    CLI::Option* typeOption = cmd->add_option("--type", options->types, "Type TEXT into the text tagged TAG")
                                  ->allow_extra_args(false);
    cmd->add_option("--touches", options->touches, "Play the touch script FILE");
    // The range is checked while parsing, so a negative limit does not reach the loops of
    // PlayScreen.
    cmd->add_option("--seconds", options->seconds, "Run the screen for S seconds of screen time")
        ->check(Between(0, 1e6));
    cmd->add_flag("--dump", options->dump, "Print the layer stack and the screen's values as JSON");
    cmd->add_option("--out", options->out, "Write the last frame as PNG to FILE");
    AddFrameOptions(*cmd, options->show, false, "the signed-in player");
    cmd->add_flag("--keep-going", options->keepGoing, "Exit with 0 even when a tick or an asset failed");
    cmd->add_option("--red", options->red, "battle: the AI deck played against");
    cmd->add_option("--seed", options->seed, "The seed of the shared generator (default 1)");
    cmd->add_flag("--hashes", options->hashes, "battle: print the state hash of every 10th tick");
    cmd->add_option("--replay-out", options->replayOut, "battle: write the battle's replay to FILE");
    cmd->add_option("--replay", options->replay,
                    "replay: the replay FILE played (a blob or its Base64 text)");
    cmd->add_option("--card", options->card,
                    "unit-detail, upgrade, skins: the card shown (an id, \"_Ace\" for its Ace tab)");
    cmd->add_option("--access", options->access, "unit-detail: the access kind it is opened as");
    cmd->add_option("--level", options->level, "unit-detail: the card level shown (1 to 15)");
    cmd->add_option("--skill", options->skill, "skill-detail: the commander skill shown");
    cmd->add_option("--from", options->from, "arena-info: the previous arena (an ArenaType name or number)");
    cmd->add_option("--to", options->to, "arena-info: the new arena (an ArenaType name or number)");
    cmd->add_option("--player", options->player, "profile: the account id of the player shown");
    cmd->add_option("--corps", options->corps, "corps-detail: the id of the corps shown");
    // Neither the range nor the screen is checked here; RunScreen does both, since it knows which
    // screen is meant.
    cmd->add_option("--tab", options->tab, "social: the sub-tab position opened (0, 1 or 2)");
    // A word outside this list is a parse error with CLI11's exit code. Without the option, the
    // default of the struct applies.
    cmd->add_option("--result", options->result, "match-result: the battle's outcome, win, draw or loss")
        ->check(CLI::IsMember({"win", "draw", "loss"}));
    cmd->callback([options, cmd, doOption, typeOption, &line] {
        // --do and --type run in the order of the command line.
        std::vector<std::pair<bool, std::string>> steps;
        std::size_t nextDo = 0;
        std::size_t nextType = 0;
        // Walks the options as they were given and takes the next value of the matching list. For
        // "--do A --type T=x --do B" the lists are A, B and T=x, the order is do, type, do, and
        // the steps become A, T=x, B. Options of other kinds are passed over.
        for (const CLI::Option* option : cmd->parse_order()) {
            // The index is compared with the list's size before it is used, so an entry in the
            // order without a stored value adds no step and reads nothing past the end.
            if (option == doOption && nextDo < options->actions.size())
                steps.emplace_back(true, options->actions[nextDo++]);
            else if (option == typeOption && nextType < options->types.size())
                steps.emplace_back(false, options->types[nextType++]);
        }
        // The name is not marked as required for CLI11 because --list works without one, so its
        // absence has to be caught here.
        if (options->name.empty() && !options->list) {
            std::cerr << "torka screen: give a screen's NAME (torka screen --list names them)\n";
            line.SetExit(Exit::Failed);
            return;
        }
        // A callback of CLI11 returns nothing, so the exit code is left in the command line object
        // for the caller to pick up.
        line.SetExit(RunScreen(*options, steps, line));
    });
}

}  // namespace TorkaApp
