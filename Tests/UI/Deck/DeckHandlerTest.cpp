// The deck sync service against the loopback server's own lobby rules: what each change sends, in which
// order, and when the local account follows it.
#include "UI/BattleTabFixture.h"

#include "Battle/ProjectFiles.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/DeckDataSerializer.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/DeckHandler.h"
#include "Scripts/UI/LogoUI.h"
#include "Server/AccountStore.h"
#include "Server/LobbyRules.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using namespace Torka;
using Cards = std::vector<std::string>;

// The faction's own deck cards of the loaded tables (no shared unit faction's, no "_Ace" variant), the
// lendable ones (up to elite) only when asked.
Cards OwnCards(Faction faction, bool lendable)
{
    Cards own;
    // The rarity test relies on the enum being ordered from low to high. Without lendable it is
    // skipped, so cards above elite are returned too.
    for (const auto& card : BattleUtil::GetFactionCards(faction))
        if (BattleUtil::GetFactionPrefix(card->id) == faction && card->id.find("_Ace") == std::string::npos &&
            (!lendable || card->rarity <= CardRarity::elite))
            own.push_back(card->id);
    return own;
}

// An SU player with the project's tables and texts, owning eight cards (a ninth is not owned), whose first
// commander has one preset of those cards and whose second was never set up; its ally US owns a card
// the player may borrow. The lobby runs on the Battle tab; the server holds the same account.
class DeckHandlerTest : public BattleTabFixture
{
protected:
    // The order matters: the tables come first because the account's cards are picked from them,
    // then the account, then the server's copy and session, and the lobby last, since opening it
    // already sends requests. Tests change the account afterwards through Change, or on the local
    // side alone when the two are meant to differ.
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        auto data = DatasheetCook::LoadGameData(Torka::Test::kDataDir);
        SetGameData(data);
        BattleDatasheet& sheet = *data->BattleDatasheet;
        ASSERT_NE(BattleUtil::FirstCategory(Faction::SU), nullptr);
        first = BattleUtil::FirstCategory(Faction::SU)->category;
        // The account made below has only SU and US data, so a GE commander is one the player does
        // not own.
        unowned = BattleUtil::FirstCategory(Faction::GE)->category;
        // A second SU commander, so that one can be chosen for the first time.
        auto row = std::make_shared<CmdrCategoryData>(*sheet.CmdrCategoryData.at(first));
        second = row->category = first + "2";
        // The index is the row count before the insert: with 10 rows, numbered from 0, the new one
        // gets 10.
        row->_index = static_cast<int32_t>(sheet.CmdrCategoryData.size());
        sheet.CmdrCategoryData[second] = row;
        // Runs after the insert so that the indices take in the new commander as well.
        sheet.BuildIndices();
        ASSERT_TRUE(UseProjectStrings());

        const Cards ownCards = OwnCards(Faction::SU, false);
        // Eight cards fill the deck and the ninth serves as the card that is not owned.
        ASSERT_GE(ownCards.size(), 9u);
        own.assign(ownCards.begin(), ownCards.begin() + 8);
        notOwned = ownCards[8];
        const Cards allyCards = OwnCards(Faction::US, true);
        ASSERT_FALSE(allyCards.empty());
        lent = allyCards.front();

        auto account = std::make_shared<Account>();
        account->Id = "PLAYERA001";
        account->UserName = "Tester";
        auto su = AccountFaction::Create(Faction::SU, 0);
        su->ArenaNum = ArenaType::arena_1;
        su->FactionLevel = {5, 0};  // presets 1 and 2 are open
        // Drops whatever Create granted, so that the eight cards added next are the whole
        // inventory.
        su->CardInven.clear();
        for (const std::string& id : own)
            su->SetCardInvenInfo(id, CardInvenInfo(3, 2));
        su->CmdrData.clear();
        const auto firstCmdr = su->CreateCmdrData(first);
        // Leaves exactly one preset, so presets 1 and 2 are open by level but have no deck yet.
        // The check below is needed because growing an empty list would add a null pointer.
        firstCmdr->DeckData.resize(1);
        ASSERT_NE(firstCmdr->DeckData[0], nullptr);
        firstCmdr->DeckData[0]->Cards = own;
        // The deck names its commander but has no card list, which is the state of a commander
        // that was never chosen.
        su->CmdrData[second] = std::make_shared<CmdrData>(
            std::make_shared<DeckData>(DeckData{second, std::nullopt, std::nullopt}));
        account->Factions[Faction::SU] = su;
        auto us = AccountFaction::Create(Faction::US, 0);
        us->CardInven.clear();
        us->SetCardInvenInfo(lent, CardInvenInfo(4, 1));
        account->Factions[Faction::US] = us;
        SetAccount(account);
        // With no preset remembered for any commander, the current one is preset 0.
        GetLocalData()->CurrentCategory = first;
        GetLocalData()->CategoryPreset.clear();

