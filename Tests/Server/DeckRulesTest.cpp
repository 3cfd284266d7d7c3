// The loopback server's deck commands applied to an account: "Deck" and "LendLease" store a preset's deck
// (and its lent card) only when the account may field it, whatever the client claims; "ClearNewCards"
// clears new-card marks.
#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DeckDataSerializer.h"
#include "Server/ExpectRefused.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace TorkaServer {
namespace {

using namespace Torka;

// The faction's own deck cards (no shared unit faction's, no "_Ace" variant) of the loaded tables.
std::vector<std::shared_ptr<CardData>> OwnCards(Faction faction)
{
    // Both calls for one faction keep the order of `GetFactionCards`, so the fixture can pick
    // cards by position.
    std::vector<std::shared_ptr<CardData>> own;
    for (const auto& card : BattleUtil::GetFactionCards(faction))
        if (BattleUtil::GetFactionPrefix(card->id) == faction && card->id.find("_Ace") == std::string::npos)
            own.push_back(card);
    return own;
}

// An SU account owning eight SU cards (a ninth is not owned) with the first SU commander, beside its
// ally US owning two cards it may lend and an epic one.
class DeckRulesTest : public Test::LobbyRulesTest
{
protected:
    // Builds the ownership that the refusal cases depend on: eight SU cards held and one known to
    // be missing, two lendable US cards held and one missing, and one epic US card held. The table
    // lookups come after the base fixture's own set-up. A failed ASSERT here is fatal, so Google
    // Test skips the test body rather than running it on a half-built account.
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        account.Id = "acc";
        // Faction data may begin with cards of its own, so every id `OwnCards` yields is erased
        // before the chosen eight are put in. Ids it filters out stay as they were.
        AccountFaction& su = account.GetOrCreateFactionData(Faction::SU);
        for (const auto& card : OwnCards(Faction::SU))
            su.CardInven.erase(card->id);
        const auto suCards = OwnCards(Faction::SU);
        ASSERT_GE(suCards.size(), 9u);
        // Nine ids are taken and the last is split off: positions 0 to 7 end up in `own`, position
        // 8 becomes `notOwned`.
        for (std::size_t i = 0; i < 9; ++i)
            own.push_back(suCards[i]->id);
        notOwned = own.back();
        own.pop_back();
        // Level 3 with a count of 2, the values the `ClearNewCards` test expects to find
        // untouched.
        for (const std::string& id : own)
            su.SetCardInvenInfo(id, CardInvenInfo(3, 2));
        category = BattleUtil::FirstCategory(Faction::SU)->category;
        // Created only when absent, so a commander that came with the faction data keeps its
        // presets.
        if (!su.GetCmdr(category))
            su.CreateCmdrData(category);

        AccountFaction& us = account.GetOrCreateFactionData(Faction::US);
        us.CardInven.clear();
        // The first three cards of elite rarity or below go to `lendable`, and the first one above
        // elite becomes `epic`. Once three are found, further cards of low rarity match neither
        // branch and are passed over.
        for (const auto& card : OwnCards(Faction::US)) {
            if (card->rarity <= CardRarity::elite && lendable.size() < 3)
                lendable.push_back(card->id);
            else if (card->rarity > CardRarity::elite && epic.empty())
                epic = card->id;
        }
        ASSERT_EQ(lendable.size(), 3u);
        ASSERT_FALSE(epic.empty());
        // The third card is lendable by rarity but never enters the US inventory, so a refusal of
        // it can only come from ownership.
        allyNotOwned = lendable.back();
        lendable.pop_back();
        // The two levels differ (4 and 6) so that a lease shows which card's level was copied into
        // it.
        us.SetCardInvenInfo(lendable[0], CardInvenInfo(4, 1));
        us.SetCardInvenInfo(lendable[1], CardInvenInfo(6, 1));
        us.SetCardInvenInfo(epic, CardInvenInfo(2, 1));
    }

    // Encodes a deck the way a client would send it. An empty `cmdr` stands for the fixture's own
    // commander; the cards are not checked here, which lets the tests encode decks that must be
    // refused.
    std::string Code(const std::vector<std::string>& cards, const std::string& cmdr = {},
                     std::vector<std::string> skills = {}) const
    {
        DeckData deck{cmdr.empty() ? category : cmdr, cards, std::move(skills)};
        return DeckDataSerializer::ToBase64(*data->BattleDatasheet, deck);
    }
    // The owned cards with the last one replaced.
    std::vector<std::string> WithLast(const std::string& last) const
    {
        // Works on a copy, so `own` stays the reference list. The last slot, index 7, is the one
        // place where a card of the ally is accepted.
        std::vector<std::string> cards = own;
        cards.back() = last;
        return cards;
    }
    // Looks the preset up anew on each call, so a test sees the state after the latest command.
    std::shared_ptr<DeckData> Stored(int32_t preset) const { return account.GetDeckData(category, preset); }
    std::string Json() const { return OstrelLib::LJson::ToJson(account); }

