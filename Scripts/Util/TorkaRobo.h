// The test robot: an unattended monkey test of the client. Switched on only by the marker file
// ".automatedTest" in the client's home once the developer button shows, it clicks random screen points
// for the marker's time, captures every error the game logs (the text, a screenshot and the recent
// history of UI layers, each error once in two days) and at the end posts the new ones to the team-chat
// channel "#robo_torka", then ends the host. The report is the one task it runs off the main thread.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LEvent.h"
#include "Host/Application.h"
#include "Host/Component.h"
#include "Host/Rasterizer.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace OstrelLib::Engine {
class LUILayerBase;
class LUILayerManager;
}  // namespace OstrelLib::Engine

namespace Torka {

// Which UI layers come and go between the robot's clicks.
class LayerStatus
{
public:
    static constexpr std::size_t QueueCapacity = 100;
    using Entry = std::pair<std::string, std::string>;  // layer name, event

    explicit LayerStatus(const OstrelLib::Engine::LUILayerManager* manager);

    // Queues the layers removed and added since the last look, then remembers the current ones.
    void QueueLayerState();
    // Writes both queues to the file and empties them.
    void FlushQueueLayers(const std::filesystem::path& path);

    const std::deque<Entry>& NormalQueue() const { return mQueueNormaLayer; }
    const std::deque<Entry>& OtherQueue() const { return mQueueOthersLayer; }

private:
    using Cache = std::map<const OstrelLib::Engine::LUILayerBase*, std::string>;
    static void Compare(const std::vector<OstrelLib::Engine::LUILayerBase*>& layers, const Cache& cache,
                        std::deque<Entry>& queue);
    static Cache Snapshot(const std::vector<OstrelLib::Engine::LUILayerBase*>& layers);
    void Refresh();

    const OstrelLib::Engine::LUILayerManager* mManager;
    Cache mCacheNormalLayers;
    Cache mCacheOtherLayers;
    std::deque<Entry> mQueueNormaLayer;
    std::deque<Entry> mQueueOthersLayer;
};

class TorkaRobo : public Host::Cloneable<TorkaRobo>
{
public:
    // What the host gives the robot: a screenshot of the screen shown, and how the host ends (with the
    // number of errors captured in the run and whether a report was posted).
    struct HostHooks
    {
        std::function<std::optional<Host::RenderTarget>()> Screenshot;
        std::function<void(int32_t captured, bool posted)> End;
    };
    // The marker's fields: normal and battle test seconds, the workspace folder.
    struct Marker
    {
        int32_t NormalTestSeconds = 0;
        int32_t BattleTestSeconds = 0;
        std::string WorkspacePath;
    };

    static constexpr const char* MarkerFile = ".automatedTest";
    static constexpr const char* ExceptionLogFolder = "ExceptionLog";
    static constexpr const char* TempCapturedFolder = "TempCaptured";

    // Lets the developer panel attach the robot when its button shows and the marker lies in the home.
    static void Install(HostHooks hooks);
    // Adds the robot to the application context's object unless it is there; the robot added.
    static TorkaRobo* Attach();

    // The marker's text; a time that is not a whole number gives a warning naming the file and field
    // (also into `fault` when given), and no marker.
    static std::optional<Marker> ParseMarker(const std::string& text, const std::string& file,
                                             std::string* fault = nullptr);
    // The "revision" attribute of the first "info/entry" node; empty when the file, node or attribute is
    // missing, with a warning naming the file when it is not XML.
    static std::string ReadRevision(const std::filesystem::path& file);
    // The 32-bit hash that names a captured error's files, in decimal.
    static std::string KeyName(const std::string& key);

    // The report of the captured files (oldest first) to the team chat; runs on a worker thread.
    // True when the main post was taken.
    static bool PostSlackMessageAsync(const std::vector<std::filesystem::path>& files,
                                      const std::string& revision, int32_t normalTestSeconds,
                                      int32_t battleTestSeconds,
                                      const std::filesystem::path& tempCapturePath);

    // The id of the open online battle room, or none (the client's room hub; tests replace it).
    using BattleRoomSource = std::function<std::optional<int32_t>()>;
    static void SetBattleRoomSource(BattleRoomSource source);

    TorkaRobo() = default;
    TorkaRobo(const TorkaRobo& other);
    ~TorkaRobo() override;

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

    // Captures an error, an assert, an exception or a battle's "WrongHash" warning (see the source).
    void LogMessageReceived(const std::string& condition, const std::string& stackTrace, Host::LogType type);

    bool ExceptionIgnore() const { return mExceptionIgnore; }
    const std::filesystem::path& ExceptionLogPath() const { return mExceptionLogPath; }
    const std::filesystem::path& TempCapturePath() const { return mTempCapturePath; }
    const LayerStatus* Layers() const { return mLayerStatus.get(); }
    bool Started() const { return mStarted; }

private:
    Host::Routine StartRoutine();
    Host::Routine NormalTest();
    Host::Routine EndWatcher();
    void PrepareFolders();
    void Click(float x, float y);
    void Capture(const std::string& text, const std::string& key);
    static std::string NodeList(const Host::Transform* parent);

    std::string mSbBody;
    std::unique_ptr<LayerStatus> mLayerStatus;
    std::filesystem::path mWorkspacePath;
    std::filesystem::path mSvnInfoPath;
    std::filesystem::path mExceptionLogPath;
    std::filesystem::path mTempCapturePath;
    std::string mRunningRevision;
    int32_t mNormalTestSeconds = 0;
    int32_t mBattleTestSeconds = 0;
    int32_t mFinishSeconds = 0;
    std::optional<double> mFinishTime;  // world time at which the run ends
    double mNormalTestTime = 0;
    bool mNormalTestFinished = false;
    bool mExceptionIgnore = false;
    bool mStarted = false;
    OstrelLib::Engine::LRoutine mRoutineMain;
    OstrelLib::Engine::LRoutine mRoutineNormalTest;
    OstrelLib::Engine::LRoutine mRoutineBattleTest;
    OstrelLib::Engine::LRoutine mRoutineEnd;
    double mLogReceived = 0;  // the unscaled world time of the last error seen
    std::filesystem::file_time_type mStartTime;
    std::optional<OstrelLib::LEvent<const std::string&, const std::string&, Host::LogType>::Token> mLogToken;
    Host::Ref<Host::SceneObject> mCountDown;
    std::future<bool> mReport;
    int32_t mCaptured = 0;
};

}  // namespace Torka