        store = std::make_unique<TorkaServer::AccountStore>();
        store->Save(*account);
        TorkaServer::Session session;
        // Uses the client's own session id, so that its requests are matched to the account saved
        // in the store.
        session.Id = GetServerComm()->SessionId();
        session.Key = std::vector<uint8_t>(16, 5);
        session.AccountId = account->Id;
        server->OpenSession(session);
        service = std::make_unique<TorkaServer::LobbyService>(*server, *store);
        service->Register();
        // Answers with the stored account, which is how the client gets the server's state back
        // after a failed change.
        server->On<C_LoadAccount>("LoadAccount", TorkaServer::Access::SignedIn,
                                  [this](const C_LoadAccount&, const TorkaServer::Caller& caller) {
                                      S_LoadAccount reply;
                                      reply.Account = store->Find(caller.AccountId);
                                      return reply;
                                  });
        // As the boot does: an answered request's account (the lobby's event refresh) reaches the lobby.
        LogoUI::RelayAccountUpdates();
        OpenLobby();
        // Lets the requests of the opening lobby finish before the recorded calls are cleared and
        // the requests counted; a late one would otherwise show up in a test's Sent().
        RunUntilIdle();
        LobbyShell::Reset();
        served = server->Requests().size();
    }
    void TearDown() override
    {
        // The service was built on a reference to the store, so it is released before the store.
        BattleTabFixture::TearDown();
        service.reset();
        store.reset();
    }

    // The same change to the local and the stored account.
    void Change(const std::function<void(Account&)>& change)
    {
        // The callback runs twice, once on each account. It must reach its data through its
        // argument, because a captured pointer into one account would leave the other unchanged.
        change(*GetAccount());
        store->Update(GetAccount()->Id, change);
    }
    // The paths sent since the set-up, in order.
    std::vector<std::string> Sent() const
    {
        // Both iterators must come from the same list, hence the local copy. If the set-up made 5
        // requests and there are 7 now, the last two are returned.
        const auto all = Requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(served), all.end()};
    }
    // Index 0 is the first request after the set-up, as in Sent(). An index past the end throws,
    // so check Sent() before reading a record.
    template <class C> C SentRecord(std::size_t index) const
    {
        return TorkaServer::ReadRecord<C>(server->Requests().at(served + index));
    }
    // An empty result means either that the preset has no deck or that its deck has no card list.
    static std::optional<Cards> CardsOf(const std::shared_ptr<DeckData>& deck)
    {
        return deck != nullptr ? deck->Cards : std::nullopt;
    }
    static std::optional<Cards> LocalCards(const std::string& cmdr, int32_t preset)
    {
        return CardsOf(GetAccount()->GetDeckData(cmdr, preset));
    }
    std::optional<Cards> StoredCards(const std::string& cmdr, int32_t preset) const
    {
        return CardsOf(store->Find(GetAccount()->Id)->GetDeckData(cmdr, preset));
    }
    // The lease is looked up under SU, the borrowing faction, by commander and preset, and not
    // under the ally that owns the card.
    std::optional<std::string> StoredLease(const std::string& cmdr, int32_t preset) const
    {
        return store->Find(GetAccount()->Id)
            ->GetFactionData(Faction::SU)
            ->LendLeaseInfo.GetLendCardId(LendLeaseInfo::MakeKey(cmdr, preset));
    }
    // The code is read against the loaded tables. The result is null when it does not read back,
    // so tests check it before use.
    static std::shared_ptr<DeckData> Decode(const std::string& code)
    {
        return DeckDataSerializer::FromBase64(code, *GetGameData()->BattleDatasheet);
    }
    // The own cards with the last one lent by the ally.
    Cards WithLentLast() const
    {
        Cards cards = own;
        cards.back() = lent;
        return cards;
    }
    // Frames until the server has been sent `path` (its answer may still be on its way).
    void RunUntilSent(const std::string& path)
    {
        // The base's Sent(path) has to be named in full because the Sent() above hides it. The
        // limit ends the loop when the request never comes, and the caller's own checks then fail
        // instead of the test hanging.
        for (int i = 0; i < 2000 && !BattleTabFixture::Sent(path); ++i) {
            Host::WebRequest::AdvanceAll(5);
            Frames(1, 0.02f);
        }
    }
    static bool ShowedGenericError() { return RecordedPrefix("ShowGenericError"); }

    // Declared before the service, so that it is also destroyed after it.
    std::unique_ptr<TorkaServer::AccountStore> store;
    std::unique_ptr<TorkaServer::LobbyService> service;
    std::size_t served = 0;
    std::string first, second, unowned;
    Cards own;
    std::string notOwned;
    std::string lent;
};

