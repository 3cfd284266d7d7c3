/*
 * Signs devices in and answers the follow-up requests of their sessions. Register hands the server
 * one handler per request name; Login resolves an account or has NewAccount build one, saves it,
 * fills the reply and opens the session as its last step. The handlers for signed-in callers start
 * from SessionAccount, which turns the caller's session into its account. Login, the developer
 * marks and the ban tags share one mutex, so a mark or tag never changes in the middle of a login.
 */
#include "Server/LoginService.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LRandomBytes.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Share/AccountCards.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/Share/UdpAddr.h"
#include "Server/DatasheetService.h"

namespace TorkaServer {

namespace {

constexpr Torka::Faction kFactions[] = {Torka::Faction::US, Torka::Faction::GE, Torka::Faction::SU,
                                        Torka::Faction::GO};

// Two digits per byte, so the 5 random bytes of a new account id become 10 characters.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    return OstrelLib::LUtil::GetBytesString(bytes);
}

// The account rules read the process's game data. In `torka serve` that is the server's own; a test
// that runs a client in the same process installs the server's for the time of the call (the client's
// main thread is waiting for this very reply).
class ServerGameData
{
public:
    // The previous data is captured in the initializer list, before the body replaces it. The
    // const is cast away only because SetGameData takes a pointer to non-const data.
    explicit ServerGameData(std::shared_ptr<const Torka::TorkaGameData> data)
        : mPrevious(Torka::GetGameData())
    {
        Torka::SetGameData(std::const_pointer_cast<Torka::TorkaGameData>(std::move(data)));
    }
    // Running in the destructor puts the previous data back when account creation throws, too.
    ~ServerGameData() { Torka::SetGameData(std::move(mPrevious)); }
    // A copy would restore the previous data a second time, possibly over data installed since.
    ServerGameData(const ServerGameData&) = delete;
    ServerGameData& operator=(const ServerGameData&) = delete;

private:
    std::shared_ptr<Torka::TorkaGameData> mPrevious;
};

}  // namespace

// The server, the datasheet service and the account store are kept as references and must outlive
// this object; the string tables and options are its own. No request is served until Register
// runs.
LoginService::LoginService(GameServer& server, const DatasheetService& datasheets,
                           Torka::StringTableDepot strings, std::shared_ptr<const Torka::TorkaGameData> data,
                           AccountStore& accounts, LoginOptions options)
    : mServer(server), mDatasheets(datasheets), mStrings(std::move(strings)), mData(std::move(data)),
      mAccounts(accounts), mOptions(options)
{
}

