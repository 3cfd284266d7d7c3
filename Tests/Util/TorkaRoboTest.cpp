// The test robot: its marker and revision files, what it captures of the log (once per error, bursts
// dropped, battle errors), its layer history, and its report to a loopback team-chat endpoint.
#include "Scripts/Util/TorkaRobo.h"

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LSlack.h"
#include "Host/Application.h"
#include "Host/DataFolder.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "OstrelLib/Engine/UIFixture.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChatSink.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <mutex>

namespace Torka::Test {
namespace {

using OstrelLib::LDebug;

class RoboSampleUI : public Host::Cloneable<RoboSampleUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(RoboSampleUI)
};

class TorkaRoboTest : public OstrelTest::UIFixture
{
protected:
    void SetUp() override
    {
        mLogToken = LDebug::AddLogCallback([this](LDebug::LogLevel level, const std::string& message) {
            if (level == LDebug::LogLevel::Warning)
                mWarnings.push_back(message);
        });
        Host::Application::SetHomeFolder(mHome.Path());
    }
    void TearDown() override
    {
        if (mObject != nullptr)
            world.GetScene().Destroy(*mObject);
        world.Frame(0);
        LDebug::RemoveLogCallback(mLogToken);
        OstrelLib::LSlack::Configure({});
        Host::Application::Reset();
    }
    // A robot started from a marker of `marker` in the home.
    TorkaRobo& StartRobot(const std::string& marker)
    {
        Host::AtomicWriteFile(mHome.Path() / TorkaRobo::MarkerFile, marker);
        mObject = &world.GetScene().CreateObject("Context");
        TorkaRobo& robo = mObject->AddComponent<TorkaRobo>();
        world.Frame(0.1f);
        return robo;
    }
    std::vector<std::filesystem::path> Captured() const
    {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(mHome.Path() / "ExceptionLog", ec))
            files.push_back(entry.path());
        return files;
    }

    OstrelTest::TempFolder mHome;
    Host::SceneObject* mObject = nullptr;
    std::vector<std::string> mWarnings;
    LDebug::CallbackToken mLogToken = 0;
};

TEST_F(TorkaRoboTest, TheMarkerGivesTheTimesAndWorkspaceAndATimeThatIsNoNumberStartsNothing)
{
    const auto marker = TorkaRobo::ParseMarker("600,300,/ws/torka\n", ".automatedTest");
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->NormalTestSeconds, 600);
    EXPECT_EQ(marker->BattleTestSeconds, 300);
    EXPECT_EQ(marker->WorkspacePath, "/ws/torka");
    EXPECT_TRUE(mWarnings.empty());
    EXPECT_FALSE(TorkaRobo::ParseMarker("10,soon,/ws", ".automatedTest"));
    ASSERT_EQ(mWarnings.size(), 1u);
    EXPECT_NE(mWarnings[0].find(".automatedTest"), std::string::npos) << mWarnings[0];
    EXPECT_NE(mWarnings[0].find("battle test seconds"), std::string::npos) << mWarnings[0];

    TorkaRobo& robo = StartRobot("x,0,/ws");
    EXPECT_FALSE(robo.Started());
    Host::Application::LogMessage("boom", "at Main()", Host::LogType::Error);
    EXPECT_TRUE(Captured().empty());
}

TEST_F(TorkaRoboTest, TheRevisionIsTheFirstEntrysAttributeAndATextThatIsNotXmlGivesNone)
{
    const std::filesystem::path file = mHome.Path() / "svnInfo.xml";
    Host::AtomicWriteFile(file, R"(<?xml version="1.0"?><info><entry revision="4711" kind="dir"/></info>)");
    EXPECT_EQ(TorkaRobo::ReadRevision(file), "4711");
    EXPECT_EQ(TorkaRobo::ReadRevision(mHome.Path() / "missing.xml"), "");
    EXPECT_TRUE(mWarnings.empty());
    Host::AtomicWriteFile(file, "revision: 4711");
    EXPECT_EQ(TorkaRobo::ReadRevision(file), "");
    ASSERT_EQ(mWarnings.size(), 1u);
    EXPECT_NE(mWarnings[0].find("svnInfo.xml"), std::string::npos) << mWarnings[0];
}

