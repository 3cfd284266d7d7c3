// One headless friendly player against the game server in this process, on a hand-stepped clock: a
// created room is said with its key and the player gets ready; with no guest the run gives up after the
// time-out of the clock, not of the wall; a key of no room closes the room with the notice it showed.
#include "Scripts/Util/FriendlyRun.h"
#include "Scripts/Room/ClientFriendlyMatchRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/System/Torka.h"
#include "Util/HeadlessFixture.h"  // first: the records before the locator, whose slots hide their names

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace TorkaTest {
namespace {

using Torka::FriendlyRun;

class FriendlyRunTest : public HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        ASSERT_EQ(SignIn(kHostAccount), std::nullopt);
        Torka::Room()->OnLogin(*client->LoginReply());
    }
    void TearDown() override
    {
        run.reset();
        HeadlessFixture::TearDown();
    }
    void Begin(std::vector<std::string> words)
    {
        Torka::FriendlyRunOptions options;
        options.friendly = std::move(words);
        options.timeout = 5;
        run = std::make_unique<FriendlyRun>(options, *client, *Torka::Room(), clock, Say());
        run->Start();
    }
    // Steps on a clock that stands still until `done` (the server answers in wall time, within about 10 s).
    std::optional<FriendlyRun::Outcome> StepUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 10000 && !done(); ++i) {
            if (const std::optional<FriendlyRun::Outcome> exit = run->Step())
                return exit;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::nullopt;
    }

    std::unique_ptr<FriendlyRun> run;
};

TEST_F(FriendlyRunTest, ACreatedRoomIsSaidTheHostGetsReadyAndWithoutAGuestTheClocksTimeOutEndsIt)
{
    Begin({"create"});
    ASSERT_EQ(StepUntil([this] { return Said("torka client: ready"); }), std::nullopt);
    ASSERT_EQ(said.size(), 2u);
    const std::string prefix = "torka client: friendly room ";
    ASSERT_EQ(said[0].rfind(prefix, 0), 0u) << said[0];
    const int key = std::stoi(said[0].substr(prefix.size()));
    EXPECT_GE(key, 10000);
    EXPECT_EQ(Torka::Room()->FriendlyMatchRoom()->EnterKey, key);
    EXPECT_EQ(said[1], "torka client: ready");

    // Nothing happens: the run goes on until 5 s of the clock have passed since it got ready.
    for (int eighth = 1; eighth < 40; ++eighth) {
        clock.Advance(0.125);
        ASSERT_EQ(run->Step(), std::nullopt) << "at " << eighth << " eighths of a second";
    }
    clock.Advance(0.125);
    EXPECT_EQ(run->Step(), FriendlyRun::Outcome::Silent);
    EXPECT_EQ(said.back(), "torka client: nothing happened for 5 s");
}

TEST_F(FriendlyRunTest, AKeyOfNoRoomClosesTheRoomWithTheNoticeItShowed)
{
    Begin({"join", "12345"});
    const std::optional<FriendlyRun::Outcome> exit = StepUntil([] { return false; });
    EXPECT_EQ(exit, FriendlyRun::Outcome::Failed);
    // The room's notice of a wrong key, with the fail sound; no text table holds its key.
    EXPECT_EQ(said, (std::vector<std::string>{
                        "torka client: the friendly room closed: FriendlyBattleError_3 [fail]"}));
}

TEST_F(FriendlyRunTest, AStopRequestQuitsAtTheNextStep)
{
    bool stop = false;
    Torka::FriendlyRunOptions options;
    options.friendly = {"accept"};
    run = std::make_unique<FriendlyRun>(options, *client, *Torka::Room(), clock, Say(),
                                        [&stop] { return stop; });
    run->Start();
    EXPECT_EQ(run->Step(), std::nullopt);
    stop = true;
    EXPECT_EQ(run->Step(), FriendlyRun::Outcome::Stopped);
    EXPECT_EQ(said, (std::vector<std::string>{"torka client: waiting for a friendly invitation",
                                              "torka client: stopped"}));
}

}  // namespace
}  // namespace TorkaTest
