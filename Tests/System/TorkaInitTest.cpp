/*
 * Runs the client's start-up on a small scene and checks what it leaves behind: filled service
 * slots, recorded platform calls, engine settings, log and back-key handling. Adding the context
 * component to the root object starts everything, so a test calls Start before it touches the
 * services. Exceptions then travel from the host's log through the client's rate limit to an
 * observer that collects the reports. Services, clock, observer and platform record are
 * process-wide, so set-up and tear-down follow a fixed order.
 */
#include "Externals/OstrelLib/Engine/Android/LAndroidOstrelLib.h"
#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LStringTable.h"
#include "Host/World.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/Platform/LocalNotification/LocalNotificationControl.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/TorkaAssets.h"
#include "Scripts/System/TorkaContext.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "System/SystemFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Torka::ClientBattleRoom;
using Torka::DebugLogReport;

// The first scene (root object with assets and scene data, the inactive logo camera) with the client
// started by adding the context, on a hand-stepped clock whose game time tests set.
class TorkaInitTest : public TorkaTest::SystemFixture
{
protected:
    void SetUp() override
    {
        // Must come first: the base set-up clears the debug log observer, so one installed before
        // this call would be lost.
        SystemFixture::SetUp();
        // This clock stands still until AdvanceSeconds moves it, which makes the intervals between
        // crash reports exact.
        mClock = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2026, 12, 27, 8, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(mClock);
        Host::Application::SetVersion("1.2.345");
        // The observer captures this fixture; the base tear-down removes it before the fixture is
        // destroyed.
        ClientBattleRoom::SetDebugLogObserver(
            [this](const DebugLogReport& report) { mSent.push_back(report); });
    }
    void TearDown() override
    {
        // The scene goes first, while the services and the stepped clock are still in place for
        // components that are being destroyed.
        world.reset();
        OstrelLib::LDateTime::SetTimeSource(nullptr);
        SystemFixture::TearDown();
    }
    // The map text reaches start-up through the assets component. Text that is refused makes this
    // method throw, with the world and root already set.
    void Start(const std::string& symbolMap = "UserName:u")
    {
        world = std::make_unique<Host::World>();
        Host::Scene& scene = world->GetScene();
        Host::SceneObject& camera = scene.CreateObject("Camera", &scene.CreateObject("Widgets"));
        logo = &scene.CreateObject("Logo", &camera);
        // Left inactive so that a test can see start-up switch it on.
        logo->SetActive(false);
        root = &scene.CreateObject("Torka");
        // Assets and scene data have to be on the root before the context, because adding the
        // context starts the client and fills their slots from this object.
        root->AddComponent<Torka::TorkaAssets>().SymbolMap = symbolMap;
        root->AddComponent<class Torka::SceneData>();
        root->AddComponent<Torka::TorkaContext>();
    }
    void AdvanceSeconds(int64_t s) { mClock->Advance(s * OstrelLib::DateTime::TicksPerSecond); }
    // Goes through the host's log, the way an uncaught exception reaches the client. The fixed
    // stack text "at Frame()" comes back as the second line of the report.
    static void LogException(const std::string& condition)
    {
        Host::Application::LogMessage(condition, "at Frame()", Host::LogType::Exception);
    }
    const std::vector<DebugLogReport>& Sent() const { return mSent; }

    std::unique_ptr<Host::World> world;
    // Both pointers are borrowed from the scene and dangle once `world` is reset.
    Host::SceneObject* root = nullptr;
    Host::SceneObject* logo = nullptr;

private:
    std::shared_ptr<OstrelLib::LFixedTimeSource> mClock;
    std::vector<DebugLogReport> mSent;  // the debug reports asked for
};

