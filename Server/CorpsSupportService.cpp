#include "Server/CorpsSupportService.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LStringValidator.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DeckDataSerializer.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/LobbyRules.h"
#include "Server/RelayCorpsRoom.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TorkaServer {

using namespace Torka;
using OstrelLib::LDateTime;

namespace {

RequestError SupportRefusal(E_Corps code, const std::string& reason)
{
    return RequestError(400, reason, static_cast<int32_t>(code));
}

const CorpsCommonDataT& SupportCommonRow()
{
    static const CorpsCommonDataT none;
    const auto& data = GetGameData();
    return data && data->CorpsCommonData ? *data->CorpsCommonData : none;
}

std::shared_ptr<CardData> SupportCardOf(const std::string& cardId)
{
    const BattleDatasheet* battle = LoadedBattleDatasheet();
    if (!battle)
        return nullptr;
    const auto card = battle->CardData.find(cardId);
    return card == battle->CardData.end() ? nullptr : card->second;
}

std::shared_ptr<CardGiveAndTakeData> SupportGiveRowOf(ArenaType arena)
{
    const auto& data = GetGameData();
    if (!data)
        return nullptr;
    const auto row = data->CardGiveAndTakeData.find(arena);
    return row == data->CardGiveAndTakeData.end() ? nullptr : row->second;
}

std::shared_ptr<CardTakeRewardData> SupportRewardRowOf(CardRarity rarity)
{
    const auto& data = GetGameData();
    if (!data)
        return nullptr;
    const auto row = data->CardTakeRewardData.find(rarity);
    return row == data->CardTakeRewardData.end() ? nullptr : row->second;
}

int32_t SupportRarityIndex(CardRarity rarity)
{
    return static_cast<int32_t>(rarity) - 1;
}

// A stamped counter (stamp x 10000 + amount) with `add` more on the stamp, the amount kept below 10000.
int32_t SupportStamped(int32_t value, int32_t stamp, int64_t add)
{
    const int32_t current = value / DailyCounter::CounterMax == stamp ? value % DailyCounter::CounterMax : 0;
    const int64_t amount = std::min<int64_t>(DailyCounter::CounterMax - 1, current + add);
    return stamp * DailyCounter::CounterMax + static_cast<int32_t>(amount);
}

}  // namespace

struct CorpsSupportService::Member
{
    std::shared_ptr<StoredCorps> Stored;
    std::shared_ptr<Torka::Account> Account;
    Torka::Faction Faction = Torka::Faction::none;
};

CorpsSupportService::CorpsSupportService(AccountStore& accounts, CorpsStore& corps, CorpsChat& chat,
                                         std::recursive_mutex& corpsLock, Clock now)
    : mAccounts(accounts), mCorps(corps), mChat(chat), mLock(corpsLock),
      mNow(now ? std::move(now) : Clock([] { return LDateTime::PreciseNow(); }))
{
}

void CorpsSupportService::SetListener(Listener listener)
{
    std::lock_guard lock(mListenerMutex);
    mListener = std::move(listener);
}

void CorpsSupportService::Notify(const std::string& corpsId, double supportTime)
{
    Listener listener;
    {
        std::lock_guard lock(mListenerMutex);
        listener = mListener;
    }
    if (listener)
        listener(corpsId, supportTime);
}

CorpsSupportService::Member CorpsSupportService::FindMember(const std::string& corpsId,
                                                            const std::string& accountId,
                                                            const char* command) const
{
    Member member;
    member.Stored = corpsId.empty() ? nullptr : mCorps.Find(corpsId);
    if (!member.Stored || !member.Stored->Corps || !member.Stored->Corps->CoreInfo)
        throw SupportRefusal(E_Corps::NotFound, std::string(command) + ": no corps \"" + corpsId + "\"");
    const CorpsCoreInfo& core = *member.Stored->Corps->CoreInfo;
    if (!core.FindMember(accountId))
        throw SupportRefusal(E_Corps::NotFound,
                             std::string(command) + ": " + accountId + " is no member of corps " + corpsId);
    member.Account = mAccounts.Find(accountId);
    if (!member.Account)
        throw RequestError(404, "the session's account is gone", InvalidRequestCode);
    member.Faction = core.Faction;
    if (!member.Stored->Corps->SupportInfo)
        member.Stored->Corps->SupportInfo = std::make_shared<CorpsSupportInfo>();
    return member;
}