    Account account;
    // Id of the first SU commander, used as the deck's `Category` and as part of the lease key.
    std::string category;
    std::vector<std::string> own;  // the eight owned SU cards
    std::string notOwned;          // an SU card not owned
    // After `SetUp`, two US cards of elite rarity or below, held by the US faction at levels 4 and
    // 6.
    std::vector<std::string> lendable;
    // A US card above elite rarity that the US faction holds; whether it may be lent depends on
    // the event and therefore on the clock.
    std::string epic;
    std::string allyNotOwned;  // a lendable US card the ally does not own
};

// A refusal of the rule (code 0) for the reason `why` (found in its text) that leaves the account as it
// was.
void ExpectRefusedUnchanged(const Account& account, const std::function<void()>& rule,
                            const std::string& what, const std::string& why)
{
    // The whole account is compared as JSON, so a partial write in any serialized member shows up,
    // not just one in the deck. It also lets a table of cases share one account, since each case
    // must leave it as the next one expects.
    const std::string before = OstrelLib::LJson::ToJson(account);
    ExpectRefused(rule, what, why);
    EXPECT_EQ(OstrelLib::LJson::ToJson(account), before) << what << ": the account changed";
}

TEST_F(DeckRulesTest, DeckStoresThePresetGrowingThePresetList)
{
    // Reversed, so the comparison below also proves that the order of the cards is stored.
    std::vector<std::string> cards(own.rbegin(), own.rend());
    LobbyRules::Deck(account, C_Deck{Code(cards), 0});
    ASSERT_NE(Stored(0), nullptr);
    EXPECT_EQ(Stored(0)->Cards, cards);
    EXPECT_EQ(Stored(0)->Category, category);

    // Preset 2 of a one-preset commander: the presets up to it exist afterwards, so it may be current.
    account.GetFactionData(Faction::SU)->FactionLevel.Level = 5;  // the level presets 1 and 2 open at
    // A changed order tells preset 2's deck from the one already stored in preset 0.
    std::swap(cards[1], cards[4]);
    LobbyRules::Deck(account, C_Deck{Code(cards), 2});
    // Storing at index 2 makes the list three long (0, 1, 2). The gap at index 1 is filled with
    // the incoming deck, while preset 0 keeps its earlier order.
    ASSERT_EQ(account.GetCmdrData(category)->DeckData.size(), 3u);
    EXPECT_EQ(Stored(2)->Cards, cards);
    EXPECT_EQ(Stored(1)->Cards, cards);
    EXPECT_NE(Stored(0)->Cards, cards);
}

TEST_F(DeckRulesTest, DeckWithAnOwnLastCardReturnsTheLeaseAndAnAllyLastCardKeepsIt)
{
    // A reference into the account, so the checks below see what each command did to the leases.
    LendLeaseInfo& leases = account.GetFactionData(Faction::SU)->LendLeaseInfo;
    // Leases are kept per commander and preset, so this key concerns preset 0 alone.
    const std::string key = LendLeaseInfo::MakeKey(category, 0);
    // The lease is for `lendable[0]`, but the next deck ends in `lendable[1]`. The lease therefore
    // has to survive because the last card is the ally's, not because it matches the leased card.
    leases.CreateLendLeaseCard(key, lendable[0], 4);
    // A copied deck whose last card is the ally's comes before its "LendLease": stored, lease kept.
    LobbyRules::Deck(account, C_Deck{Code(WithLast(lendable[1])), 0});
    EXPECT_EQ(Stored(0)->Cards, WithLast(lendable[1]));
    EXPECT_TRUE(leases.HaveCard(key, lendable[0]));
    LobbyRules::Deck(account, C_Deck{Code(own), 0});
    EXPECT_EQ(Stored(0)->Cards, own);
    EXPECT_FALSE(leases.LeasedCards.contains(key));
}

