/*
 * Issues link codes and redeems them, keeping the live ones in memory in `mCodes`. Each request
 * enters through `Serve`, which takes the lock, drops expired codes and then chooses `Issue` or
 * `Link` by which fields are filled. A code is spent before the platform id's owner is looked up,
 * so a refusal after that point costs the user the code.
 */
#include "Server/DeviceLink.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LRandomBytes.h"
#include "Scripts/Share/AccountCards.h"
#include "Scripts/Share/AccountModel.h"

#include <algorithm>

namespace TorkaServer {

namespace {

// 32 symbols without the look-alikes 0/O and 1/I, so that each random byte's low 5 bits pick one evenly.
constexpr std::string_view kSymbols = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
// `NewCode` masks with 31, so a shorter table would be read past its end and a longer one would
// have symbols that are never drawn.
static_assert(kSymbols.size() == 32);

std::string NewCode()
{
    // One random byte per symbol. A byte of 42 gives 42 & 31 = 10, which is 'L'; each symbol
    // stands for 8 of the 256 byte values.
    const std::vector<uint8_t> bytes = OstrelLib::RandomBytes(DeviceLinkService::CodeLength);
    std::string code;
    for (const uint8_t b : bytes)
        code += kSymbols[b & 31u];
    return code;
}

// `reason` goes to the client, so it must never contain the code that was typed.
RequestError LinkRefusal(const std::string& reason, int32_t code = InvalidRequestCode)
{
    return RequestError(400, "DeviceLink: " + reason, code);
}

}  // namespace

void DeviceLinkService::Register()
{
    // The typed codes stay out of the server's record of requests.
    mServer.KeepNoBody("DeviceLink");
    mServer.On<Torka::C_DeviceLink>("DeviceLink", Access::SignedIn,
                                    [this](const Torka::C_DeviceLink& request, const Caller& caller) {
                                        return Serve(caller.AccountId, request);
                                    });
}

Torka::S_DeviceLink DeviceLinkService::Serve(const std::string& accountId, const Torka::C_DeviceLink& request)
{
    // Held for the whole request. `Prune`, `Issue` and `Link` use `mCodes` without locking and
    // must be called with it held.
    std::lock_guard lock(mMutex);
    Prune(OstrelLib::LDateTime::Now());
    if (request.Code.empty() && request.PlatformId.empty())
        return Issue(accountId);
    if (request.Code.empty() || request.PlatformId.empty())
        throw LinkRefusal("a link needs both the code and the platform id");
    return Link(request);
}

void DeviceLinkService::Prune(int32_t now)
{
    // The end is exclusive: a code issued at 1000 expires at 1600, still works at 1599 and is gone
    // at 1600.
    std::erase_if(mCodes, [now](const auto& entry) { return now >= entry.second.Expires; });
}

Torka::S_DeviceLink DeviceLinkService::Issue(const std::string& accountId)
{
    const auto account = mAccounts.Find(accountId);
    if (!account || account->GetAccountFlag(Torka::AccountFlag::DeleteAccount))
        throw RequestError(404, "DeviceLink: the session's account is gone", InvalidRequestCode);
    std::erase_if(mCodes, [&](const auto& entry) { return entry.second.AccountId == accountId; });
    std::string code;
    // Draws again on a collision, as storing under a code in use would replace another account's
    // entry.
    do
        code = NewCode();
    while (mCodes.contains(code));
    mCodes[code] = Issued{accountId, OstrelLib::LDateTime::Now() + CodeLifetime, 0};
    Torka::S_DeviceLink reply;
    reply.Code = code;
    return reply;
}

Torka::S_DeviceLink DeviceLinkService::Link(const Torka::C_DeviceLink& request)
{
    // Tested before the code is looked up, so a malformed platform id neither spends the code nor
    // counts as a wrong try.
    if (!Torka::PlatformId::IsValid(request.PlatformId))
        throw LinkRefusal("the platform id names no platform");
    const auto found = mCodes.find(request.Code);
    if (found == mCodes.end()) {
        // A wrong try counts against every live code; those that reach the limit die.
        for (auto& [code, issued] : mCodes)
            ++issued.WrongTries;
        // A code with 4 wrong tries reaches 5 here and is erased within the same request.
        std::erase_if(mCodes, [](const auto& entry) { return entry.second.WrongTries >= MaxWrongTries; });
        throw LinkRefusal("the code is wrong, expired or used");
    }
    // Used once, whatever the answer.
    const std::string accountId = found->second.AccountId;
    mCodes.erase(found);

    // An empty owner means that the platform id is bound to no account yet.
    const std::string owner = mAccounts.PlatformOwner(request.PlatformId);
    if (owner == accountId)
        throw LinkRefusal("the platform id is the account's own",
                          static_cast<int32_t>(DeviceLinkError::SameType));
    if (!owner.empty())
        throw LinkRefusal("the platform id is linked to another account",
                          static_cast<int32_t>(DeviceLinkError::AlreadyLinked));
    const bool stored = mAccounts.Update(accountId, [&](Torka::Account& account) {
        // `Issue` made the same test, but the account may have been flagged since the code was
        // given out.
        if (account.GetAccountFlag(Torka::AccountFlag::DeleteAccount))
            throw LinkRefusal("the code's account is deleted");
        if (!account.AddPlatformId(request.PlatformId, true))
            throw LinkRefusal("the account has an id of that platform already",
                              static_cast<int32_t>(DeviceLinkError::SameType));
    });
    if (!stored)
        throw LinkRefusal("the code's account is gone");
    Torka::S_DeviceLink reply;
    reply.AccountId = accountId;
    return reply;
}

}  // namespace TorkaServer
