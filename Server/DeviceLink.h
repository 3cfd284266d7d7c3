// "DeviceLink": moving an account to another device. An empty request issues a link code for the
// session's account; a request with a code and the device's platform id binds that platform id to the
// code's account, so that the other device's login reaches it.
//
// A link code is a bearer secret: whoever types it takes the account over. It is drawn from the OS random
// source (8 characters of 32, 40 bits), used once, valid for CodeLifetime seconds of the server's game
// clock, and never logged nor put into a refusal's reason. A newer code of the account replaces its
// earlier one. Wrong codes are counted against every code alive when they are tried: a code dies at its
// MaxWrongTries-th wrong try, so no account (a guesser can make new ones at will) gets more guesses.
#pragma once

#include "Scripts/Share/SystemRecords.h"
#include "Server/AccountStore.h"
#include "Server/GameServer.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace TorkaServer {

// The refusal codes of "DeviceLink" that the client maps to its notices; any other refusal is code 0.
enum class DeviceLinkError : int32_t
{
    SameType = 1,       // the platform id is the account's own, or it has an id of that platform already
    AlreadyLinked = 2,  // the platform id is bound to another account
};

class DeviceLinkService
{
public:
    static constexpr int32_t CodeLifetime = 600;  // seconds
    static constexpr int32_t MaxWrongTries = 5;
    static constexpr std::size_t CodeLength = 8;

    DeviceLinkService(GameServer& server, AccountStore& accounts) : mServer(server), mAccounts(accounts) {}
    // Registers "DeviceLink" for signed-in sessions.
    void Register();

    // The rule for the session's account `accountId`: both fields empty issue a code (S_DeviceLink.Code);
    // both set link (S_DeviceLink.AccountId, the code's account). Refusals: DeviceLinkError, and code 0
    // for one field without the other, a platform id of no platform, and a code that is wrong, expired,
    // used or dead of wrong tries.
    Torka::S_DeviceLink Serve(const std::string& accountId, const Torka::C_DeviceLink& request);

private:
    struct Issued
    {
        std::string AccountId;
        int32_t Expires = 0;  // game seconds
        int32_t WrongTries = 0;
    };

    Torka::S_DeviceLink Issue(const std::string& accountId);
    Torka::S_DeviceLink Link(const Torka::C_DeviceLink& request);
    // Drops the expired codes.
    void Prune(int32_t now);

    GameServer& mServer;
    AccountStore& mAccounts;
    std::mutex mMutex;  // one link at a time, so that a platform id is bound to one account only
    std::map<std::string, Issued> mCodes;  // by code
};

}  // namespace TorkaServer
