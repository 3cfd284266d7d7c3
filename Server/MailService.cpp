/*
 * Answers the two mail commands by running a rule on the session's account inside
 * AccountStore::Update. A rule judges the request against the account's own mail box and refuses
 * by throwing a RequestError, so its checks have to come before its first change. A granted take
 * drops the expired mails, pays the reward while adding the same amounts to the reply, and erases
 * the paid mail. One payment helper serves both the take of a single mail and the take of all.
 */
#include "Server/MailService.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/CountMath.h"
#include "Scripts/Share/Mail.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/LobbyRules.h"

#include <optional>
#include <string>
#include <vector>

namespace TorkaServer::MailRules {

using namespace Torka;

namespace {

RequestError MailRefusal(const std::string& command, E_Mail code, const std::string& why)
{
    return RequestError(400, command + ": " + why, static_cast<int32_t>(code));
}

std::string MailName(int32_t id)
{
    return "mail " + std::to_string(id);
}

void DropExpiredMails(MailBox& box)
{
    // The ids are collected first because erasing the element a range-for stands on would
    // invalidate its iterator.
    std::vector<int32_t> expired;
    for (const auto& [id, mail] : box.Items)
        if (mail.IsExpired())
            expired.push_back(id);
    for (const int32_t id : expired)
        box.Items.erase(id);
}

bool MailOfFaction(const MailItem& mail, Faction faction)
{
    // A mail marked Faction::none matches whichever faction asks for it.
    return mail.Faction == Faction::none || mail.Faction == faction;
}

// Gold and gems paid at once, the crate (when the mail has one) through GrantBox.
void PayMail(Account& account, AccountFaction& part, const MailItem& mail, S_TakeMail& reply)
{
    // A negative amount counts as 0, so a mail cannot take gold or gems away. The sums below are
    // made in 64 bits, so two large int32 values cannot overflow before ClampToInt32 sees them.
    const int32_t gold = std::max(mail.Gold, 0);
    const int32_t gem = std::max(mail.Gem, 0);
    account.TotalGold = ClampToInt32(int64_t{account.TotalGold} + gold);
    account.TotalGem = ClampToInt32(int64_t{account.TotalGem} + gem);
    reply.Gold = ClampToInt32(int64_t{reply.Gold} + gold);
    reply.Gem = ClampToInt32(int64_t{reply.Gem} + gem);
    if (mail.BoxKey.empty())
        return;
    // The crate's gold is added here to the reply's figure only, on top of the mail's own: a mail
    // of 100 gold whose crate reports 40 answers Gold 140.
    reply.TakeResult = LobbyRules::GrantBox(account, part, mail.BoxKey);
    if (reply.TakeResult)
        reply.Gold = ClampToInt32(int64_t{reply.Gold} + std::max(reply.TakeResult->Gold, 0));
}

// Has to run before PayMail, which adds the gold and gems first and hands the key to GrantBox
// without looking at the table. A mail without a crate passes; missing game data, an absent key
// and a row holding a null pointer are all refused.
void CheckMailCrate(const std::string& command, const MailItem& mail)
{
    const auto& data = GetGameData();
    if (mail.BoxKey.empty())
        return;
    if (data == nullptr || !data->RewardBoxList.contains(mail.BoxKey) || !data->RewardBoxList.at(mail.BoxKey))
        throw MailRefusal(command, E_Mail::Invalid,
                          MailName(mail.Id) + ": \"" + mail.BoxKey + "\" is no crate of RewardBoxList");
}

}  // namespace

S_TakeMail TakeMail(Account& account, const C_TakeMail& request)
{
    const std::string command = "TakeMail";
    // Faction::none is not looked up; it ends in the same refusal as a faction the account lacks.
    AccountFaction* part =
        request.Faction == Faction::none ? nullptr : account.GetFactionData(request.Faction);
    if (part == nullptr)
        throw MailRefusal(command, E_Mail::Invalid,
                          "the account has no faction " +
                              std::string(OstrelLib::LEnum<Faction>::NameOf(request.Faction).value_or("?")));
    // An account without a mail box gets an empty one, so the code below needs no null check and a
    // single id is simply refused as unknown.
    if (!account.MailBox)
        account.MailBox = std::make_shared<MailBox>();
    MailBox& box = *account.MailBox;
    S_TakeMail reply;
    if (request.Id != 0) {
        // Every check before the first change: a refused take leaves the account as it was.
        const auto found = box.Items.find(request.Id);
        if (found == box.Items.end())
            throw MailRefusal(command, E_Mail::Invalid, "the account has no " + MailName(request.Id));
        // A copy, since the erases below work on the container that holds the original; the
        // payment and the final erase then read values that stay valid.
        const MailItem mail = found->second;
        if (mail.IsExpired())
            throw MailRefusal(command, E_Mail::Invalid, MailName(mail.Id) + " has expired");
        if (!MailOfFaction(mail, request.Faction))
            throw MailRefusal(command, E_Mail::Invalid, MailName(mail.Id) + " belongs to another faction");
        if (mail.RewardTaken)
            throw MailRefusal(command, E_Mail::AlreadyTaken,
                              "the reward of " + MailName(mail.Id) + " was taken");
        if (!mail.HaveReward())
            throw MailRefusal(command, E_Mail::Invalid, MailName(mail.Id) + " carries no reward");
        CheckMailCrate(command, mail);
        DropExpiredMails(box);
        PayMail(account, *part, mail, reply);
        box.Items.erase(mail.Id);
        reply.Deleted = true;
    } else {
        DropExpiredMails(box);
        // The mails to pay are copied out and erased after the loop, because erasing inside it
        // would break the iteration.
        std::vector<MailItem> paid;
        // With two crate mails of known keys and one gold mail, a take pays the first crate mail
        // met and the gold mail, and the second crate mail stays in the box. A crate with an
        // unknown key is skipped without setting the flag, so it does not use up the one crate.
        bool crateTaken = false;
        for (const auto& [id, mail] : box.Items) {
            if (!MailOfFaction(mail, request.Faction) || mail.RewardTaken || !mail.HaveReward())
                continue;
            if (!mail.BoxKey.empty()) {
                // One crate result per take: a further crate mail waits for the next take; a crate that
                // the tables lack is left for a single take to refuse.
                const auto& data = GetGameData();
                const bool known = data != nullptr && data->RewardBoxList.contains(mail.BoxKey) &&
                                   data->RewardBoxList.at(mail.BoxKey) != nullptr;
                if (crateTaken || !known)
                    continue;
                crateTaken = true;
            }
            paid.push_back(mail);
        }
        for (const MailItem& mail : paid) {
            PayMail(account, *part, mail, reply);
            box.Items.erase(mail.Id);
        }
        // Tells whether a paid mail was removed; expired mails dropped above do not count.
        reply.Deleted = !paid.empty();
    }
    reply.Account = std::make_shared<Account>(account);
    return reply;
}

S_DeleteMail DeleteMail(Account& account, const C_DeleteMail& request)
{
    const std::string command = "DeleteMail";
    // Without a mail box this is a value-initialized iterator that must not be compared with a
    // container's end. The next condition tests MailBox first and so never reaches that
    // comparison.
    const auto found =
        account.MailBox ? account.MailBox->Items.find(request.Id) : decltype(account.MailBox->Items.end()){};
    if (!account.MailBox || found == account.MailBox->Items.end())
        throw MailRefusal(command, E_Mail::Invalid, "the account has no " + MailName(request.Id));
    // A mail that carried no reward, or whose reward was taken, may be deleted.
    if (found->second.HaveReward() && !found->second.RewardTaken)
        throw MailRefusal(command, E_Mail::NotEmptyMail,
                          "the reward of " + MailName(request.Id) + " is still to take");
    account.MailBox->Items.erase(request.Id);
    std::erase(account.MailBox->NoticeMailIds, request.Id);
    return {};
}

}  // namespace TorkaServer::MailRules

namespace TorkaServer {

namespace {

template <class C, class Rule>
void OnMailCommand(GameServer& server, AccountStore& accounts, const char* path, Rule rule)
{
    // The handler keeps a reference to the store and its own copy of the rule, so the store has to
    // outlive the server's use of the handler.
    server.On<C>(path, Access::SignedIn, [&accounts, rule](const C& request, const Caller& caller) {
        using Result = std::invoke_result_t<const Rule&, Torka::Account&, const C&>;
        std::optional<Result> reply;
        // The reply is filled inside the callback and read after it, so the dereference below
        // relies on Update having run the callback whenever it returns true.
        if (!accounts.Update(caller.AccountId,
                             [&](Torka::Account& account) { reply = rule(account, request); }))
            throw RequestError(404, "the session's account is gone", InvalidRequestCode);
        return std::move(*reply);
    });
}

}  // namespace

void RegisterMailService(GameServer& server, AccountStore& accounts)
{
    OnMailCommand<Torka::C_TakeMail>(server, accounts, "TakeMail", MailRules::TakeMail);
    OnMailCommand<Torka::C_DeleteMail>(server, accounts, "DeleteMail", MailRules::DeleteMail);
}

}  // namespace TorkaServer
