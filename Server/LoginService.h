// The server's side of signing in: "Login" (gateway, initial key) makes or finds the account (by its id,
// else by the platform id linked to it; never a deleted one), opens a session with a random 128-bit id
// and 16 random key bytes, and answers with the account, the data-sheet and string deltas, the server's
// clock and its own UDP address; "Session", "StringTable", "LoadAccount" and "PushTokenRefresh" (the
// device's push token bound to the account) serve a signed-in session. A
// session expires after 1800 s without a request.
//
// What this trusts, as the protocol does (see the security section of Server/README.md): the account id
// the device sends identifies the account, and "ConfirmOverride" is the client's word.
#pragma once

#include "Scripts/Share/StringTableDepot.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/AccountStore.h"
#include "Server/GameServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace TorkaServer {

class DatasheetService;

struct LoginOptions
{
    int32_t MinBuild = 0;           // a client build below it gets 426
    int32_t DevToken = 0;           // sent as Token to developer accounts (the client's DevToken setting)
    double SessionLifetime = 1800;  // seconds without a request
    bool SkipTutorial = false;      // new accounts start every faction with its tutorial finished (0)
};

class LoginService
{
public:
    // `data` is the server's whole game data (the server-only tables too): new accounts read it.
    LoginService(GameServer& server, const DatasheetService& datasheets, Torka::StringTableDepot strings,
                 std::shared_ptr<const Torka::TorkaGameData> data, AccountStore& accounts,
                 LoginOptions options);

    // Registers "Login", "Session", "StringTable", "LoadAccount" and "PushTokenRefresh" and sets the
    // session expiry.
    void Register();
    // The corps records a login reply carries for the account (none unless set).
    void SetCorpsOf(std::function<std::vector<Torka::CorpsBasicInfo>(const Torka::Account&)> corpsOf)
    {
        mCorpsOf = std::move(corpsOf);
    }

    // A new account: a fresh id, the gold and gems of DefaultAccountSetData, and one part per faction
    // with its first commander (its default cards in the first deck) and those cards, each at the first
    // tutorial step (101), or with its tutorial finished (0) under SkipTutorial.
    std::shared_ptr<struct Torka::Account> NewAccount(int32_t timeZone);

    // Marks an account as a developer's (or not): only a developer's login reply carries the DevToken.
    void MarkDeveloper(const std::string& accountId, bool developer);
    bool IsDeveloper(const std::string& accountId) const;
    // Bans an account: its login is refused with E_Login Banned and the tag as the reply text. An empty
    // tag lifts the ban.
    void SetBanTag(const std::string& accountId, const std::string& tag);

private:
    Reply Login(const Torka::C_Login& login, const ServedRequest& request);
    std::shared_ptr<struct Torka::Account> SessionAccount(const Caller& caller) const;
    // A non-empty token is stored as the session's account's PushTokenOfAccount (IsSuccess true); an
    // empty one changes nothing (IsSuccess false).
    Torka::S_PushToken PushTokenRefresh(const Torka::C_PushToken& ask, const Caller& caller);

    GameServer& mServer;
    const DatasheetService& mDatasheets;
    Torka::StringTableDepot mStrings;
    std::shared_ptr<const Torka::TorkaGameData> mData;
    AccountStore& mAccounts;
    LoginOptions mOptions;
    std::function<std::vector<Torka::CorpsBasicInfo>(const Torka::Account&)> mCorpsOf;
    std::set<std::string> mDevelopers;            // account ids marked as developers
    std::map<std::string, std::string> mBanTags;  // the ban tags of banned accounts, by account id
    mutable std::mutex mLoginMutex;  // one login at a time: account creation and session take-over
};

}  // namespace TorkaServer