double CorpsSupportService::NextSupportTime(const CorpsSupportInfo& board) const
{
    const double now = mNow();
    return now > board.LastChatTime
               ? now
               : std::nextafter(board.LastChatTime, std::numeric_limits<double>::infinity());
}

S_RequestCard CorpsSupportService::Request(const std::string& accountId, const C_RequestCard& request)
{
    S_RequestCard reply;
    double supportTime = 0;
    {
        std::lock_guard lock(mLock);
        const Member member = FindMember(request.CorpsId, accountId, "RequestCard");
        const AccountFaction* part = member.Account->GetFactionData(member.Faction);
        if (!part || !BattleUtil::IsCorpsOpened(part))
            throw SupportRefusal(E_Corps::UnableToJoinLevel, "RequestCard: corps content is not open");
        const CorpsCommonDataT& common = SupportCommonRow();
        const int32_t now = LDateTime::Now();
        if (part->RequestCardTime != 0 &&
            int64_t{part->RequestCardTime} + int64_t{common.requestCardTermMin} * 60 > now)
            throw SupportRefusal(E_Corps::RequestCardCooltime, "RequestCard: the last request is too recent");
        const auto card = SupportCardOf(request.CardId);
        const auto factionCards = BattleUtil::GetFactionCards(member.Faction);
        const bool ofFaction =
            card && std::any_of(factionCards.begin(), factionCards.end(),
                                [&](const auto& c) { return c && c->id == request.CardId; });
        if (!ofFaction || card->rarity == CardRarity::none || card->rarity == CardRarity::epic)
            throw SupportRefusal(E_Corps::InvalidArgument,
                                 "RequestCard: \"" + request.CardId + "\" is no card that may be asked for");
        const bool elite = card->rarity == CardRarity::elite;
        if (elite && (LDateTime::TimeZoneDayOfWeek(0) != common.requestEliteCardDay ||
                      part->RequestEliteCardDateNum == LDateTime::DateNum()))
            throw SupportRefusal(E_Corps::CantRequestEliteCard, "RequestCard: no elite card today");
        if (!part->HaveCard(request.CardId, member.Account->GetSharedCardUnitFactions(member.Faction)))
            throw SupportRefusal(E_Corps::InvalidArgument,
                                 "RequestCard: the account does not own \"" + request.CardId + "\"");
        const auto give = SupportGiveRowOf(part->ArenaNum);
        const int32_t index = SupportRarityIndex(card->rarity);
        const int32_t takeLimit =
            give && static_cast<std::size_t>(index) < give->takeLimit.size() ? give->takeLimit[index] : 0;
        if (takeLimit <= 0)
            throw SupportRefusal(E_Corps::Invalid, "RequestCard: the arena takes no copy of that rarity");

        CorpsSupportInfo& board = *member.Stored->Corps->SupportInfo;
        auto active = std::make_shared<CorpsSupportInfo::ActiveSupport>();
        active->UserName = member.Account->UserName;
        active->CardId = request.CardId;
        active->MaxTakeCount = takeLimit;
        active->RequestCardTime = mNow();
        active->CommanderPassEndSec = part->HasCommanderPass() ? part->CommanderPass->EndSec : 0;
        board.GetOrAdd(accountId)->ActiveSupport = active;
        supportTime = board.LastChatTime = NextSupportTime(board);
        mCorps.Save(*member.Stored);
        const int32_t today = LDateTime::DateNum();
        mAccounts.Update(accountId, [&](Account& changed) {
            AccountFaction& own = changed.GetOrCreateFactionData(member.Faction);
            own.RequestCardTime = now;
            if (elite)
                own.RequestEliteCardDateNum = today;
        });
        reply.Account = mAccounts.Find(accountId);
        reply.SupportInfo = member.Stored->Corps->SupportInfo;
    }
    Notify(request.CorpsId, supportTime);
    return reply;
}