TEST_F(DeckRulesTest, DeckRefusesWhatTheAccountMayNotFieldAndStoresNothing)
{
    const std::vector<std::string> seven(own.begin(), own.end() - 1);
    std::vector<std::string> duplicate = own;
    // Still eight entries, but only seven distinct ids, which is why this case and the seven-card
    // one expect the same text.
    duplicate[3] = duplicate[0];
    std::vector<std::string> twoLent = WithLast(lendable[1]);
    // US cards now stand at indices 6 and 7. Only the last slot may hold an ally's card, so the
    // refusal names `lendable[0]`, although the ally owns it.
    twoLent[6] = lendable[0];
    std::vector<uint8_t> bytes = OstrelLib::LUtil::FromBase64(Code(own));
    bytes[2] = bytes[3] = 0xFF;  // the first card's index names no row
    const std::string unknownCard = OstrelLib::LUtil::ToBase64(bytes);
    bytes = OstrelLib::LUtil::FromBase64(Code(own));
    // The cut is made on the decoded bytes, which are then encoded again. The text stays valid
    // Base64 and the failure has to come from reading the deck itself.
    bytes.resize(bytes.size() - 4);
    const std::string cut = OstrelLib::LUtil::ToBase64(bytes);
    // Takes the first active skill belonging to this commander, so the refusal is about the skill
    // not being open and not about a skill of another commander.
    std::string activeSkill;
    for (const auto& [id, skill] : data->BattleDatasheet->CmdrSkillData)
        if (skill && skill->category == category && skill->kind == CmdrSkillKind::active &&
            activeSkill.empty())
            activeSkill = id;
    // An empty id would make the skill case test something else.
    ASSERT_FALSE(activeSkill.empty());

    const std::string unread = "the deck code cannot be read";
    const std::string notFielded = "may not field the deck";
    // These refusals share code 0, so `why` is what proves that the intended rule fired. Presets
    // -1 and 3 lie outside the range 0 to 2 and get their own text; preset 1 is in range but
    // refused because this test leaves the faction level alone.
    const struct
    {
        const char* what;
        std::string code;
        int32_t preset;
        std::string why;
    } cases[] = {
        {"seven cards", Code(seven), 0, "7 distinct cards, not 8"},
        {"a duplicate card", Code(duplicate), 0, "7 distinct cards, not 8"},
        {"a card not owned", Code(WithLast(notOwned)), 0, "does not own " + notOwned},
        {"an ally card before the last slot", Code(twoLent), 0, "does not own " + lendable[0]},
        {"an ally card the ally does not own", Code(WithLast(allyNotOwned)), 0,
         "does not own " + allyNotOwned},
        {"a card index naming no row", unknownCard, 0, unread},
        {"a cut code", cut, 0, unread},
        {"text that is not Base64", "!!not a deck!!", 0, unread},
        {"an empty code", "", 0, unread},
        {"preset -1", Code(own), -1, "no deck preset -1"},
        {"preset 3", Code(own), 3, "no deck preset 3"},
        {"preset 1 before it opens", Code(own), 1, notFielded},
        {"a commander of a faction not opened", Code(own, BattleUtil::FirstCategory(Faction::GE)->category),
         0, "no faction of commander"},
        {"a skill not opened", Code(own, {}, {activeSkill}), 0, notFielded},
    };
    for (const auto& c : cases)
        ExpectRefusedUnchanged(
            account,
            [&] {
                LobbyRules::Deck(account, C_Deck{c.code, c.preset});
            },
            c.what, c.why);
}

TEST_F(DeckRulesTest, LendLeaseRecordsTheAllyCardAtTheAllyLevelReplacingTheEarlierLease)
{
    const std::string key = LendLeaseInfo::MakeKey(category, 0);
    // `LendLease` takes the full deck and the lent card's id, and stores both the deck and the
    // lease in one command.
    const auto reply =
        LobbyRules::LendLease(account, C_LendLease{Code(WithLast(lendable[0])), lendable[0], 0});
    EXPECT_EQ(reply.LendLeaseCardId, lendable[0]);
    EXPECT_EQ(Stored(0)->Cards, WithLast(lendable[0]));
    const LendLeaseInfo& leases = account.GetFactionData(Faction::SU)->LendLeaseInfo;
    EXPECT_EQ(leases.LeasedCards.at(key).Id, lendable[0]);
    // The level comes from the US inventory, where `SetUp` put this card at 4; the request carries
    // no level.
    EXPECT_EQ(leases.LeasedCards.at(key).Level, 4);

    LobbyRules::LendLease(account, C_LendLease{Code(WithLast(lendable[1])), lendable[1], 0});
    // The second lease uses the same commander and preset, so it overwrites the entry under `key`
    // and the count stays at one.
    EXPECT_EQ(leases.LeasedCards.size(), 1u);
    EXPECT_EQ(leases.LeasedCards.at(key).Id, lendable[1]);
    EXPECT_EQ(leases.LeasedCards.at(key).Level, 6);
    EXPECT_EQ(Stored(0)->Cards, WithLast(lendable[1]));
}

