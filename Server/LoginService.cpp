#include "Server/LoginService.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Share/UdpAddr.h"
#include "Server/DatasheetService.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace TorkaServer {

namespace {

constexpr Torka::Faction kFactions[] = {Torka::Faction::US, Torka::Faction::GE, Torka::Faction::SU,
                                        Torka::Faction::GO};

std::string Hex(const std::vector<uint8_t>& bytes)
{
    return OstrelLib::LUtil::GetBytesString(bytes);
}

Reply ErrorReply(int32_t status, int32_t code)
{
    Reply reply;
    reply.Status = status;
    reply.Headers.emplace_back(std::string(Torka::PacketConst::ErrorHeader), std::to_string(code));
    return reply;
}

// The account rules read the process's game data. In `torka serve` that is the server's own; a test
// that runs a client in the same process installs the server's for the time of the call (the client's
// main thread is waiting for this very reply).
class ServerGameData
{
public:
    explicit ServerGameData(std::shared_ptr<const Torka::TorkaGameData> data) : mPrevious(Torka::GetGameData())
    {
        Torka::SetGameData(std::const_pointer_cast<Torka::TorkaGameData>(std::move(data)));
    }
    ~ServerGameData() { Torka::SetGameData(std::move(mPrevious)); }
    ServerGameData(const ServerGameData&) = delete;
    ServerGameData& operator=(const ServerGameData&) = delete;

private:
    std::shared_ptr<Torka::TorkaGameData> mPrevious;
};

}  // namespace

LoginService::LoginService(GameServer& server, const DatasheetService& datasheets, Torka::StringTableDepot strings,
                           std::shared_ptr<const Torka::TorkaGameData> data, AccountStore& accounts,
                           LoginOptions options)
    : mServer(server), mDatasheets(datasheets), mStrings(std::move(strings)), mData(std::move(data)),
      mAccounts(accounts), mOptions(options)
{
}

std::vector<uint8_t> LoginService::RandomBytes(std::size_t count)
{
    std::vector<uint8_t> bytes(count);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = getrandom(bytes.data() + done, count - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::system_error(errno, std::generic_category(), "getrandom");
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

std::shared_ptr<struct Torka::Account> LoginService::NewAccount(int32_t timeZone)
{
    ServerGameData scope(mData);
    auto account = std::make_shared<struct Torka::Account>();
    // Ten characters: the UDP rooms carry an account id as exactly 10 ASCII bytes.
    do
        account->Id = Hex(RandomBytes(5));
    while (mAccounts.Find(account->Id) != nullptr);
    account->TimeZone = timeZone;
    account->CreateDateNum = OstrelLib::LDateTime::DateNum();
    if (mData->DefaultAccountSetData) {
        account->TotalGold = mData->DefaultAccountSetData->getGold;
        account->TotalGem = mData->DefaultAccountSetData->getGem;
    }
    for (const Torka::Faction faction : kFactions) {
        auto part = Torka::AccountFaction::Create(faction, timeZone);
        if (mData->BattleDatasheet) {
            for (const auto& [key, category] : mData->BattleDatasheet->CmdrCategoryData) {
                if (category == nullptr || category->faction != faction)
                    continue;
                const auto cmdr = part->CreateCmdrData(category->category);
                if (!cmdr->DeckData.empty() && cmdr->DeckData.front() && cmdr->DeckData.front()->Cards) {
                    int32_t overGold = 0;
                    for (const std::string& card : *cmdr->DeckData.front()->Cards)
                        part->AddInvenCard(*account, card, 1, overGold, true);
                }
                break;
            }
        }
        account->Factions[faction] = part;
    }
    account->Normalize();
    return account;
}

Reply LoginService::Login(const ServedRequest& request)
{
    const auto login = OstrelLib::LJson::FromJson<Torka::C_Login>(request.Json);
    if (request.Build < mOptions.MinBuild || login.ClientVersion < mOptions.MinBuild)
        return ErrorReply(426, 3);

    std::lock_guard lock(mLoginMutex);
    std::shared_ptr<struct Torka::Account> account;
    if (!login.AccountId.empty())
        account = mAccounts.Find(login.AccountId);
    if (!account) {
        account = NewAccount(login.TimeZone);
    } else {
        // A live session of the account on another device: the user must confirm the take-over.
        const std::vector<Session> live = mServer.SessionsOfAccount(account->Id);
        if (!live.empty() && !login.ConfirmOverride)
            return ErrorReply(409, 4);
        for (const Session& other : live)
            mServer.EndSession(other.Id);
    }
    account->LastLoginDateNum = OstrelLib::LDateTime::DateNum();
    if (!login.Lang.empty())
        account->LangCode = login.Lang;
    mAccounts.Save(*account);

    Session session;
    session.Id = OstrelLib::LUtil::ToBase64(RandomBytes(16));
    session.Key = RandomBytes(16);
    session.AccountId = account->Id;

    Torka::S_Login reply;
    reply.SessionId = session.Id;
    reply.CipherKey = OstrelLib::LUtil::ToBase64(session.Key);
    reply.Account = account;
    Torka::C_Datasheet hashes;
    hashes.DatasheetHashes = login.DatasheetHashes;
    const Torka::S_Datasheet datasheet = mDatasheets.Refresh(hashes);
    reply.ChangedDatasheet = datasheet.ChangedDatasheet;
    reply.DatasheetTag = datasheet.DatasheetTag;
    if (auto values = mStrings.GetLangValues(login.StringHash))
        reply.StringTable = std::move(*values);
    reply.ServerNow = OstrelLib::LDateTime::Now();
    reply.Token = mOptions.DevToken;
    reply.UdpAddr = Torka::UdpAddr::Compose("127.0.0.1", mServer.Port());
    mServer.OpenSession(std::move(session));

    Reply answer;
    answer.Json = OstrelLib::LJson::ToJson(reply);
    return answer;
}

std::shared_ptr<struct Torka::Account> LoginService::SessionAccount(const Session* session) const
{
    return TorkaServer::SessionAccount(mAccounts, session);
}

void LoginService::Register()
{
    mServer.SetSessionExpiry(mOptions.SessionLifetime);
    mServer.SetHandler("Login", [this](const ServedRequest& request, const Session*) { return Login(request); });
    mServer.SetHandler("Session", [this](const ServedRequest&, const Session* session) {
        SessionAccount(session);
        Torka::S_Session reply;
        reply.DatasheetTag = mDatasheets.Tag();
        Reply answer;
        answer.Json = OstrelLib::LJson::ToJson(reply);
        return answer;
    });
    mServer.SetHandler("StringTable", [this](const ServedRequest& request, const Session* session) {
        SessionAccount(session);
        const auto ask = OstrelLib::LJson::FromJson<Torka::C_StringTable>(request.Json);
        Torka::S_StringTable reply;
        if (auto values = mStrings.GetLangValues(ask.LangHash))
            reply.Values = std::move(*values);
        Reply answer;
        answer.Json = OstrelLib::LJson::ToJson(reply);
        return answer;
    });
    mServer.SetHandler("LoadAccount", [this](const ServedRequest&, const Session* session) {
        Torka::S_LoadAccount reply;
        reply.Account = SessionAccount(session);
        Reply answer;
        answer.Json = OstrelLib::LJson::ToJson(reply);
        return answer;
    });
}

}  // namespace TorkaServer