TEST_F(TorkaInitTest, InitFillsTheSlotsInOrder)
{
    Start();
    // The whole list is compared, so a step added, moved or dropped in start-up has to be changed
    // here too.
    EXPECT_EQ(Torka::InitSteps(),
              (std::vector<std::string>{
                  "PreInit",
                  "Context, Assets, SceneData",
                  "ServerComm, Room, UIManager, Session, LocalNotificationControl, attribution component",
                  "GameData, Account, CorpsData, String, ObjectPool",
                  "Platform",
                  "Maintenance, Analytics, CrashReports",
                  "SetupSymbolMap",
                  "LocalData",
                  "Logo camera",
                  "LAndroidOstrelLib.Init",
              }));
    // What the platform was asked, in order.
    EXPECT_EQ(Host::PlatformSdk::Calls(),
              (std::vector<std::string>{
                  "LocalNotifications.Initialize", "LocalNotifications.RemoveShown",
                  "LocalNotifications.RegisterChannel: None", "LocalNotifications.RegisterChannel: RewardBox",
                  "LocalNotifications.RegisterChannel: SpecialDeal1",
                  "LocalNotifications.RegisterChannel: CorpsReqCard",
                  "LocalNotifications.RegisterChannel: SpecialDeal2",
                  "LocalNotifications.RegisterChannel: Event1", "LocalNotifications.RegisterChannel: Event2",
                  "LocalNotifications.RegisterChannel: Event3", "LocalNotifications.RegisterChannel: Event4",
                  "LocalNotifications.RegisterChannel: Event5", "LocalNotifications.RegisterChannel: Event6",
                  "LocalNotifications.RegisterChannel: ShopBoxAdsCool",
                  "LocalNotifications.RegisterChannel: ExpireTorkaPass",
                  "LocalNotifications.RegisterChannel: ExpireCommanderPass", "Attribution.Create"}));
    EXPECT_TRUE(OstrelLib::Engine::LAndroidOstrelLib::IsInitialized());
    // A slot has to hold the very component found on the root, so these checks compare addresses
    // and not contents.
    EXPECT_EQ(Torka::Context(), root->GetComponent<Torka::TorkaContext>());
    EXPECT_EQ(Torka::Assets(), root->GetComponent<Torka::TorkaAssets>());
    EXPECT_EQ(Torka::GetSceneData(), root->GetComponent<class Torka::SceneData>());
    EXPECT_EQ(Torka::Room(), root->GetComponent<Torka::ClientRoom>());
    EXPECT_EQ(Torka::UIManager(), root->GetComponent<OstrelLib::Engine::LUILayerManager>());
    EXPECT_EQ(Torka::GetLocalNotificationControl(),
              root->GetComponent<class Torka::LocalNotificationControl>());
    EXPECT_NE(Torka::GameData(), nullptr);
    EXPECT_EQ(Torka::GameData(), Torka::GetGameData()) << "the share-level hook is installed";
    EXPECT_NE(Torka::GetAccount(), nullptr);
    EXPECT_NE(Torka::GetObjectPool(), nullptr);
    // An empty corps document: its constructor leaves every field null.
    ASSERT_NE(Torka::GetCorpsData(), nullptr);
    EXPECT_EQ(Torka::GetCorpsData()->CoreInfo, nullptr);
    EXPECT_EQ(Torka::GetCorpsData()->SessionInfo, nullptr);
    EXPECT_FALSE(Torka::GetCorpsData()->AccountsInBattle);
    EXPECT_NE(Torka::GetPlatform(), nullptr);
    EXPECT_NE(Torka::GetAnalytics(), nullptr);
    EXPECT_NE(Torka::GetCrashReports(), nullptr);
    ASSERT_NE(Torka::GetLocalData(), nullptr);
    // The home folder is new and empty, so this is the version of freshly made local data and not
    // of a file that was read.
    EXPECT_EQ(Torka::GetLocalData()->Version, 2);
    // Start created the logo inactive; the "Logo camera" step switched it on.
    EXPECT_TRUE(logo->ActiveSelf());
    // The binding root comes with the UI root, in the boot's UI step: none on the root object.
    EXPECT_EQ(Torka::NimbraRoot(), nullptr);
    EXPECT_EQ(root->GetComponent<Nimbra::NimbraDatayard>(), nullptr);
    // The application context's engine settings.
    EXPECT_EQ(Host::Application::TargetFrameRate(), 60);
    EXPECT_EQ(Host::Application::VSyncCount(), 0);
    EXPECT_EQ(Host::Application::BackgroundLoadingPriority(), Host::ThreadPriority::Normal);
    // The symbol map is installed before the local data is read.
    ASSERT_NE(OstrelLib::LJson::SymbolMap(), nullptr);
    EXPECT_EQ(OstrelLib::LJson::SymbolMap()->at("UserName"), "u");
}

