// Guessing room keys over HTTP, on a hand-stepped server clock: after ten joins of no room within a minute
// a session's joins of a friendly room ("EnterFriendlyMatch", error 3) and of a party room ("TeamPlayRoom",
// error 1) are refused without a look at the rooms, the right key too, until the minute has passed; other
// sessions go on. And the friendly room's settings and faction choice as the server answers them.
#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/SharedConst.h"
#include "Server/FriendService.h"
#include "Server/GameRelay.h"
#include "Server/GameServer.h"
#include "Server/MatchService.h"
#include "Server/PartyService.h"
#include "Server/RelayPartyRoom.h"
#include "Server/RequestDecoding.h"
#include "Server/WrongKeyLimit.h"
#include "Share/LobbyRulesFixture.h"

#include <httplib.h>

#include <functional>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace TorkaServer {
namespace RoomKeyLimitTesting {

using namespace Torka;

// Drives a GameServer over loopback HTTP with enciphered bodies, and WrongKeyLimit on its own. The
// fixture opens the sessions, gives the server a clock that reads its seconds field and registers
// the friend and party services before the server starts. Kinds() puts both room commands behind
// the same create and join calls, so one test body runs over both. Post hands back status, error
// code and deciphered text for the tests to compare. Time passes only when a test adds to seconds,
// so no test waits.
const std::vector<uint8_t> kSessionKey = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
// Each of these ids serves as account id and as session id, since SetUp opens every account's
// first session under the account's own id.
const std::string kHostId = "HOSTKEY001";
const std::string kGuessId = "GUESSKEY02";
const std::string kOtherId = "OTHERKEY03";

// A refusal is judged by status and code alone: text stays empty unless the status is 200, and
// code is empty when the reply has no such header.
struct Answered
{
    int status = 0;
    std::string code;  // "qv.err"
    std::string text;  // the deciphered reply
};

// The first number after `"name":` in a reply.
int32_t NumberOf(const std::string& json, const std::string& name)
{
    // The name goes into the pattern as it is, so it must hold no regex characters. Only digits
    // match: a negative or quoted value throws like a missing one.
    std::smatch match;
    if (!std::regex_search(json, match, std::regex("\"" + name + "\":\\s*([0-9]+)")))
        throw std::runtime_error(name + " not in " + json);
    return std::stoi(match[1]);
}

class RoomKeyLimitTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        for (const std::string& id : {kHostId, kGuessId, kOtherId}) {
            Account account;
            account.Id = id;
            account.UserName = id.substr(0, 4);
            // The last test relies on these parts: US is opened at arena 1, GE exists but is not
            // opened, and SU gets no part at all.
            account.GetOrCreateFactionData(Faction::US).ArenaNum = ArenaType::arena_1;
            account.GetOrCreateFactionData(Faction::GE);  // a part still at arena 0
            accounts.Save(account);
            server.OpenSession(Session{id, kSessionKey, id, 0});
        }
        // A second session of the guessing account, signed in elsewhere.
        server.OpenSession(Session{"again", kSessionKey, kGuessId, 0});
        // Party room requests must name a commander category. The empty() check keeps the first US
        // one in the table's order.
        for (const auto& [category, row] : data->BattleDatasheet->CmdrCategoryData)
            if (row && row->faction == Faction::US && usCategory.empty())
                usCategory = category;
        ASSERT_FALSE(usCategory.empty());
        // The lambda reads the field at each call, so adding to seconds takes effect from the next
        // request on.
        server.SetClock([this] { return seconds; });
        matches = std::make_unique<MatchService>(server);
        // The relay is here because the friend service needs one. No test starts a battle, so the
        // callback that would set one up throws.
        relay = std::make_unique<GameRelay>(
            *matches,
            [](const std::vector<WaitingPlayer>&) -> MatchInfoData {
                throw std::runtime_error("no battles here");
            },
            [](const MatchInfoData&) { return std::vector<uint8_t>{}; });
        relay->Start(0);
        RegisterFriendService(server, accounts, *relay, data->BattleDatasheet->Hash);
        RegisterPartyService(server, accounts, partyRooms);
        // Port 0 lets the system pick a free port, and Post connects to the one returned here.
        port = server.Start(0);
    }
    void TearDown() override
    {
        // The server stops first: the friend service was registered with *relay, and a request
        // served after the reset could reach a destroyed relay.
        server.Stop();
        relay.reset();
        LobbyRulesTest::TearDown();
    }
    Answered Post(const std::string& path, const std::string& json, const std::string& session)
    {
        httplib::Client client("127.0.0.1", port);
        const std::vector<uint8_t> body = EncodeBody(json, kSessionKey);
        const auto result = client.Post(("/tp257/1/" + path).c_str(), {{"qv.sid", session}},
                                        std::string(body.begin(), body.end()), "application/octet-stream");
        // No HTTP answer at all is thrown as an error, so it cannot pass for a refusal with an
        // empty code.
        if (!result)
            throw std::runtime_error("no answer to " + path);
        Answered answer{result->status, result->get_header_value("qv.err"), result->body};
        if (answer.status == 200) {
            const std::vector<uint8_t> bytes(result->body.begin(), result->body.end());
            answer.text = DecodeBody(bytes, kSessionKey, 1 << 20);
        }
        return answer;
    }
    // Decimal text, spliced unquoted into the request JSON. It is the same hash the friend service
    // was registered with.
    std::string Hash() const { return std::to_string(data->BattleDatasheet->Hash); }

    // One kind of room as a guesser meets it: how a room is made and how a key is tried.
    struct RoomKind
    {
        const char* name;
        std::function<int32_t(RoomKeyLimitTest&, const std::string& session)> create;  // the room's key
        std::function<Answered(RoomKeyLimitTest&, int32_t key, const std::string& session)> join;
        // The code for a wrong key and for a join over the limit alike. A test can therefore tell
        // the limit only by trying the right key.
        const char* wrongCode;
    };
    static std::vector<RoomKind> Kinds()
    {
        // The lambdas capture nothing and take the fixture as a parameter, so this static table
        // can be built afresh wherever it is needed.
        return {
            {"friendly room",
             [](RoomKeyLimitTest& t, const std::string& session) {
                 const Answered a = t.Post("EnterFriendlyMatch",
                                           R"({"CreateNew":true,"DatasheetHash":)" + t.Hash() + "}", session);
                 return NumberOf(a.text, "EnterKey");
             },
             [](RoomKeyLimitTest& t, int32_t key, const std::string& session) {
                 return t.Post("EnterFriendlyMatch",
                               R"({"EnterKey":)" + std::to_string(key) + R"(,"DatasheetHash":)" + t.Hash() +
                                   "}",
                               session);
             },
             "3"},
            {"party room",
             [](RoomKeyLimitTest& t, const std::string& session) {
                 // Creating and joining share one path here: EnterCode 1 asks for a new room, and
                 // the reply's EnterCode is that room's key.
                 const Answered a = t.Post(
                     "TeamPlayRoom", R"({"EnterCode":1,"CmdrCategory":")" + t.usCategory + "\"}", session);
                 return NumberOf(a.text, "EnterCode");
             },
             [](RoomKeyLimitTest& t, int32_t key, const std::string& session) {
                 return t.Post("TeamPlayRoom",
                               R"({"EnterCode":)" + std::to_string(key) + R"(,"CmdrCategory":")" +
                                   t.usCategory + "\"}",
                               session);
             },
             "1"},
        };
    }

    AccountStore accounts;
    GameServer server{kSessionKey};
    double seconds = 5000;
    std::unique_ptr<MatchService> matches;
    std::unique_ptr<GameRelay> relay;
    RelayPartyRooms partyRooms{[] { return int64_t{0}; }};
    std::string usCategory;
    int32_t roomKey = 0;
    int32_t port = 0;
};