S_SupportCard CorpsSupportService::Support(const std::string& accountId, const C_SupportCard& request)
{
    S_SupportCard reply;
    double supportTime = 0;
    {
        std::lock_guard lock(mLock);
        const Member member = FindMember(request.CorpsId, accountId, "SupportCard");
        const int64_t count = request.CardCount;
        if (count <= 0)
            throw SupportRefusal(E_Corps::InvalidArgument,
                                 "SupportCard: CardCount " + std::to_string(count) + " is no count");
        CorpsSupportInfo& board = *member.Stored->Corps->SupportInfo;
        const auto target = board.Get(request.ReceiverId);
        const auto active = target ? target->ActiveSupport : nullptr;
        const int32_t now = LDateTime::Now();
        const CorpsCommonDataT& common = SupportCommonRow();
        const auto receiver = mAccounts.Find(request.ReceiverId);
        if (!active || active->CardId != request.CardId || !receiver ||
            !member.Stored->Corps->CoreInfo->FindMember(request.ReceiverId) ||
            static_cast<int64_t>(std::floor(active->RequestCardTime)) +
                    int64_t{common.requestCardTermMin} * 60 <
                now)
            throw SupportRefusal(E_Corps::InvalidState, "SupportCard: " + request.ReceiverId +
                                                            " has no open request of \"" + request.CardId +
                                                            "\"");

        const AccountFaction* part = member.Account->GetFactionData(member.Faction);
        const auto card = SupportCardOf(request.CardId);
        const auto give = part ? SupportGiveRowOf(part->ArenaNum) : nullptr;
        const auto reward = card ? SupportRewardRowOf(card->rarity) : nullptr;
        if (!give || !reward)
            throw SupportRefusal(E_Corps::Invalid,
                                 "SupportCard: no give-and-take or reward row for the gift");
        if (accountId == request.ReceiverId)
            throw SupportRefusal(E_Corps::CantGiveToMe, "SupportCard: the request is the giver's own");
        // The last copy given must leave one copy, or two at level 1.
        const CardInvenInfo held = member.Account->GetCardInfo(request.CardId);
        const int64_t keep = held.Level <= 1 ? 2 : 1;
        if (held.IsEmpty() || int64_t{held.CardCount} - (count - 1) < keep)
            throw SupportRefusal(E_Corps::NotEnoughCardCount, "SupportCard: the giver holds " +
                                                                  std::to_string(held.CardCount) + " copies");
        const bool hasPass = part->HasCommanderPass();
        const auto given = active->CardGiver.find(accountId);
        const int64_t myGive = given == active->CardGiver.end() ? 0 : given->second;
        if (myGive + count > give->GetAdjustedLimitCount(hasPass, SupportRarityIndex(card->rarity)))
            throw SupportRefusal(E_Corps::GiveLimit, "SupportCard: past the giver's limit for this request");
        if (int64_t{active->TakeCount} + count > active->GetAdjustedTakeLimit())
            throw SupportRefusal(E_Corps::TakeLimit, "SupportCard: past the request's take limit");
        const auto own = board.Get(accountId);
        const int32_t today = LDateTime::DateNum();
        const int64_t points = count * reward->givePoint;
        if (points > DailyCounter::CounterMax ||
            !DailyCounter::IsAvailable(own ? own->SupportAmountDaily : 0, static_cast<int32_t>(points), today,
                                       give->GetDailyGiveMaxPoint(hasPass)))
            throw SupportRefusal(E_Corps::DailyGiveLimit, "SupportCard: past today's give points");
        if (int64_t{part->CorpsExitTime} + int64_t{common.newCorpsGiveCardDelayMin} * 60 > now)
            throw SupportRefusal(E_Corps::GiveDelay, "SupportCard: the giver left a corps too recently");

        // count is bounded by the limits above.
        const auto copies = static_cast<int32_t>(count);
        active->TakeCount += copies;
        active->CardGiver[accountId] = static_cast<int32_t>(myGive) + copies;
        const auto giver = board.GetOrAdd(accountId);
        DailyCounter::ConditionalIncrement(giver->SupportAmountDaily, static_cast<int32_t>(points), today,
                                           give->GetDailyGiveMaxPoint(hasPass));
        giver->SupportAmountWeekly = SupportStamped(
            giver->SupportAmountWeekly, LDateTime::NowInWeeks() % DailyCounter::CounterMax, count);
        target->History.push_back({request.CardId, mNow(), member.Account->UserName, copies});
        if (target->History.size() > kMaxHistory)
            target->History.erase(target->History.begin(),
                                  target->History.end() - static_cast<std::ptrdiff_t>(kMaxHistory));
        supportTime = board.LastChatTime = NextSupportTime(board);
        mCorps.Save(*member.Stored);

        reply.Gold = copies * reward->gold;
        reply.Exp = copies * reward->factionLevelExp;
        mAccounts.Update(accountId, [&](Account& changed) {
            AccountFaction& faction = changed.GetOrCreateFactionData(member.Faction);
            int32_t overGold = 0;
            faction.AddInvenCard(changed, request.CardId, -copies, overGold, false);
            changed.TotalGold += reply.Gold;
            const int32_t level = faction.FactionLevel.Level;
            faction.FactionLevel.AddExp(reply.Exp);
            reply.FactLevelChanged = faction.FactionLevel.Level != level;
            faction.TotalSupportAmount += copies;
        });
        mAccounts.Update(request.ReceiverId, [&](Account& changed) {
            int32_t overGold = 0;
            changed.GetOrCreateFactionData(member.Faction)
                .AddInvenCard(changed, request.CardId, copies, overGold, false);
        });
        reply.Account = mAccounts.Find(accountId);
        reply.SupportInfo = member.Stored->Corps->SupportInfo;
    }
    Notify(request.CorpsId, supportTime);
    return reply;
}