TEST_F(TorkaInitTest, VersionTextGivesTheBuild)
{
    // The build is the third part of the text. "1.2" has no third part and gives 0, while the
    // unreadable second part of "3.x.7" doesn't keep the 7 from being read.
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"1.2.345", 345}, {"1.2", 0}, {"", 0}, {"3.x.7", 7}};
    for (const auto& [text, build] : cases) {
        SCOPED_TRACE(text);
        Host::Application::SetVersion(text);
        // Called directly, without a scene: the version is read again from the host on each call.
        Torka::PreInit();
        EXPECT_EQ(Torka::Version().Build, build);
    }
}

TEST_F(TorkaInitTest, DeveloperPanelSinkPrefixesLevels)
{
    Start();
    using Level = OstrelLib::LDebug::LogLevel;
    // Drops the lines start-up logged, so that only the four below are compared. The sink itself
    // stays connected.
    OstrelLib::Engine::LDevPanel::Reset();
    for (auto [level, text] :
         {std::pair{Level::Info, "i"}, {Level::Warning, "w"}, {Level::Error, "e"}, {Level::Assert, "a"}})
        OstrelLib::LDebug::Log(level, text);
    EXPECT_EQ(OstrelLib::Engine::LDevPanel::Lines(),
              (std::vector<std::string>{"i", "[Warning] w", "[Error] e", "[Assert] a"}));
}

TEST_F(TorkaInitTest, CrashReportsAreRateLimited)
{
    Start();
    LogException("first");
    // The message is the condition, CR LF and the stack. The new account has no name yet, hence
    // "Unknown".
    ASSERT_EQ(Sent(), (std::vector<DebugLogReport>{{"Unknown_Exception", "first\r\nat Frame()", true}}));
    // 10 s later: dropped and not counted.
    AdvanceSeconds(10);
    LogException("second");
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Torka::TotalCrashCount(), 1);
    // Other log types never report.
    AdvanceSeconds(60);
    // By now 70 s have passed since the first report, so the rate limit would let one through and
    // only the type holds these back.
    for (auto type :
         {Host::LogType::Error, Host::LogType::Assert, Host::LogType::Warning, Host::LogType::Log})
        Host::Application::LogMessage("not an exception", "", type);
    EXPECT_EQ(Sent().size(), 1u);
    // A minute after the first: sent, under the account's name.
    Torka::GetAccount()->UserName = "Ann";
    // Still at 70 s: the four messages above didn't use up the slot, or this one would be dropped.
    LogException("third");
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1].UserName, "Ann_Exception");
    // Ten in all, then nothing for the rest of the run.
    for (int i = 0; i < 12; ++i) {
        // Each turn of 61 s clears the one-minute limit, so only the total can stop a report. Two
        // are out already; the first eight turns bring the count to ten and the last four are
        // dropped.
        AdvanceSeconds(61);
        LogException("later");
    }
    EXPECT_EQ(Sent().size(), 10u);
}

TEST_F(TorkaInitTest, NoAccountOrNoNameReportsAsUnknown)
{
    Start();
    // Without an account the report must still go out instead of failing on the null pointer.
    Torka::SetAccount(nullptr);
    LogException("a");
    // Exactly 60 s is enough for the next report, so the limit includes its end point.
    AdvanceSeconds(60);
    // This account exists but its name is empty, the second way to end up as "Unknown".
    Torka::SetAccount(std::make_shared<struct Torka::Account>());
    LogException("b");
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0].UserName, "Unknown_Exception");
    EXPECT_EQ(Sent()[1].UserName, "Unknown_Exception");
}