TEST_F(DeckHandlerTest, AFirstChosenCommanderGetsTheShownDeckWithItsLeaseBeforeTheDeck)
{
    // The shown deck of the first commander gets a lent last card, with the lease to match, on
    // both sides. Choosing the second commander, who has no cards, then has to carry over both the
    // cards and the lease.
    Change([&](Account& account) {
        account.GetDeckData(first, 0)->Cards = WithLentLast();
        account.GetFactionData(Faction::SU)->LendLeaseInfo.CreateLendLeaseCard(first, 0, lent, 4);
    });
    ASSERT_TRUE(DeckHandler::ChangeCmdr(second));
    EXPECT_EQ(GetLocalData()->CurrentCategory, second);
    EXPECT_EQ(LocalCards(second, 0), WithLentLast()) << "stored before any reply";

    RunUntilIdle();
    // The lease goes first here, while a copied deck with a card that is not owned sends the deck
    // first and the lease second.
    ASSERT_EQ(Sent(), (std::vector<std::string>{"lendlease", "deck"}));
    const auto lease = SentRecord<C_LendLease>(0);
    EXPECT_EQ(lease.PresetIndex, 0);
    EXPECT_EQ(lease.LeaseCardId, lent);
    const auto deck = SentRecord<C_Deck>(1);
    EXPECT_EQ(deck.PresetIndex, 0);
    ASSERT_NE(Decode(deck.DeckBase64), nullptr);
    // The commander travels inside the deck code, not beside it as the preset index does, so the
    // copied deck has to name the new commander.
    EXPECT_EQ(Decode(deck.DeckBase64)->Category, second);
    EXPECT_EQ(Decode(deck.DeckBase64)->Cards, WithLentLast());
    EXPECT_EQ(StoredCards(second, 0), WithLentLast());
    EXPECT_EQ(StoredLease(second, 0), lent);
    EXPECT_FALSE(ShowedGenericError());
}

TEST_F(DeckHandlerTest, RefusedChoicesChangeAndSendNothing)
{
    struct Case
    {
        const char* what;
        std::function<bool()> choose;
    };
    const std::vector<Case> cases{
        {"no commander", [] { return DeckHandler::ChangeCmdr(""); }},
        {"the current commander", [&] { return DeckHandler::ChangeCmdr(first); }},
        {"a commander not owned", [&] { return DeckHandler::ChangeCmdr(unowned); }},
        {"the current preset", [] { return DeckHandler::ChangePreset(0); }},
    };
    // The cases share one fixture because none may change anything. Sent() covers the whole test,
    // so a request from one case would also fail those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.choose());
        RunUntilIdle();
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(GetLocalData()->CurrentCategory, first);
        EXPECT_EQ(DeckHandler::CurrentPreset(), 0);
    }
}

