/*
 * Runs one developer command against one account and replies with the outcome. The registered
 * handler first asks `isDeveloper`, then calls `Serve` inside `AccountStore::Update`, so that the
 * rules edit the stored account directly. `Serve` picks the rule by the command's text; the
 * helpers above it turn the loosely typed IntArg and StrArg into a faction, a level or a table
 * row. They check those arguments before the first write, and a bad one leaves as a RequestError
 * built by `DevRefusal`.
 */
#include "Server/DevService.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CountMath.h"

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace TorkaServer::DevRules {

using namespace Torka;

namespace {

const std::string& Text(const C_Dev& request)
{
    // Static because a reference to it is returned. Repeated calls for one request give the same
    // string object, which `SetTutorial` needs when it compares pointers taken from separate
    // calls.
    static const std::string none;
    return request.StrArg ? *request.StrArg : none;
}

// Builds the refusal without throwing it. The `throw` stays at the call site, where the end of the
// path is visible.
RequestError DevRefusal(const C_Dev& request, const std::string& why)
{
    return RequestError(400, "Dev " + request.Command + ": " + why, static_cast<int32_t>(E_Dev::BadArgument));
}

// Turns the null that stands for an unopened faction into a refusal, so callers can use the
// reference without a check of their own. The reference points into `account` and is good only as
// long as that part stays in it.
AccountFaction& FactionPart(Account& account, Faction faction, const C_Dev& request)
{
    AccountFaction* part = account.GetFactionData(faction);
    if (part == nullptr)
        throw DevRefusal(request, "the account has not opened faction " +
                                      OstrelLib::LEnum<Faction>::ToString(faction));
    return *part;
}

AccountFaction& NamedFaction(Account& account, const C_Dev& request)
{
    const std::optional<Faction> faction = OstrelLib::LEnum<Faction>::FromName(Text(request));
    // `none` is a name the enum knows, so a successful lookup is not enough and it is ruled out
    // separately.
    if (!faction || *faction == Faction::none)
        throw DevRefusal(request, "\"" + Text(request) + "\" names no faction");
    return FactionPart(account, *faction, request);
}

AccountFaction& NumberedFaction(Account& account, const C_Dev& request)
{
    const auto faction = static_cast<Faction>(request.IntArg);
    // The sign test also keeps out 0, while IsDefined rejects positive numbers that belong to no
    // faction.
    if (request.IntArg <= 0 || !OstrelLib::LEnum<Faction>::IsDefined(faction))
        throw DevRefusal(request, std::to_string(request.IntArg) + " is no faction");
    return FactionPart(account, faction, request);
}

int32_t AddClamped(int32_t value, int32_t add)
{
    // The sum is made in 64 bits so that it cannot overflow before the clamp: 2147483000 + 1000
    // gives 2147483647. A negative `add` takes away but stops at zero: 50 - 80 gives 0.
    return std::max(ClampToInt32(int64_t{value} + add), 0);
}

void AddEveryCard(Account& account, int32_t count)
{
    for (auto& [faction, part] : account.Factions) {
        if (part == nullptr)
            continue;
        for (auto it = part->CardInven.begin(); it != part->CardInven.end(); ++it) {
            CardInvenInfo info = CardInvenInfo::FromUInt(it.value());
            // The inventory holds each card packed into an integer. `info` is an unpacked copy, so
            // the change is lost unless it is packed and stored again below.
            info.AddCardCount(count, it.key());
            it.value() = info.ToUInt();
        }
    }
}

void SetFactionLevel(AccountFaction& part, const C_Dev& request, const DevContext& context)
{
    const auto rows =
        context.Data != nullptr ? static_cast<int32_t>(context.Data->FactionLevelData.size()) : 0;
    // Without game data, or with an empty table, level 1 is still accepted and every other level
    // is refused.
    const int32_t top = std::max(rows, 1);
    if (request.IntArg < 1 || request.IntArg > top)
        throw DevRefusal(request, "faction level " + std::to_string(request.IntArg) + " is not within 1 to " +
                                      std::to_string(top));
    part.FactionLevel.Level = request.IntArg;
    part.FactionLevel.CurrentExp = 0;
}

void SetArena(AccountFaction& part, const C_Dev& request)
{
    // IntArg counts from 1 and the enum from 0: IntArg 5 stores the value 4.
    const auto arena = static_cast<ArenaType>(request.IntArg - 1);
    if (request.IntArg < 1 || request.IntArg - 1 > static_cast<int32_t>(ArenaType::arena_16))
        throw DevRefusal(request, "combat area " + std::to_string(request.IntArg) + " is not within 1 to 17");
    part.ArenaNum = arena;
}

void SetTutorial(AccountFaction& part, const C_Dev& request)
{
    int32_t value = 0;
    const char* end = Text(request).data() + Text(request).size();
    const auto [ptr, ec] = std::from_chars(Text(request).data(), end, value);
    // The whole text has to be one number. "12a" stops before the end, "3000000000" is out of
    // range for 32 bits, "+5" is not accepted by from_chars, and "-1" parses but is negative.
    if (Text(request).empty() || ec != std::errc{} || ptr != end || value < 0)
        throw DevRefusal(request, "\"" + Text(request) + "\" is no tutorial value");
    part.TutorialPhaseStep = value;
}

// Builds the replacement completely before touching `account`. NewAccount may be unset, which is
// refused, but once set it must return an account, since the result is used without a null check.
void ResetAccount(Account& account, const C_Dev& request, const DevContext& context)
{
    if (!context.NewAccount)
        throw DevRefusal(request, "this server makes no new accounts");
    std::shared_ptr<Account> fresh = context.NewAccount();
    // What ties the account to its store entry and its logins is carried over; everything else
    // comes from the fresh account.
    fresh->Id = account.Id;
    fresh->Version = account.Version;
    fresh->PlatformIds = account.PlatformIds;
    fresh->SubPlatformIds = account.SubPlatformIds;
    if (request.IntArg == 1)
        for (auto& [faction, part] : fresh->Factions)
            if (part != nullptr)
                part->TutorialPhaseStep = 0;
    // Assigned in place because the caller holds a reference to this object. References to the old
    // faction parts must not be used after this.
    account = *fresh;
}

// `part` must be a part of `account`: the currencies go to the account, while level, score and
// cards go to that one faction.
void Growth(AccountFaction& part, Account& account, const C_Dev& request, const DevContext& context)
{
    // Missing game data acts as an empty table, so the lookup below refuses. Past that refusal
    // `context.Data` is known to be set, and the later code relies on it.
    const auto& table =
        context.Data != nullptr ? context.Data->TestSettingData : decltype(context.Data->TestSettingData){};
    const auto found = table.find(Text(request));
    if (found == table.end() || found->second == nullptr)
        throw DevRefusal(request, "\"" + Text(request) + "\" is no row of TestSettingData");
    const TestSettingData& row = *found->second;
    account.TotalGold = AddClamped(account.TotalGold, row.getGold);
    account.TotalGem = AddClamped(account.TotalGem, row.getGem);
    // A zero in the row means "leave as it is" for level, score, card count and card level. Gold
    // and gem need no such test, as adding 0 changes nothing.
    if (row.factionLevel > 0) {
        part.FactionLevel.Level = row.factionLevel;
        part.FactionLevel.CurrentExp = 0;
    }
    if (row.rankPoint > 0)
        part.SkillScore = row.rankPoint;
    const auto* sheet = context.Data->BattleDatasheet.get();
    for (auto it = part.CardInven.begin(); it != part.CardInven.end(); ++it) {
        CardInvenInfo info = CardInvenInfo::FromUInt(it.value());
        if (row.getCard > 0)
            info.AddCardCount(row.getCard, it.key());
        // `level` holds a card level per rarity, common first.
        const auto card =
            sheet != nullptr ? sheet->CardData.find(it.key()) : decltype(sheet->CardData.end()){};
        if (sheet != nullptr && card != sheet->CardData.end() && card->second != nullptr) {
            const auto rarity = static_cast<std::size_t>(card->second->rarity);
            // Rarity 1 reads `level[0]`, rarity 2 `level[1]`. Rarity 0, or one past the end of the
            // list, keeps the card's level, and so does a card missing from the sheet. A listed
            // 120 is stored as 100.
            if (rarity >= 1 && rarity <= row.level.size() && row.level[rarity - 1] > 0)
                info.Level = std::clamp(row.level[rarity - 1], 1, 100);
        }
        it.value() = info.ToUInt();
    }
}

std::string SimulatedResult(const C_Dev& request)
{
    // Only the lowest bit counts: IntArg 3 gives a 1 to 0 win, IntArg 2 a 0 to 1 loss.
    const bool win = (request.IntArg & 1) != 0;
    boost::json::object result;
    result["MyScore"] = win ? 1 : 0;
    result["YourScore"] = win ? 0 : 1;
    return boost::json::serialize(result);
}

}  // namespace

// Expects the caller to have settled who may use the command; nothing here looks at that.
S_Dev Serve(Account& account, const C_Dev& request, const DevContext& context)
{
    S_Dev reply;
    const std::string& command = request.Command;
    if (command == "AuthDev") {
        reply.Result = std::to_string(context.DevToken);
    } else if (command == "AddGold") {
        account.TotalGold = AddClamped(account.TotalGold, request.IntArg);
    } else if (command == "AddGem") {
        account.TotalGem = AddClamped(account.TotalGem, request.IntArg);
    } else if (command == "ResetGold") {
        account.TotalGold = 0;
    } else if (command == "ResetGem") {
        account.TotalGem = 0;
    } else if (command == "AddCardCount") {
        AddEveryCard(account, request.IntArg);
    } else if (command == "ChangeFactionLevel") {
        SetFactionLevel(NamedFaction(account, request), request, context);
    } else if (command == "ChangeArena") {
        SetArena(NamedFaction(account, request), request);
    } else if (command == "Tutorial") {
        SetTutorial(NumberedFaction(account, request), request);
    } else if (command == "ResetAccount") {
        ResetAccount(account, request, context);
    } else if (command == "GrowthTest") {
        Growth(NumberedFaction(account, request), account, request, context);
    } else if (command == "SimulateBattleResult") {
        reply.Result = SimulatedResult(request);
    } else {
        reply.Result = "unsupported";
        // Leaves before the account is attached, so an unknown command's reply carries no Account.
        return reply;
    }
    // Taken after the command ran, so that the client sees the new state. Commands that change
    // nothing, such as "AuthDev", send it too.
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

}  // namespace TorkaServer::DevRules

namespace TorkaServer {

// The handler keeps `accounts` by reference, so the store must outlive the server's use of it.
// `isDeveloper` and `context` are moved into the handler.
void RegisterDevService(GameServer& server, AccountStore& accounts,
                        std::function<bool(const std::string& accountId)> isDeveloper, DevContext context)
{
    server.On<Torka::C_Dev>("Dev", Access::SignedIn,
                            [&accounts, isDeveloper = std::move(isDeveloper), context = std::move(context)](
                                const Torka::C_Dev& request, const Caller& caller) {
                                // The server decides who may use the developer commands, never the client's
                                // code check.
                                if (!isDeveloper || !isDeveloper(caller.AccountId))
                                    return ErrorCodeReply(400, static_cast<int32_t>(E_Dev::NotDeveloper));
                                // Filled inside the update callback. When Update reports false the
                                // throw below comes first, so the optional is never read while
                                // empty.
                                std::optional<Torka::S_Dev> reply;
                                if (!accounts.Update(caller.AccountId, [&](Torka::Account& account) {
                                        reply = DevRules::Serve(account, request, context);
                                    }))
                                    throw RequestError(404, "the session's account is gone",
                                                       InvalidRequestCode);
                                return RecordReply(std::move(*reply));
                            });
}

}  // namespace TorkaServer