TEST_F(TorkaInitTest, ThePresentationsAndDialogsTextsAndSoundSwitchesComeFromTheStringsAndTheLocalFlags)
{
    namespace RS = Torka::RenderServices;
    Start();
    auto texts = std::make_shared<OstrelLib::LStringTable::Dictionary>();
    texts->emplace("System.Message.Online", "here");
    Torka::String()->Table()->SetData(texts);
    EXPECT_EQ(RS::SystemMessage("Online"), "here");
    // The arguments are appended to the id as " n=1", so a missing text still shows its values.
    EXPECT_EQ(RS::GetText("Effect.FXText.None", {{"n", "1"}}), "Effect.FXText.None n=1") << "no text: the id";
    // Added after SetData and still found below: the table reads this same dictionary and not a
    // copy.
    texts->emplace("System.Button.Confirm", "Got it");
    EXPECT_EQ(Torka::LobbyShell::Text("System.Button.Confirm", "Confirm"), "Got it")
        << "the shared dialogs' texts";
    EXPECT_EQ(Torka::LobbyShell::Text("System.Button.Nothing", "Cancel"), "Cancel") << "no text: the default";
    bool ran = false;
    // Only queued here. The action holds a reference to `ran`, which is fine because the frame
    // below runs it within this scope.
    OstrelLib::Engine::LMainThreadRunnable::Enqueue([&ran] { ran = true; });
    world->Frame(1.0f / 60);
    EXPECT_TRUE(ran) << "the start-up makes the runner of actions handed to the next frame";
    Torka::LocalData& data = *Torka::GetLocalData();
    struct Case
    {
        Torka::LocalBitFlags flag;
        bool noSound, noBgm;
    };
    // One flag is set at a time and both switches are read, so a flag that silenced the other kind
    // of sound would show.
    for (const Case& c :
         {Case{Torka::LocalBitFlags::NoSound, true, false}, Case{Torka::LocalBitFlags::NoBgm, false, true}}) {
        Torka::LocalBitFlagsExt::Set(data, c.flag, true);
        EXPECT_EQ(RS::NoSound(), c.noSound);
        EXPECT_EQ(RS::NoBgm(), c.noBgm);
        // Cleared again so that the NoBgm turn doesn't start with NoSound still set.
        Torka::LocalBitFlagsExt::Set(data, c.flag, false);
    }
    EXPECT_EQ(RS::Assets(), root->GetComponent<Torka::TorkaAssets>());
}

TEST_F(TorkaInitTest, CaughtBattleExceptionsReachTheDebugLogAndNoCrashReportBeforeTheServiceIsReady)
{
    Start();
    // Forgets the notification and attribution calls of start-up; the empty list below then speaks
    // for SendException alone.
    Host::PlatformSdk::Reset();
    Torka::SendException("BM Exception : ", std::runtime_error("boom"));
    EXPECT_EQ(Host::PlatformSdk::Calls(), std::vector<std::string>{})
        << "no login: the crash report is dropped";
    ASSERT_EQ(Sent().size(), 1u);
    // Prefix, the exception's own text and CR LF, with no stack after it, unlike a report that
    // comes from the host's log.
    EXPECT_EQ(Sent()[0].Message, "BM Exception : boom\r\n");
}

// Runs without the fixture, so it has to clear the platform record and remove the observer itself.
TEST(ClientBattleRoom, DebugLogsReachTheObserverAndNoCrashReportWithoutTheService)
{
    Host::PlatformSdk::Reset();
    std::vector<DebugLogReport> sent;
    Torka::ClientBattleRoom::SetDebugLogObserver(
        [&sent](const DebugLogReport& report) { sent.push_back(report); });
    Torka::ClientBattleRoom::SendDebugLog("Ann", "note", false);
    Torka::ClientBattleRoom::SendDebugLog("Ann_Exception", "crash", true);
    // The observer gets the three arguments unchanged and in call order: SendDebugLog adds no
    // suffix to the name, so "_Exception" has to come from the caller.
    EXPECT_EQ(sent, (std::vector<DebugLogReport>{{"Ann", "note", false}, {"Ann_Exception", "crash", true}}));
    EXPECT_EQ(Host::PlatformSdk::Calls(), std::vector<std::string>{}) << "no crash reports before readiness";
    Host::PlatformSdk::Reset();
    // The observer writes into the local `sent`, so it must be gone before this function returns.
    Torka::ClientBattleRoom::SetDebugLogObserver(nullptr);
}