TEST_F(TorkaRoboTest, AnErrorIsCapturedOnceAndBurstsUnderASecondAreDropped)
{
    StartRobot("600,0,");
    // The filter starts with the run: an error in its first second is dropped.
    world.Frame(1.1f);
    const auto log = [](const std::string& condition, Host::LogType type = Host::LogType::Error) {
        Host::Application::LogMessage(condition, "at Torka.Main()", type);
    };
    log("NullReference in Lobby");
    ASSERT_EQ(Captured().size(), 1u);
    const std::string name = TorkaRobo::KeyName("NullReference in Lobby" + std::string("at Torka.Main()"));
    EXPECT_EQ(Captured()[0].filename(), name + ".txt");
    const std::string text = *Host::ReadWholeFile(Captured()[0]);
    EXPECT_TRUE(text.starts_with("```[발생시간] : ")) << text;
    EXPECT_NE(
        text.find("*Condition*\n```\nNullReference in Lobby\n```\n*StackTrace*\n```\nat Torka.Main()\n```"),
        std::string::npos)
        << text;
    EXPECT_TRUE(std::filesystem::exists(mHome.Path() / "TempCaptured" / (name + ".txt")));

    // 0.5 s later another error is dropped; 0.7 s after that (the filter renewed) too.
    world.Frame(0.5f);
    log("second");
    world.Frame(0.7f);
    log("third");
    EXPECT_EQ(Captured().size(), 1u);
    // The same error again, well apart, finds its file and writes nothing; a new one is captured.
    world.Frame(1.5f);
    log("NullReference in Lobby");
    EXPECT_EQ(Captured().size(), 1u);
    world.Frame(1.5f);
    log("a warning", Host::LogType::Warning);
    log("WrongHash at tick 120", Host::LogType::Warning);
    EXPECT_EQ(Captured().size(), 1u);
    log("fourth", Host::LogType::Exception);
    EXPECT_EQ(Captured().size(), 2u);
}

TEST_F(TorkaRoboTest, AnErrorInABattleCarriesTheRoomNumberAndEndsCapturing)
{
    StartRobot("600,0,");
    TorkaRobo::SetBattleRoomSource([] { return std::optional<int32_t>(4242); });
    world.Frame(1.1f);
    Host::Application::LogMessage("WrongHash at tick 120", "", Host::LogType::Warning);
    ASSERT_EQ(Captured().size(), 1u);
    EXPECT_EQ(*Host::ReadWholeFile(Captured()[0]), "```WrongHash가 발생했습니다.\n[전투방 번호] : 4242\n```");
    world.Frame(1.1f);
    Host::Application::LogMessage("desync", "at Tick()", Host::LogType::Error);
    ASSERT_EQ(Captured().size(), 2u);
    world.Frame(1.1f);
    Host::Application::LogMessage("after", "at Tick()", Host::LogType::Error);
    EXPECT_EQ(Captured().size(), 2u);
    std::string text;
    for (const auto& file : Captured())
        if (const std::string t = *Host::ReadWholeFile(file); t.find("desync") != std::string::npos)
            text = t;
    EXPECT_NE(text.find("전투 중 발견된 예외입니다.\n[전투방 번호] : 4242\n```"), std::string::npos) << text;
    TorkaRobo::SetBattleRoomSource({});
}

TEST_F(TorkaRoboTest, TheLayerQueuesKeepTheLast100Events)
{
    WriteLayer("Sample");
    Init();
    LayerStatus status(manager);
    for (int i = 0; i < 60; ++i) {
        auto* layer = manager->AddLayer<RoboSampleUI>("Sample");
        status.QueueLayerState();
        layer->Close(true);
        world.Frame(0.1f);
        status.QueueLayerState();
    }
    EXPECT_EQ(status.NormalQueue().size(), LayerStatus::QueueCapacity);
    EXPECT_TRUE(status.NormalQueue().back().second.starts_with("remove - "));
    const std::filesystem::path file = mHome.Path() / "layers.txt";
    status.FlushQueueLayers(file);
    EXPECT_TRUE(status.NormalQueue().empty());
    const std::string text = *Host::ReadWholeFile(file);
    EXPECT_TRUE(text.starts_with("레이어 삭제 및 추가 History\n\n===========NormalLayers===========\n\t"))
        << text;
    EXPECT_TRUE(text.ends_with("===========OtherLayers===========\n")) << text;
}