TEST_F(RoomKeyLimitTest, TenWrongKeysRefuseEvenTheRightKeyUntilTheMinuteHasPassed)
{
    for (const RoomKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // Moves well past the minute of the kind before: the friendly room is tried from 6000 to
        // 6060, the party room from 7060.
        seconds += 1000;
        roomKey = kind.create(*this, kHostId);
        ASSERT_GE(roomKey, 10000);
        ASSERT_LE(roomKey, 99999);
        // The neighbouring key, wrapped to 10000 at the top, so the guess stays a five-digit key
        // that differs from the room's own.
        const int32_t wrong = roomKey == 99999 ? 10000 : roomKey + 1;
        for (int i = 0; i < WrongKeyLimit::MaxWrong; ++i) {
            const Answered a = kind.join(*this, wrong, kGuessId);
            ASSERT_EQ(a.status, 400);
            ASSERT_EQ(a.code, kind.wrongCode) << "wrong key " << i + 1;
        }
        // The clock stood still during the loop, so this is 59.5 s after the first wrong key as
        // well as after the last.
        seconds += 59.5;
        const Answered blocked = kind.join(*this, roomKey, kGuessId);
        EXPECT_EQ(blocked.status, 400);
        EXPECT_EQ(blocked.code, kind.wrongCode) << "the right key, unlooked-at";

        // The limit is the session's: the same account signed in elsewhere gets in.
        EXPECT_EQ(kind.join(*this, roomKey, "again").status, 200);

        seconds += 0.5;  // a minute after the first wrong key: the key is looked up again (its own place)
        // Exactly 60 s after the first wrong key the join is open again. Both steps, 59.5 and 0.5,
        // are exact in binary, so the sum does not fall short of the minute.
        const Answered open = kind.join(*this, roomKey, kGuessId);
        EXPECT_EQ(open.status, 200) << open.code << " " << open.text;
    }
}