S_RefreshCorpsSupport CorpsSupportService::Refresh(const std::string& accountId,
                                                   const C_RefreshCorpsSupport& request)
{
    std::lock_guard lock(mLock);
    const Member member = FindMember(request.CorpsId, accountId, "RefreshCorpsSupport");
    S_RefreshCorpsSupport reply;
    reply.Account = member.Account;
    reply.SupportInfo = member.Stored->Corps->SupportInfo;
    return reply;
}

std::string CorpsSupportService::ShareDescription(const std::string& desc)
{
    std::string plain = desc;
    std::erase(plain, '|');
    return OstrelLib::LStringValidator::ValidateExceptName(plain, kMaxShareDescLength);
}

namespace {

// The description as stored; InvalidArgument for a forbidden word.
std::string SharedDescription(const std::string& desc, const char* command)
{
    std::string cleaned = CorpsSupportService::ShareDescription(desc);
    if (LobbyRules::ContainsForbiddenWord(cleaned))
        throw SupportRefusal(E_Corps::InvalidArgument,
                             std::string(command) + ": the description holds a forbidden word");
    return cleaned;
}

void CheckShareCode(const std::string& code, const char* command)
{
    if (code.empty() || code.size() > CorpsSupportService::kMaxShareCodeLength ||
        code.find('|') != std::string::npos)
        throw SupportRefusal(E_Corps::InvalidArgument, std::string(command) + ": the share code is " +
                                                           std::to_string(code.size()) +
                                                           " characters long or holds '|'");
}

std::shared_ptr<ReplayData> SharedReplay(const std::string& code, const char* command)
{
    CheckShareCode(code, command);
    std::shared_ptr<ReplayData> replay;
    try {
        replay = ReplayData::FromBase64(code);
    } catch (const std::exception& e) {
        throw SupportRefusal(E_Corps::InvalidArgument,
                             std::string(command) + ": the replay code: " + e.what());
    }
    if (!replay)
        throw SupportRefusal(E_Corps::InvalidArgument,
                             std::string(command) + ": the replay's version is unknown");
    return replay;
}

}  // namespace

S_ShareDeck CorpsSupportService::ShareDeck(const std::string& accountId, const C_ShareDeck& request)
{
    std::string name;
    {
        std::lock_guard lock(mLock);
        name = FindMember(request.CorpsId, accountId, "ShareDeck").Account->UserName;
    }
    const std::string desc = SharedDescription(request.Desc, "ShareDeck");
    CheckShareCode(request.DeckBase64, "ShareDeck");
    const BattleDatasheet* battle = LoadedBattleDatasheet();
    if (!battle || !DeckDataSerializer::FromBase64(request.DeckBase64, *battle))
        throw SupportRefusal(E_Corps::InvalidArgument, "ShareDeck: the deck code does not decode");
    mChat.Add(request.CorpsId, CorpsChatType2::DeckShare, accountId,
              name + "|" + desc + "|" + request.DeckBase64);
    S_ShareDeck reply;
    reply.Items = mChat.Since(request.CorpsId, request.LastChatTime);
    return reply;
}