// Only builds the account in memory: Login stores it. The id is checked against the store but not
// reserved there, so Login keeps its mutex from this call through the save.
std::shared_ptr<struct Torka::Account> LoginService::NewAccount(int32_t timeZone)
{
    // Must come before the first account call and last to the end of the function, so that
    // Normalize still sees the server's data.
    ServerGameData scope(mData);
    auto account = std::make_shared<struct Torka::Account>();
    // Ten characters: the UDP rooms carry an account id as exactly 10 ASCII bytes.
    do
        account->Id = Hex(OstrelLib::RandomBytes(5));
    while (mAccounts.Find(account->Id) != nullptr);
    account->TimeZone = timeZone;
    account->CreateDateNum = OstrelLib::LDateTime::DateNum();
    if (mData->DefaultAccountSetData) {
        account->TotalGold = mData->DefaultAccountSetData->getGold;
        account->TotalGem = mData->DefaultAccountSetData->getGem;
    }
    for (const Torka::Faction faction : kFactions) {
        auto part = Torka::AccountFaction::Create(faction, timeZone);
        if (mOptions.SkipTutorial)
            part->TutorialPhaseStep = 0;
        if (mData->BattleDatasheet) {
            // Takes the first category in the map's order that belongs to this faction; the break
            // below keeps later matches from adding more commanders.
            for (const auto& [key, category] : mData->BattleDatasheet->CmdrCategoryData) {
                if (category == nullptr || category->faction != faction)
                    continue;
                const auto cmdr = part->CreateCmdrData(category->category);
                if (!cmdr->DeckData.empty() && cmdr->DeckData.front() && cmdr->DeckData.front()->Cards) {
                    int32_t overGold = 0;
                    // One call per list entry: a deck listing A, A, B adds A twice and B once.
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

Reply LoginService::Login(const Torka::C_Login& login, const ServedRequest& request)
{
    // Both the request's build and the one in the login body must reach the minimum. With MinBuild
    // 100, a request build of 120 and a ClientVersion of 99 still give 426.
    if (request.Build < mOptions.MinBuild || login.ClientVersion < mOptions.MinBuild)
        return ErrorCodeReply(426, static_cast<int32_t>(Torka::E_Login::NotSupportedVersion));

    // Held until the reply is built, so two logins for one account cannot both find it without a
    // live session. std::mutex is not recursive: code reached from here, the mCorpsOf callback
    // included, must not call IsDeveloper, MarkDeveloper or SetBanTag.
    std::lock_guard lock(mLoginMutex);
    // An account whose file could not be read signs in nowhere, so that nothing overwrites the file
    // (E_Login AccountNotFound).
    if (!login.AccountId.empty() && mAccounts.Damaged(login.AccountId))
        throw RequestError(500, "account " + login.AccountId + ": its stored file is damaged",
                           static_cast<int32_t>(Torka::E_Login::AccountNotFound));
    std::shared_ptr<struct Torka::Account> account;
    if (!login.AccountId.empty())
        account = mAccounts.Find(login.AccountId);
    // A device without a stored account of its own signs in to the account its platform id is linked to
    // ("DeviceLink").
    if (!account && Torka::PlatformId::IsValid(login.PlatformId))
        if (const std::string owner = mAccounts.PlatformOwner(login.PlatformId); !owner.empty())
            account = mAccounts.Find(owner);
    // A deleted account signs in no more: the device gets a fresh account.
    if (account && account->GetAccountFlag(Torka::AccountFlag::DeleteAccount))
        account = nullptr;
    // A banned account is refused with its tag as the plain reply text, which the client shows.
    if (account) {
        // Looked up by the id of the account found, not the id sent, so a ban also holds when the
        // account was reached through its platform id.
        if (const auto ban = mBanTags.find(account->Id); ban != mBanTags.end())
            throw RequestError(403, ban->second, static_cast<int32_t>(Torka::E_Login::Banned));
    }
    if (!account) {
        account = NewAccount(login.TimeZone);
    } else {
        // A live session of the account on another device: the user must confirm the take-over.
        const std::vector<Session> live = mServer.SessionsOfAccount(account->Id);
        // Returns before anything is changed or saved. With one live session, a login without
        // ConfirmOverride gets 409 and that session stays; the same login with it ends the session
        // and goes on.
        if (!live.empty() && !login.ConfirmOverride)
            return ErrorCodeReply(409, static_cast<int32_t>(Torka::E_Login::AccountOverriding));
        for (const Session& other : live)
            mServer.EndSession(other.Id);
    }
    account->LastLoginDateNum = OstrelLib::LDateTime::DateNum();
    // The cross-promotion record the battle tab's banner reads.
    Torka::CodePromotionInfo::OnLogin(*account);
    if (!login.Lang.empty())
        account->LangCode = login.Lang;
    // The first save of a new account, made before the session opens so that the session refers to
    // a stored account.
    mAccounts.Save(*account);

    Session session;
    session.Id = OstrelLib::LUtil::ToBase64(OstrelLib::RandomBytes(16));
    session.Key = OstrelLib::RandomBytes(16);
    session.AccountId = account->Id;

    Torka::S_Login reply;
    reply.SessionId = session.Id;
    // The session keeps the raw key bytes; the reply carries the same key as Base64 text.
    reply.CipherKey = OstrelLib::LUtil::ToBase64(session.Key);
    reply.Account = account;
    Torka::C_Datasheet hashes;
    hashes.DatasheetHashes = login.DatasheetHashes;
    const Torka::S_Datasheet datasheet = mDatasheets.Refresh(hashes);
    reply.ChangedDatasheet = datasheet.ChangedDatasheet;
    reply.DatasheetTag = datasheet.DatasheetTag;
    // When the depot returns no values for the client's hash, StringTable stays as constructed.
    if (auto values = mStrings.GetLangValues(login.StringHash))
        reply.StringTable = std::move(*values);
    reply.ServerNow = OstrelLib::LDateTime::Now();
    // The developer code goes only to accounts marked as developers.
    if (mDevelopers.contains(account->Id))
        reply.Token = mOptions.DevToken;
    reply.UdpAddr = Torka::UdpAddr::Compose("127.0.0.1", mServer.Port());
    // Calling an empty std::function throws, so the field is filled only after SetCorpsOf has
    // supplied a callback.
    if (mCorpsOf)
        reply.CorpsBasicInfo = mCorpsOf(*account);
    // Opened last, so a failure while filling the reply leaves no new session behind. The move
    // empties the local session, which is why its id and key were copied into the reply earlier.
    mServer.OpenSession(std::move(session));
    return RecordReply(std::move(reply));
}

std::shared_ptr<struct Torka::Account> LoginService::SessionAccount(const Caller& caller) const
{
    // The namespace qualifier is needed: inside the class the plain name finds this member, not
    // the free function.
    return TorkaServer::SessionAccount(mAccounts, caller.Session);
}

// Takes effect at the account's next login, since the token travels only in that reply. Marking
// twice or unmarking an unmarked account changes nothing.
void LoginService::MarkDeveloper(const std::string& accountId, bool developer)
{
    std::lock_guard lock(mLoginMutex);
    if (developer)
        mDevelopers.insert(accountId);
    else
        mDevelopers.erase(accountId);
}

bool LoginService::IsDeveloper(const std::string& accountId) const
{
    std::lock_guard lock(mLoginMutex);
    return mDevelopers.contains(accountId);
}

// A second tag replaces the first, and lifting a ban that does not exist does nothing.
void LoginService::SetBanTag(const std::string& accountId, const std::string& tag)
{
    std::lock_guard lock(mLoginMutex);
    if (tag.empty())
        mBanTags.erase(accountId);
    else
        mBanTags[accountId] = tag;
}

// The handlers capture this, so the service must stay alive and in place while the server can call
// them. Login alone is open to anyone, because its caller has no session yet.
void LoginService::Register()
{
    mServer.SetSessionExpiry(mOptions.SessionLifetime);
    mServer.On<Torka::C_Login>(
        "Login", Access::Anyone,
        [this](const Torka::C_Login& login, const Caller& caller) { return Login(login, caller.Request); });
    mServer.On<Torka::C_Session>("Session", Access::SignedIn,
                                 [this](const Torka::C_Session&, const Caller& caller) {
                                     // The account is not used in the reply; the call makes this
                                     // handler pass the same lookup as the others before it
                                     // answers.
                                     SessionAccount(caller);
                                     Torka::S_Session reply;
                                     reply.DatasheetTag = mDatasheets.Tag();
                                     return reply;
                                 });
    mServer.On<Torka::C_StringTable>("StringTable", Access::SignedIn,
                                     [this](const Torka::C_StringTable& ask, const Caller& caller) {
                                         SessionAccount(caller);
                                         Torka::S_StringTable reply;
                                         if (auto values = mStrings.GetLangValues(ask.LangHash))
                                             reply.Values = std::move(*values);
                                         return reply;
                                     });
    mServer.On<Torka::C_LoadAccount>("LoadAccount", Access::SignedIn,
                                     [this](const Torka::C_LoadAccount&, const Caller& caller) {
                                         Torka::S_LoadAccount reply;
                                         reply.Account = SessionAccount(caller);
                                         return reply;
                                     });
    mServer.On<Torka::C_PushToken>("PushTokenRefresh", Access::SignedIn,
                                   [this](const Torka::C_PushToken& ask, const Caller& caller) {
                                       return PushTokenRefresh(ask, caller);
                                   });
}

Torka::S_PushToken LoginService::PushTokenRefresh(const Torka::C_PushToken& ask, const Caller& caller)
{
    // Dereferenced without a test, so this relies on SessionAccount never returning null.
    const std::string accountId = SessionAccount(caller)->Id;
    Torka::S_PushToken reply;
    // An empty token binds nothing: the account keeps the one it has.
    if (ask.PushToken.empty())
        return reply;
    // The change goes through the store by id, and IsSuccess is whatever Update reports. The
    // lambda refers to the request by reference, so it must run before this method returns.
    reply.IsSuccess = mAccounts.Update(
        accountId, [&](Torka::Account& account) { account.PushTokenOfAccount = ask.PushToken; });
    return reply;
}

}  // namespace TorkaServer