class TorkaRoboReportTest : public TorkaRoboTest
{
protected:
    void StartSink(bool refuse)
    {
        mSink = std::make_unique<TorkaServer::ChatSink>(refuse, [this](const std::string& line) {
            std::lock_guard lock(mMutex);
            mRecords.push_back(boost::json::parse(line).as_object());
        });
        const int32_t port = mSink->Start(0);
        OstrelLib::LSlack::Configure({"http://127.0.0.1:" + std::to_string(port), "xoxb-robo-test-91c2"});
    }
    void TearDown() override
    {
        mSink.reset();
        TorkaRoboTest::TearDown();
    }
    // Each record's path with the first line of its "text" or "title", its file name and its thread.
    std::vector<std::string> Requests()
    {
        std::lock_guard lock(mMutex);
        std::vector<std::string> out;
        for (const auto& record : mRecords) {
            std::string line(record.at("path").as_string());
            for (const char* kind : {"fields", "parts"})
                if (record.contains(kind))
                    for (const auto& item : record.at(kind).as_array()) {
                        const auto& field = item.as_object();
                        const std::string name(field.at("name").as_string());
                        if (name == "text" || name == "title") {
                            const std::string value(field.at("value").as_string());
                            line += " | " + value.substr(0, value.find('\n'));
                        }
                        if (name == "thread_ts")
                            line += " @" + std::string(field.at("value").as_string());
                        if (name == "file")
                            line += " " + std::string(field.at("filename").as_string());
                    }
            out.push_back(line);
        }
        return out;
    }
    std::string FirstTs()
    {
        std::lock_guard lock(mMutex);
        return mRecords.empty() ? "" : std::string(mRecords[0].at("ts").as_string());
    }

    std::unique_ptr<TorkaServer::ChatSink> mSink;
    std::mutex mMutex;
    std::vector<boost::json::object> mRecords;
};

TEST_F(TorkaRoboReportTest, TheReportPostsTheMainPostAnIntroAndPerFileAReplyAndItsUploadsInItsThread)
{
    StartSink(false);
    const std::filesystem::path logs = mHome.Path() / "ExceptionLog";
    const std::filesystem::path temp = mHome.Path() / "TempCaptured";
    std::filesystem::create_directories(logs);
    std::filesystem::create_directories(temp);
    Host::AtomicWriteFile(logs / "11.txt", "first error");
    Host::AtomicWriteFile(temp / "11.png", "png bytes");
    Host::AtomicWriteFile(temp / "11.txt", "layers");
    Host::AtomicWriteFile(logs / "22.txt", "second error");
    Host::AtomicWriteFile(temp / "22.txt", "layers");  // no picture
    EXPECT_TRUE(TorkaRobo::PostSlackMessageAsync({logs / "11.txt", logs / "22.txt"}, "4711", 600, 0, temp));
    const std::string ts = FirstTs();
    ASSERT_FALSE(ts.empty());
    EXPECT_EQ(Requests(), (std::vector<std::string>{
                              "/api/chat.postMessage | Torka 로보가 테스트 도중 오류를 발견했습니다.",
                              "/api/chat.postMessage | *Torka 로보* @" + ts,
                              "/api/chat.postMessage | `예외 (1)` @" + ts,
                              "/api/files.upload 11.png | 예외 (1) : Capture @" + ts,
                              "/api/files.upload 11.txt | 예외 (1) : LayersStack @" + ts,
                              "/api/chat.postMessage | `예외 (2)` @" + ts,
                              "/api/files.upload 22.txt | 예외 (2) : LayersStack @" + ts,
                          }));
}

TEST_F(TorkaRoboReportTest, ARefusedMainPostSendsNothingMore)
{
    StartSink(true);
    const std::filesystem::path logs = mHome.Path() / "ExceptionLog";
    std::filesystem::create_directories(logs);
    Host::AtomicWriteFile(logs / "11.txt", "first error");
    EXPECT_FALSE(TorkaRobo::PostSlackMessageAsync({logs / "11.txt"}, "", 60, 0, mHome.Path()));
    EXPECT_EQ(Requests().size(), 1u);
}

}  // namespace
}  // namespace Torka::Test