TEST_F(RoomKeyLimitTest, NineWrongKeysLeaveTheJoinOpenAndCreatingIsNotLimited)
{
    // The clock does not move between the kinds. The guesser ends the friendly room's round
    // blocked, and its right key for the party room must still work, so the two kinds have to
    // count apart.
    for (const RoomKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        roomKey = kind.create(*this, kHostId);
        const int32_t wrong = roomKey == 99999 ? 10000 : roomKey + 1;
        for (int i = 0; i < WrongKeyLimit::MaxWrong - 1; ++i)
            ASSERT_EQ(kind.join(*this, wrong, kGuessId).code, kind.wrongCode);
        EXPECT_EQ(kind.join(*this, roomKey, kGuessId).status, 200) << "nine wrong keys still let it in";
        // The right key in between must not clear the count: nine wrong keys and this one make
        // ten, so the right key that follows is refused. Had the count started over, it would be
        // let in.
        ASSERT_EQ(kind.join(*this, wrong, kGuessId).code, kind.wrongCode);
        ASSERT_EQ(kind.join(*this, roomKey, kGuessId).code, kind.wrongCode) << "the tenth";
        // The guessing session is blocked from joining at this point. A refused creation would
        // have no text, and NumberOf would throw.
        EXPECT_GE(kind.create(*this, kGuessId), 10000) << "creating a room is no guess";
    }
}

TEST(WrongKeyLimitTest, CountsAMinuteFromTheFirstWrongKeyPerSession)
{
    double now = 0;
    WrongKeyLimit limit([&now] { return now; });
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(limit.Attempt("s"));
    // The tenth attempt is admitted and counted like the others. Right then takes it back, which
    // leaves nine, so one more wrong key fits in at 59.
    ASSERT_TRUE(limit.Attempt("s"));
    limit.Right("s");
    now = 59;
    EXPECT_TRUE(limit.Attempt("s")) << "a right key does not count: this is the tenth wrong one";
    EXPECT_FALSE(limit.Attempt("s"));
    EXPECT_TRUE(limit.Attempt("t")) << "per session";
    // The minute runs from the first attempt at 0, not from the latest at 59. This attempt opens a
    // new minute with a count of one, and the nine after it fill that up to ten.
    now = 60;
    EXPECT_TRUE(limit.Attempt("s")) << "the minute from the first wrong key has passed";
    for (int i = 0; i < 9; ++i)
        limit.Attempt("s");
    // 59.9 s into the minute that began at 60, so the full count still holds.
    now = 119.9;
    EXPECT_FALSE(limit.Attempt("s")) << "a new minute, from its first wrong key";
}

TEST(WrongKeyLimitTest, AttemptsServedAtOnceCountBeforeTheirKeysAreLookedAt)
{
    WrongKeyLimit limit([] { return 0.0; });
    int admitted = 0;
    // Right is not called in between, as when many requests are in progress together. Were a key
    // counted only after its lookup, all 25 would be admitted.
    for (int i = 0; i < 25; ++i)  // none has its answer yet
        admitted += limit.Attempt("s") ? 1 : 0;
    EXPECT_EQ(admitted, WrongKeyLimit::MaxWrong);
}

TEST_F(RoomKeyLimitTest, TheFriendlyRoomsSettingsAndFactionChoiceAsTheServerAnswersThem)
{
    // Index 0 is the friendly room, so this test depends on the order of the table in Kinds().
    roomKey = Kinds()[0].create(*this, kHostId);
    ASSERT_EQ(Kinds()[0].join(*this, roomKey, kGuessId).status, 200);
    const std::string key = std::to_string(roomKey);
    const std::string modify =
        R"({"EnterKey":)" + key + R"(,"SetEqualLevel":false,"BattlePlayStyle":"normal"})";
    const auto select = [&key](const char* faction) {
        return R"({"EnterKey":)" + key + R"(,"Faction":")" + faction + R"(","CorpsName":"Corps"})";
    };
    const std::string ready = R"({"EnterKey":)" + key + R"(,"IsReady":true})";
    // The steps run in order against one room and build on each other: the last is refused only
    // because the guest got ready just before. A new step must fit the state left by those above
    // it.
    const struct
    {
        const char* what;
        const char* path;
        std::string json;
        std::string session;
        int status;
        const char* code;
    } steps[] = {
        {"the host changes the settings", "ModifyFriendlyMatchSetting", modify, kHostId, 200, ""},
        {"the guest may not", "ModifyFriendlyMatchSetting", modify, kGuessId, 400, "9"},
        {"no member of that room", "ModifyFriendlyMatchSetting", modify, kOtherId, 400, "3"},
        {"the guest plays its opened faction", "SelectFriendlyMatchFaction", select("US"), kGuessId, 200, ""},
        {"a faction still at arena 0", "SelectFriendlyMatchFaction", select("GE"), kGuessId, 400, "4"},
        {"a faction without a part", "SelectFriendlyMatchFaction", select("SU"), kGuessId, 400, "4"},
        {"a faction choice of no member", "SelectFriendlyMatchFaction", select("US"), kOtherId, 400, "3"},
        {"the guest gets ready", "ReadyForFriendlyMatch", ready, kGuessId, 200, ""},
        {"no change while the guest is ready", "ModifyFriendlyMatchSetting", modify, kHostId, 400, "9"},
    };
    for (const auto& step : steps) {
        const Answered a = Post(step.path, step.json, step.session);
        EXPECT_EQ(a.status, step.status) << step.what;
        EXPECT_EQ(a.code, step.code) << step.what;
    }
}

}  // namespace RoomKeyLimitTesting
}  // namespace TorkaServer