S_ShareReplay CorpsSupportService::ShareReplay(const std::string& accountId, const C_ShareReplay& request)
{
    std::string name;
    {
        std::lock_guard lock(mLock);
        name = FindMember(request.CorpsId, accountId, "ShareReplay").Account->UserName;
    }
    const std::string desc = SharedDescription(request.Desc, "ShareReplay");
    SharedReplay(request.ReplayBase64, "ShareReplay");
    mChat.Add(request.CorpsId, CorpsChatType2::ReplayShare, accountId,
              name + "|" + desc + "|" + request.ReplayBase64);
    S_ShareReplay reply;
    reply.Items = mChat.Since(request.CorpsId, request.LastChatTime);
    return reply;
}

S_ShareFeaturedReplay CorpsSupportService::ShareFeaturedReplay(const std::string& accountId,
                                                               const C_ShareFeaturedReplay& request)
{
    std::string name;
    {
        std::lock_guard lock(mLock);
        name = FindMember(request.CorpsId, accountId, "ShareFeaturedReplay").Account->UserName;
    }
    const std::string desc = SharedDescription(request.Desc, "ShareFeaturedReplay");
    const auto replay = SharedReplay(request.ReplayBase64, "ShareFeaturedReplay");
    if (request.WinnerIndex < 0 ||
        static_cast<std::size_t>(request.WinnerIndex) >= replay->MatchInfo.Players.size())
        throw SupportRefusal(E_Corps::InvalidArgument, "ShareFeaturedReplay: WinnerIndex " +
                                                           std::to_string(request.WinnerIndex) +
                                                           " names no player of the replay");
    mChat.Add(request.CorpsId, CorpsChatType2::FeaturedReplayShare, accountId,
              name + "|" + request.ReplayBase64 + "|" + std::to_string(request.WinnerIndex) + "|" + desc);
    S_ShareFeaturedReplay reply;
    reply.Items = mChat.Since(request.CorpsId, request.LastChatTime);
    return reply;
}

void JoinCorpsSupportToRelay(CorpsSupportService& support, GameRelay& relay)
{
    support.SetListener([&relay](const std::string& corpsId, double supportTime) {
        try {
            relay.Run([&] { relay.Corps().PushSupportTime(corpsId, supportTime); });
        } catch (const std::exception&) {
        }
    });
}

void CorpsSupportService::Register(GameServer& server)
{
    const auto in = Access::SignedIn;
    server.On<C_RequestCard>("RequestCard", in, [this](const C_RequestCard& r, const Caller& caller) {
        SessionAccount(mAccounts, caller.Session);
        return Request(caller.AccountId, r);
    });
    server.On<C_SupportCard>("SupportCard", in, [this](const C_SupportCard& r, const Caller& caller) {
        SessionAccount(mAccounts, caller.Session);
        return Support(caller.AccountId, r);
    });
    server.On<C_RefreshCorpsSupport>("RefreshCorpsSupport", in,
                                     [this](const C_RefreshCorpsSupport& r, const Caller& caller) {
                                         SessionAccount(mAccounts, caller.Session);
                                         return Refresh(caller.AccountId, r);
                                     });
    server.On<C_ShareDeck>("ShareDeck", in, [this](const C_ShareDeck& r, const Caller& caller) {
        SessionAccount(mAccounts, caller.Session);
        return ShareDeck(caller.AccountId, r);
    });
    server.On<C_ShareReplay>("ShareReplay", in, [this](const C_ShareReplay& r, const Caller& caller) {
        SessionAccount(mAccounts, caller.Session);
        return ShareReplay(caller.AccountId, r);
    });
    server.On<C_ShareFeaturedReplay>("ShareFeaturedReplay", in,
                                     [this](const C_ShareFeaturedReplay& r, const Caller& caller) {
                                         SessionAccount(mAccounts, caller.Session);
                                         return ShareFeaturedReplay(caller.AccountId, r);
                                     });
}

}  // namespace TorkaServer