TEST_F(DeckHandlerTest, PresetTwoOfAOnePresetCommanderBecomesCurrentAtTheCopysReply)
{
    // Taken before the change. The code does not hold the preset index, so the copy sent for
    // preset 2 must equal it exactly.
    const std::string presetZeroCode =
        DeckDataSerializer::ToBase64(*GetGameData()->BattleDatasheet, *GetAccount()->GetDeckData(first, 0));
    // True means that the change was accepted, not that it is done: preset 2 has no deck, so it
    // becomes current only once the server has answered the copy.
    ASSERT_TRUE(DeckHandler::ChangePreset(2));
    EXPECT_EQ(DeckHandler::CurrentPreset(), 0) << "before the reply";

    RunUntilIdle();
    ASSERT_EQ(Sent(), std::vector<std::string>{"deck"});
    const auto deck = SentRecord<C_Deck>(0);
    EXPECT_EQ(deck.PresetIndex, 2);
    EXPECT_EQ(deck.DeckBase64, presetZeroCode);
    EXPECT_EQ(DeckHandler::CurrentPreset(), 2);
    EXPECT_EQ(LocalCards(first, 2), own);
    EXPECT_EQ(StoredCards(first, 2), own);

    EXPECT_FALSE(DeckHandler::ChangePreset(2)) << "the current preset again";
    RunUntilIdle();
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(DeckHandlerTest, ACopiedDeckLosesItsAceSuffixAndItsNoticeNamesTheSlot)
{
    DeckData shared = *GetAccount()->GetDeckData(first, 0);
    // The reversed order tells the copy apart from the deck already in preset 0. The expected ids
    // are taken before the suffix is added, the caller's after it.
    std::reverse(shared.Cards->begin(), shared.Cards->end());
    Cards expected = *shared.Cards;
    (*shared.Cards)[0] += "_Ace";
    const Cards callers = *shared.Cards;

    DeckHandler::RequestDeckCopyWithNotify(shared, 2);
    EXPECT_EQ(*shared.Cards, callers) << "the caller's deck keeps its ids";
    RunUntilIdle();
    ASSERT_EQ(Sent(), std::vector<std::string>{"deck"});
    const auto deck = SentRecord<C_Deck>(0);
    EXPECT_EQ(deck.PresetIndex, 2);
    ASSERT_NE(Decode(deck.DeckBase64), nullptr);
    EXPECT_EQ(Decode(deck.DeckBase64)->Cards, expected);
    EXPECT_EQ(LocalCards(first, 2), expected);
    EXPECT_EQ(DeckHandler::CurrentPreset(), 2);
    // The notice counts slots from one, so preset index 2 is shown as slot 3.
    EXPECT_TRUE(Recorded("ShowNotify: The deck was copied to " + String()->CmdrCategoryName(first) +
                         " slot 3. [fail]"));
    EXPECT_EQ(lobby->ActiveTabPage(), lobby->GetTab(LobbyTab::Deck)) << "the lobby is on top";
}

TEST_F(DeckHandlerTest, ACopyWhoseLastCardIsNotOwnedIsAppliedAtTheLendLeaseReply)
{
    // Gives preset 1 the own cards on both sides, so that the check before the reply has a known
    // old deck to find. Each account gets a deck object of its own.
    Change([&](Account& account) {
        account.SetDeckData(std::make_shared<DeckData>(*account.GetDeckData(first, 0)), 1);
    });
    DeckData copied = *GetAccount()->GetDeckData(first, 0);
    copied.Cards = WithLentLast();
    TorkaServer::Fault slow;
    // The delay leaves a gap between the lend-lease request and its answer; RunUntilSent stops
    // inside it, where the copy must not show yet.
    slow.DelayMs = 300;
    server->InjectFault("LendLease", slow);

    DeckHandler::RequestDeckCopy(copied, 1);
    RunUntilSent("lendlease");
    EXPECT_EQ(LocalCards(first, 1), own) << "not before the lend-lease reply";
    EXPECT_EQ(DeckHandler::CurrentPreset(), 0);

    RunUntilIdle();
    ASSERT_EQ(Sent(), (std::vector<std::string>{"deck", "lendlease"}));
    EXPECT_EQ(SentRecord<C_Deck>(0).PresetIndex, 1);
    const auto lease = SentRecord<C_LendLease>(1);
    EXPECT_EQ(lease.PresetIndex, 1);
    EXPECT_EQ(lease.LeaseCardId, lent);
    EXPECT_EQ(LocalCards(first, 1), WithLentLast());
    EXPECT_EQ(DeckHandler::CurrentPreset(), 1);
    EXPECT_EQ(StoredLease(first, 1), lent);
    EXPECT_FALSE(ShowedGenericError());
}

TEST_F(DeckHandlerTest, FailuresShowTheGenericErrorAndTakeTheServersAccount)
{
    struct Case
    {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Case> cases{
        {"a deck the server refuses",
         [&] {
             // Works on a copy, so the local account changes through SyncDeckData alone. The
             // refusal then has to undo a change that was already stored.
             auto deck = std::make_shared<DeckData>(*GetAccount()->GetDeckData(first, 0));
             (*deck->Cards)[2] = notOwned;
             DeckHandler::SyncDeckData(deck, 0);
             EXPECT_EQ((*LocalCards(first, 0))[2], notOwned) << "stored before the reply";
         }},
        {"a copy whose code does not read back",
         [&] {
             // This handler accepts any deck, so the failure can only come from the client reading
             // its own code back.
             server->SetHandler("Deck", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                 return TorkaServer::RecordReply(S_Deck{});
             });
             DeckData nine = *GetAccount()->GetDeckData(first, 0);
             // A ninth card makes the deck too long for its code to be read back.
             nine.Cards->push_back(notOwned);
             DeckHandler::RequestDeckCopy(nine, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh account. The lambdas capture the fixture and read its
        // members when they run, so they see the rebuilt values.
        TearDown();
        SetUp();
        GetAccount()->TotalGold = 1;  // only the server's account has the stored gold
        c.act();
        RunUntilIdle();
        EXPECT_EQ(Sent(), (std::vector<std::string>{"deck", "loadaccount"}));
        EXPECT_TRUE(ShowedGenericError());
        EXPECT_EQ(LocalCards(first, 0), own);
        // The local 1 has been replaced by the stored 0, which shows that the whole account was
        // taken over and not just the deck.
        EXPECT_EQ(GetAccount()->TotalGold, 0);
    }
}

}  // namespace
}  // namespace TorkaTest