// Counts the back presses that reach it. Overriding OnBackButton takes the press, so the installed
// handler isn't called as well.
class TakingLayer : public Host::Cloneable<TakingLayer, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(TakingLayer)
    void OnBackButton() override { ++presses; }
    int presses = 0;
};

TEST_F(TorkaInitTest, BackKeyReachesTopLayerOrTheInstalledHandler)
{
    OstrelTest::TempFolder bundle;
    std::filesystem::create_directories(bundle.Path() / "Widgets");
    // AddLayer is given only the type below, so the file and its "name" both match the class.
    std::ofstream(bundle.Path() / "Widgets/TakingLayer.json") << R"({"name": "TakingLayer"})";
    OstrelLib::Engine::LAssetBundle::AddBundleFile(bundle.Path().string());
    Start();
    int handled = 0;
    Torka::UIManager()->Init("Widgets", "Widgets");
    Torka::UIManager()->SetBackButtonHandler([&] { ++handled; });
    Host::Input::PressKey(Host::KeyCode::Escape);
    world->Frame(1.0f / 60);
    EXPECT_EQ(handled, 1) << "no layer: the installed handler";
    // No new press: a key counts as down in the frame after PressKey and not in the next,
    // otherwise one press would go back twice.
    world->Frame(1.0f / 60);
    EXPECT_EQ(handled, 1) << "down in one frame only";

    TakingLayer* layer = Torka::UIManager()->AddLayer<TakingLayer>();
    Host::Input::PressKey(Host::KeyCode::Escape);
    world->Frame(1.0f / 60);
    EXPECT_EQ(layer->presses, 1);
    // Unchanged at 1, so the press went to the layer instead of the handler, not to both.
    EXPECT_EQ(handled, 1);
    // The layer stays in the manager; being inactive is enough for the press to go on to the
    // handler.
    layer->SetActive(false);
    Host::Input::PressKey(Host::KeyCode::Escape);
    world->Frame(1.0f / 60);
    EXPECT_EQ(handled, 2) << "an inactive layer is passed over";
    // The bundle list outlives the test, while the folder it points to is this test's own
    // temporary one.
    OstrelLib::Engine::LAssetBundle::ClearBundles();
}

TEST_F(TorkaInitTest, ExitGameEndsAnalyticsAndQuits)
{
    Start();
    // Start-up has recorded calls of its own; without this the empty list below could not hold.
    Host::PlatformSdk::Reset();
    Torka::ExitGame();
    EXPECT_EQ(Host::PlatformSdk::Calls(), std::vector<std::string>{}) << "ending analytics sends nothing";
    // Quitting is only recorded as a request, so the test process goes on.
    EXPECT_TRUE(Host::Application::QuitRequested());
}

TEST_F(TorkaInitTest, RefusedSymbolMapStopsStartUpBeforeTheLocalData)
{
    try {
        // The exception passes out of the component's creation and through Start to the handler
        // below.
        Start("a:x\nb:x");
        ADD_FAILURE() << "started";
    } catch (const OstrelLib::FormatError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "SymbolMap.txt line 2: symbol \"x\" of \"b\" is already the symbol of \"a\" on line 1");
    }
    // A step is listed once it is done: the refused "SetupSymbolMap" is missing and the step
    // before it is the last.
    EXPECT_EQ(Torka::InitSteps().back(), "Maintenance, Analytics, CrashReports");
    EXPECT_EQ(Torka::GetLocalData(), nullptr);
}

}  // namespace