TEST_F(DeckRulesTest, LendLeaseRefusesAnOwnCardAnotherCardThanTheLastAndASecondLentCard)
{
    std::vector<std::string> twoLent = WithLast(lendable[1]);
    twoLent[6] = lendable[0];
    // In the second case the deck ends in `lendable[0]` while the request names `lendable[1]`.
    // Both are owned by the ally, so only the mismatch can cause the refusal.
    const struct
    {
        const char* what;
        std::vector<std::string> cards;
        std::string lease;
        std::string why;
    } cases[] = {
        {"an owned card", own, own.back(), "owns " + own.back() + ", which is not lent"},
        {"a card that is not the last", WithLast(lendable[0]), lendable[1], "is not the deck's last card"},
        {"a second lent card", twoLent, lendable[1], "does not own " + lendable[0]},
        {"a card the ally does not own", WithLast(allyNotOwned), allyNotOwned,
         "does not own " + allyNotOwned},
        {"a card not owned in the alliance", WithLast(notOwned), notOwned, "does not own " + notOwned},
    };
    for (const auto& c : cases)
        ExpectRefusedUnchanged(
            account,
            [&] {
                LobbyRules::LendLease(account, C_LendLease{Code(c.cards), c.lease, 0});
            },
            c.what, c.why);
}

TEST_F(DeckRulesTest, AnEpicAllyCardIsLentOnlyDuringTheEpicLendLeaseEvent)
{
    // The epic lend-lease event of the tables runs from 2024-01-01; the fixture's clock is in it.
    ASSERT_NE(BattleUtil::QueryLendLeaseEpicEvent(account.TimeZone), nullptr);
    // Succeeds first with the event running, which shows that the later refusals come from the
    // date and not from the card.
    LobbyRules::LendLease(account, C_LendLease{Code(WithLast(epic)), epic, 0});
    EXPECT_EQ(Stored(0)->Cards, WithLast(epic));

    // A month before the event starts. The ASSERT below confirms that the clock change reaches the
    // event query.
    SetNow(OstrelLib::DateTime(2023, 12, 1, 12, 0, 0));
    ASSERT_EQ(BattleUtil::QueryLendLeaseEpicEvent(account.TimeZone), nullptr);
    ExpectRefusedUnchanged(
        account,
        [&] {
            LobbyRules::LendLease(account, C_LendLease{Code(WithLast(epic)), epic, 0});
        },
        "LendLease of an epic card", epic + " may not be lent");
    // Preset 0 already holds this very deck and its lease, yet sending it again through `Deck` is
    // refused: the event is checked at each store, not only when the card is first lent.
    ExpectRefusedUnchanged(
        account,
        [&] {
            LobbyRules::Deck(account, C_Deck{Code(WithLast(epic)), 0});
        },
        "Deck with an epic lent card", epic + " may not be lent");
}

TEST_F(DeckRulesTest, ClearNewCardsClearsTheListedMarksOnly)
{
    AccountFaction& su = *account.GetFactionData(Faction::SU);
    for (std::size_t i = 0; i < 3; ++i) {
        // Same level and count as in `SetUp`, so the mark is the only thing that changes.
        CardInvenInfo info(3, 2);
        info.IsNewCard = true;
        su.SetCardInvenInfo(own[i], info);
    }
    const std::size_t entries = su.CardInven.size();
    // The id not held stands between two held ones, so the command has to pass over it and still
    // clear `own[1]`.
    const auto reply =
        LobbyRules::ClearNewCards(account, C_ClearNewCards{Faction::SU, {own[0], notOwned, own[1]}});
    ASSERT_NE(reply.Account, nullptr);
    // The marks are read from the account in the reply, the one the client would go on with.
    const AccountFaction& replied = *reply.Account->GetFactionData(Faction::SU);
    for (std::size_t i = 0; i < 3; ++i) {
        const CardInvenInfo info = replied.GetCardInvenInfo(own[i], {});
        // Only `own[2]` was left out of the request, so it alone is still marked as new.
        EXPECT_EQ(info.IsNewCard, i == 2) << own[i];
        EXPECT_EQ(info.Level, 3) << own[i];
        EXPECT_EQ(info.CardCount, 2) << own[i];
    }
    EXPECT_EQ(su.CardInven.size(), entries) << "an id not held gains no entry";

    ExpectRefusedUnchanged(
        account,
        [&] {
            LobbyRules::ClearNewCards(account, C_ClearNewCards{Faction::GE, {own[2]}});
        },
        "a faction not opened", "no faction GE");
}

}  // namespace
}  // namespace TorkaServer
