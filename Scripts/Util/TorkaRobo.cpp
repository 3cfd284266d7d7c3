/*
 * Runs an unattended click test as coroutines of one component and turns logged errors into files.
 * StartRoutine reads the marker, prepares the folders and then starts EndWatcher and NormalTest,
 * which run side by side. The log handler works apart from them: it listens from OnCreate on, but
 * writes nothing until StartRoutine has set the folder paths. An error's hash names its log, its
 * picture and its layer history, which is how the report finds the three together. EndWatcher
 * stops the clicking, gathers the logs written in this run, has a worker thread post them and
 * calls the host's End hook.
 */
#include "Scripts/Util/TorkaRobo.h"

#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LSlack.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Host/AssetTypes.h"
#include "Host/Camera.h"
#include "Host/DataFolder.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/DevCommand.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaContext.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/SettingUI.h"
#include "Scripts/UI/Tutorial/TutorialSkipUI.h"
#include "Scripts/UI/UserGuide.h"

#include <boost/json/parse.hpp>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <thread>

namespace Torka {

using OstrelLib::Engine::LDevPanel;
using OstrelLib::Engine::LUILayerBase;
using OstrelLib::Engine::LUILayerManager;

namespace {

constexpr double kCaptureFilterSeconds = 1.0;
constexpr auto kKeepCaptures = std::chrono::hours(48);
// In unscaled seconds, so about five clicks a second; a marker of 600 seconds leaves room for some
// 3000 clicks at most.
constexpr float kClickInterval = 0.2f;

// One set of hooks for the whole process. Both functions are empty until Install fills them, which
// is why the callers test each one before the call.
TorkaRobo::HostHooks& Hooks()
{
    static TorkaRobo::HostHooks hooks;
    return hooks;
}

// The pattern is known only at run time, so fmt::runtime turns off the compile-time check and a
// bad pattern throws.
std::string LocalTimeText(const char* format)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    return fmt::format(fmt::runtime(format), fmt::localtime(now));
}

// Cuts spaces at both ends and line ends at the back, then demands that from_chars uses up all the
// rest. " 600\r" gives 600; an empty text, "+5", "1.5", "10s" and numbers beyond 32 bits give
// none. "-5" is accepted, so the caller has to check the sign.
std::optional<int32_t> WholeNumber(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The layer object whose name is `name` (the template's) under the UI root's normal or other layers.
Host::SceneObject* LayerObject(const LUILayerManager& manager, std::string_view name)
{
    // Normal layers come first, so they win when both lists hold the name.
    for (const auto& list : {manager.NormalLayers(), manager.OtherLayers()})
        for (LUILayerBase* layer : list)
            if (layer->Owner().Name() == name || layer->Owner().Name() == std::string(name) + "(Clone)")
                return &layer->Owner();
    return nullptr;
}

// The object itself stays active; only its colliders go off, so that random clicks cannot hit it.
// Null is accepted so that the result of a Find can be passed straight in.
void DisableTouch(Host::SceneObject* object)
{
    if (object == nullptr)
        return;
    if (auto* box = object->GetComponent<Host::BoxCollider>())
        box->SetEnabled(false);
    if (auto* box = object->GetComponent<Host::BoxCollider2D>())
        box->SetEnabled(false);
}

// The UI camera, whose pixel size is the screen's.
const Host::Camera* SceneCamera(Host::World& world)
{
    Host::SceneObject* object = world.GetScene().Find("Widgets/Camera");
    return object != nullptr ? object->GetComponent<Host::Camera>() : nullptr;
}

TorkaRobo::BattleRoomSource& BattleRoomSlot()
{
    static TorkaRobo::BattleRoomSource source;
    return source;
}

// A source set through SetBattleRoomSource replaces the room hub altogether, even when it answers
// none. Only an empty source falls through to Room().
std::optional<int32_t> OpenBattleRoomId()
{
    if (BattleRoomSlot())
        return BattleRoomSlot()();
    if (Room() != nullptr && Room()->BattleRoom() != nullptr)
        return Room()->BattleRoom()->RoomId();
    return std::nullopt;
}

}  // namespace

// ---- LayerStatus

LayerStatus::LayerStatus(const LUILayerManager* manager) : mManager(manager)
{
    Refresh();
}

// Names are stored beside the pointers because a removed layer may be destroyed by the time
// Compare reports it. From then on the pointer is only a key to compare and must not be followed.
LayerStatus::Cache LayerStatus::Snapshot(const std::vector<LUILayerBase*>& layers)
{
    Cache cache;
    for (const LUILayerBase* layer : layers)
        cache[layer] = layer->Owner().Name();
    return cache;
}

void LayerStatus::Refresh()
{
    // The manager is fixed at construction, so a status built with null keeps empty caches and its
    // queues stay empty.
    if (mManager == nullptr)
        return;
    mCacheNormalLayers = Snapshot(mManager->NormalLayers());
    mCacheOtherLayers = Snapshot(mManager->OtherLayers());
}

// Finds the differences in both directions: cached but no longer listed is a removal, listed but
// not cached is an addition. With News and Shop cached and Shop and Mail listed, it queues a
// "remove" for News and then an "add" for Mail. All entries of one call carry the same time.
void LayerStatus::Compare(const std::vector<LUILayerBase*>& layers, const Cache& cache,
                          std::deque<Entry>& queue)
{
    const std::string now = LocalTimeText("{:%m/%d/%Y %H:%M:%S}");
    const auto push = [&](Entry entry) {
        // At capacity the oldest entry makes room, so the queue holds the latest 100 changes.
        if (queue.size() >= QueueCapacity)
            queue.pop_front();
        queue.push_back(std::move(entry));
    };
    for (const auto& [layer, name] : cache)
        if (std::find(layers.begin(), layers.end(), layer) == layers.end())
            push({name, "remove - " + now});
    for (const LUILayerBase* layer : layers)
        if (!cache.contains(layer))
            push({layer->Owner().Name(), "add - " + now});
}

void LayerStatus::QueueLayerState()
{
    if (mManager == nullptr)
        return;
    Compare(mManager->NormalLayers(), mCacheNormalLayers, mQueueNormaLayer);
    Compare(mManager->OtherLayers(), mCacheOtherLayers, mQueueOthersLayer);
    // Has to come last: Compare needs the old caches, and without the refresh the same changes
    // would be queued again at the next click.
    Refresh();
}

void LayerStatus::FlushQueueLayers(const std::filesystem::path& path)
{
    std::string text = "레이어 삭제 및 추가 History\n\n===========NormalLayers===========\n";
    for (const Entry& entry : mQueueNormaLayer)
        text += "\t" + entry.first + " : " + entry.second + "\n";
    text += "===========OtherLayers===========\n";
    for (const Entry& entry : mQueueOthersLayer)
        text += "\t" + entry.first + " : " + entry.second + "\n";
    // Emptied whether or not the write below succeeds, so each history covers only the changes
    // since the flush before it.
    mQueueNormaLayer.clear();
    mQueueOthersLayer.clear();
    if (!Host::AtomicWriteFile(path, text))
        OstrelLib::LDebug::Warn("TorkaRobo: cannot write " + path.filename().string());
}

// ---- TorkaRobo

void TorkaRobo::SetBattleRoomSource(BattleRoomSource source)
{
    BattleRoomSlot() = std::move(source);
}

void TorkaRobo::Install(HostHooks hooks)
{
    Hooks() = std::move(hooks);
    // The marker is looked for each time the button is shown, not at installation, so a marker
    // created in between still counts.
    LDevPanel::OnDevButtonShown = [] {
        if (std::filesystem::exists(Host::Application::HomeFolder() / MarkerFile))
            Attach();
    };
}

TorkaRobo* TorkaRobo::Attach()
{
    TorkaContext* context = Context();
    if (context == nullptr)
        return nullptr;
    // The button can be shown more than once; handing back the robot already there keeps two from
    // clicking and listening at the same time.
    if (TorkaRobo* robo = context->Owner().GetComponent<TorkaRobo>())
        return robo;
    return &context->Owner().AddComponent<TorkaRobo>();
}

// Passes on only the base, so a clone starts with default members and takes over no log
// subscription, folder, timer or report from its source.
TorkaRobo::TorkaRobo(const TorkaRobo& other) : Cloneable(other) {}

TorkaRobo::~TorkaRobo()
{
    // Covers destruction without OnDestroy. The handler captures this, so it must be unsubscribed
    // before the members go.
    if (mLogToken)
        Host::Application::LogMessageReceived().Remove(*mLogToken);
    // The future is valid only while a report has been started and its result not yet taken; in
    // that case the worker is allowed to finish.
    if (mReport.valid())
        mReport.wait();
}

// Only the first line counts, split at commas. A missing time stays 0, but one that is present
// must be a whole number of 0 or more. "600,300,work\r" gives 600, 300 and "work"; "600" alone
// gives 600, 0 and no workspace. An empty text is refused, because splitting it still yields one
// empty field.
std::optional<TorkaRobo::Marker> TorkaRobo::ParseMarker(const std::string& text, const std::string& file,
                                                        std::string* fault)
{
    std::vector<std::string> fields;
    std::string line = text.substr(0, text.find('\n'));
    for (size_t start = 0;;) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    Marker marker;
    // Both arrays follow the order of the fields in the marker, so one index picks the target and
    // its name for the warning.
    const char* names[] = {"normal test seconds", "battle test seconds"};
    int32_t* values[] = {&marker.NormalTestSeconds, &marker.BattleTestSeconds};
    for (size_t i = 0; i < 2; ++i) {
        if (i >= fields.size())
            break;
        const std::optional<int32_t> value = WholeNumber(fields[i]);
        if (!value || *value < 0) {
            const std::string why = fmt::format("{}: field {} ({}) is not a whole number: \"{}\"", file,
                                                i + 1, names[i], fields[i]);
            OstrelLib::LDebug::Warn("TorkaRobo: " + why);
            if (fault != nullptr)
                *fault = why;
            return std::nullopt;
        }
        *values[i] = *value;
    }
    if (fields.size() > 2) {
        marker.WorkspacePath = fields[2];
        while (!marker.WorkspacePath.empty() &&
               (marker.WorkspacePath.back() == '\r' || marker.WorkspacePath.back() == ' '))
            marker.WorkspacePath.pop_back();
    }
    return marker;
}

std::string TorkaRobo::ReadRevision(const std::filesystem::path& file)
{
    if (!std::filesystem::exists(file))
        return {};
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(file.c_str());
    if (!parsed) {
        OstrelLib::LDebug::Warn(fmt::format("TorkaRobo: {}: not XML at offset {}: {}",
                                            file.filename().string(), parsed.offset, parsed.description()));
        return {};
    }
    // In pugixml a missing node or attribute is a null handle whose value() is an empty string, so
    // the chain needs no checks in between.
    return doc.select_node("info/entry").node().attribute("revision").value();
}

// The unsigned cast keeps a minus sign out of the file name: -1 would become 4294967295.
std::string TorkaRobo::KeyName(const std::string& key)
{
    return std::to_string(static_cast<uint32_t>(OstrelLib::LUtil::Hash(key)));
}

void TorkaRobo::OnCreate()
{
    mLogToken = Host::Application::LogMessageReceived().Add(
        [this](const std::string& condition, const std::string& stackTrace, Host::LogType type) {
            LogMessageReceived(condition, stackTrace, type);
        });
    mRoutineMain.Start(this, StartRoutine());
}

void TorkaRobo::OnDestroy()
{
    if (mLogToken)
        Host::Application::LogMessageReceived().Remove(*mLogToken);
    // Leaves nothing for the destructor to remove a second time.
    mLogToken.reset();
}

void TorkaRobo::PrepareFolders()
{
    // Deleting an error's log is what lets the same error be captured again. A log written 50
    // hours ago is removed here and its error can be reported anew; one written 47 hours ago stays
    // and still holds back repeats during this run.
    const auto cutoff = std::filesystem::file_time_type::clock::now() - kKeepCaptures;
    for (const std::filesystem::path& folder : {mExceptionLogPath, mTempCapturePath}) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.is_regular_file(ec) && entry.last_write_time(ec) < cutoff)
                std::filesystem::remove(entry.path(), ec);
    }
}

Host::Routine TorkaRobo::StartRoutine()
{
    const std::filesystem::path home = Host::Application::HomeFolder();
    const std::filesystem::path markerPath = home / MarkerFile;
    const std::optional<std::string> markerText = Host::ReadWholeFile(markerPath);
    // A missing marker file is read as empty text, which ParseMarker refuses. The routine then
    // ends here, and the robot neither clicks nor captures.
    const std::optional<Marker> marker = ParseMarker(markerText.value_or(""), MarkerFile);
    if (!marker)
        co_return;
    mStarted = true;
    mNormalTestSeconds = marker->NormalTestSeconds;
    mWorkspacePath = marker->WorkspacePath;
    mSvnInfoPath = mWorkspacePath / "Tools" / "TorkaRobo" / "output" / "svnInfo.xml";
    // With no workspace the path above would be relative to the current directory, so the revision
    // is left empty instead of being read from there.
    mRunningRevision = marker->WorkspacePath.empty() ? std::string() : ReadRevision(mSvnInfoPath);
    mExceptionLogPath = home / ExceptionLogFolder;
    mTempCapturePath = home / TempCapturedFolder;

    // Taken from the file clock so that EndWatcher can compare it directly with the write times of
    // the logs.
    mStartTime = std::filesystem::file_time_type::clock::now();
    // The battle test is read but not run.
    mBattleTestSeconds = 0;
    mFinishSeconds = mNormalTestSeconds;
    // Drives the countdown label alone; EndWatcher times the end of the run with a wait of its
    // own.
    mFinishTime = GetWorld().UnscaledTime() + mFinishSeconds;
    PrepareFolders();
    mLayerStatus = std::make_unique<LayerStatus>(UIManager());
    // The two flags are drawn separately, so a run may flip both, one or neither. They are toggled
    // rather than set, so the outcome depends on the stored value.
    if (const auto& local = GetLocalData()) {
        if (OstrelLib::LRandom::Dice(0.3f))
            LocalBitFlagsExt::Toggle(*local, LocalBitFlags::NoBgm);
        if (OstrelLib::LRandom::Dice(0.3f))
            LocalBitFlagsExt::Toggle(*local, LocalBitFlags::NoSound);
    }
    // The error filter counts from here, so an error within the first second of the run is
    // dropped.
    mLogReceived = GetWorld().UnscaledTime();

    // Until there is a session with a datasheet tag other than 0 the robot makes no click, though
    // it already captures errors.
    co_yield Host::Wait::Until([] { return Session() != nullptr && Session()->DatasheetTag() != 0; });
    if (const auto& local = GetLocalData()) {
        local->RateUsValue = -1;
        local->TermsAgreed = true;
        local->Save();
    }
    co_yield Host::Wait::UnscaledSeconds(3);
    // Keeps the random clicks from pressing the developer button. The panel may be absent, and
    // then nothing is done.
    if (LUILayerManager* manager = UIManager())
        if (Host::SceneObject* panel = LayerObject(*manager, "DevPanel"))
            DisableTouch(panel->Find("DevButton"));
    co_yield Host::Wait::UnscaledSeconds(3);

    // Runs beside the clicking rather than after it, so that it can stop the test even while
    // NormalTest sits in one of its waits.
    mRoutineEnd.Start(this, EndWatcher());
    mNormalTestTime = GetWorld().UnscaledTime() + mNormalTestSeconds;
    mRoutineNormalTest.Start(this, NormalTest());
    co_yield Host::Wait::Until([this] { return mNormalTestFinished; });
}

void TorkaRobo::Click(float x, float y)
{
    Host::TouchInput::Press(x, y);
    Host::TouchInput::Release(x, y);
    // Compared right after the release, so it records what changed since the previous click. A
    // layer that opens later shows up at the next click.
    if (mLayerStatus)
        mLayerStatus->QueueLayerState();
}

Host::Routine TorkaRobo::NormalTest()
{
    // Without a camera the clickable area falls back to 0 by 0 and the test still runs.
    const Host::Camera* camera = SceneCamera(GetWorld());
    const int32_t width = camera != nullptr ? camera->PixelWidth() : 0;
    const int32_t height = camera != nullptr ? camera->PixelHeight() : 0;
    bool arenaChangePending = true;
    for (;;) {
        if (GetWorld().UnscaledTime() >= mNormalTestTime) {
            mNormalTestFinished = true;
            co_return;
        }
        // Fetched anew on each pass, since the UI may have changed during the wait before it.
        LUILayerManager* manager = UIManager();
        // With the tutorial's skip layer up, the pass skips the tutorial and sends the growth
        // command for the commander's faction, or faction 0 without an account. The waits leave
        // time for each request to take effect, and the continue starts a new pass without a
        // click.
        if (manager != nullptr && manager->GetLayer<HudUI>() != nullptr &&
            manager->GetLayer<TutorialSkipUI>() != nullptr) {
            TutorialSkipUI::SendSkipPkt();
            co_yield Host::Wait::UnscaledSeconds(5);
            const auto& account = GetAccount();
            const int32_t faction =
                account
                    ? static_cast<int32_t>(BattleUtil::GetCmdrFaction(AccountExt::GetCmdrCategory(*account)))
                    : 0;
            DevCommand::SendDev("GrowthTest", std::string("밸런스 표준"), faction,
                                [](const std::string&) { UserGuide::CheckBattleFieldUp(); });
            co_yield Host::Wait::UnscaledSeconds(5);
            continue;
        }
        if (manager != nullptr) {
            // Clicks enter no text, so a name is written into the change-name box directly. It is
            // repeated on every pass and covers a box that opens at any time.
            for (LUILayerBase* layer : manager->NormalLayers())
                if (Host::SceneObject* input = layer->Owner().Find("ChangeName/InputBox"))
                    if (auto labels = input->GetComponentsInChildren<Host::Label>(); !labels.empty())
                        labels.front()->Text = "RoBo";
            if (Host::SceneObject* setting = LayerObject(*manager, "Setting")) {
                if (Host::SceneObject* news = LayerObject(*manager, "News")) {
                    if (auto* layer = news->GetComponent<LUILayerBase>())
                        layer->Close(false);
                    co_yield Host::Wait::UnscaledSeconds(1);
                }
                // Repeated on each pass, because Settings may have been closed and opened again
                // with its buttons live.
                DisableTouch(setting->Find("Terms of Service/Button"));
                DisableTouch(setting->Find("Privacy/Button"));
                // Sent once in a run, on the first pass that finds Settings open. The flag is
                // cleared before the wait.
                if (arenaChangePending) {
                    arenaChangePending = false;
                    DevCommand::ArenaChange(OstrelLib::LRandom::RandInt(1, 10));
                    co_yield Host::Wait::UnscaledSeconds(3);
                }
            }
        }
        Click(static_cast<float>(OstrelLib::LRandom::RandInt(0, width)),
              static_cast<float>(OstrelLib::LRandom::RandInt(0, height)));
        co_yield Host::Wait::UnscaledSeconds(kClickInterval);
    }
}

Host::Routine TorkaRobo::EndWatcher()
{
    co_yield Host::Wait::UnscaledSeconds(static_cast<float>(mFinishSeconds));
    mRoutineNormalTest.Stop();
    mRoutineBattleTest.Stop();
    // NormalTest may have been stopped before it could set this, and StartRoutine waits for it.
    mNormalTestFinished = true;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
    std::error_code ec;
    // Takes only logs written since the start of this run. A repeated error leaves its older file
    // untouched, so it does not enter the report again.
    for (const auto& entry : std::filesystem::directory_iterator(mExceptionLogPath, ec))
        if (entry.is_regular_file(ec) && entry.last_write_time(ec) > mStartTime)
            files.emplace_back(entry.last_write_time(ec), entry.path());
    // The pairs sort by write time first, which puts the oldest error at the head of the report.
    std::sort(files.begin(), files.end());
    bool posted = false;
    // Reports go only to the configured team chat; without one nothing is posted.
    if (!files.empty() && ClientSettings::Current().TeamChatEnabled()) {
        std::vector<std::filesystem::path> paths;
        for (const auto& file : files)
            paths.push_back(file.second);
        // The lambda holds copies of all it needs and calls a static method, so the worker touches
        // no member of the robot while the main thread goes on.
        mReport =
            std::async(std::launch::async, [paths, revision = mRunningRevision, normal = mNormalTestSeconds,
                                            battle = mBattleTestSeconds, temp = mTempCapturePath] {
                return PostSlackMessageAsync(paths, revision, normal, battle, temp);
            });
        TorkaRobo* self = this;
        // Asks without blocking on each check, so the client keeps running while the worker posts.
        co_yield Host::Wait::Until(
            [self] { return self->mReport.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        try {
            // get() rethrows whatever ended the worker; posted then stays false and the run still
            // comes to its normal end.
            posted = mReport.get();
        } catch (const std::exception& e) {
            OstrelLib::LDebug::Log(std::string("TorkaRobo: the report ended: ") + e.what());
        }
        co_yield Host::Wait::UnscaledSeconds(5);
    }
    co_yield Host::Wait::UnscaledSeconds(5);
    // An empty finish time makes OnUpdate hide the countdown.
    mFinishTime.reset();
    if (Hooks().End)
        Hooks().End(mCaptured, posted);
}

// Waits for each post before sending the next, so they arrive in order. The "ts" in the answer to
// the main post becomes the thread under which all the rest is sent. Only the main post decides
// the result: the answers to the replies are not looked at, and an exception travels through the
// future to EndWatcher.
bool TorkaRobo::PostSlackMessageAsync(const std::vector<std::filesystem::path>& files,
                                      const std::string& revision, int32_t normalTestSeconds,
                                      int32_t battleTestSeconds, const std::filesystem::path& tempCapturePath)
{
    const std::string channel(TeamChatRoboChannel);
    // The times are shown in whole minutes, rounded down: 600 seconds reads 10min and 90 seconds
    // reads 1min.
    const OstrelLib::LSlackResponse main =
        OstrelLib::LSlack::PostAndResponse(
            channel,
            fmt::format("Torka 로보가 테스트 도중 오류를 발견했습니다.\n[Revision] : {}\n[Normal Test] : "
                        "{}min\n[Battle Test] : {}min",
                        revision, normalTestSeconds / 60, battleTestSeconds / 60))
            .get();
    // With an error code, a body that is not JSON does not throw; it ends in the same false as an
    // answer without "ok" or "ts".
    boost::system::error_code ec;
    const boost::json::value answer = boost::json::parse(main.Body, ec);
    const boost::json::object* root = ec ? nullptr : answer.if_object();
    const boost::json::value* ok = root != nullptr ? root->if_contains("ok") : nullptr;
    const boost::json::value* ts = root != nullptr ? root->if_contains("ts") : nullptr;
    if (ok == nullptr || !ok->is_bool() || !ok->get_bool() || ts == nullptr || !ts->is_string())
        return false;
    const std::string thread(ts->get_string());
    OstrelLib::LSlack::Post(
        channel,
        "*Torka 로보*\n- 동일한 예외는 2일간 리포트하지 않습니다.\n- 필터가 작동하지만 특정 예외가 "
        "연쇄적으로 문제를 일으킬 경우 리포트양이 증가할 수 있습니다.\n\n*리포트 시작*\n",
        {}, {}, thread)
        .get();
    int32_t i = 0;
    for (const std::filesystem::path& file : files) {
        // Counted before the read, so an unreadable file leaves a gap in the numbering. One
        // error's text, picture and layer list share the number.
        ++i;
        const std::optional<std::string> text = Host::ReadWholeFile(file);
        if (!text)
            continue;
        OstrelLib::LSlack::Post(channel, fmt::format("`예외 ({})`\n{}", i, *text), {}, {}, thread).get();
        // The names differ only in folder and extension: the log 123.txt goes with 123.png and
        // another 123.txt in the capture folder. Either may be missing and is then left out.
        const std::filesystem::path picture = tempCapturePath / (file.stem().string() + ".png");
        if (std::filesystem::exists(picture))
            OstrelLib::LSlack::FileUpload(channel, fmt::format("예외 ({}) : Capture", i), picture.string(),
                                          {}, thread)
                .get();
        const std::filesystem::path layers = tempCapturePath / (file.stem().string() + ".txt");
        if (std::filesystem::exists(layers))
            OstrelLib::LSlack::FileUpload(channel, fmt::format("예외 ({}) : LayersStack", i), layers.string(),
                                          {}, thread)
                .get();
        // Sleeping is acceptable only because this runs off the main thread; 100 files add 30
        // seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return true;
}

// Lists direct children only, one to a line. Null gives an empty list, so a container that was not
// found needs no check by the caller.
std::string TorkaRobo::NodeList(const Host::Transform* parent)
{
    std::string list;
    if (parent == nullptr)
        return list;
    for (int32_t i = 0; i < parent->ChildCount(); ++i) {
        const Host::SceneObject& child = parent->GetChild(i).Owner();
        list += "\n\t" + child.Name() + " - " + (child.ActiveInHierarchy() ? "Active" : "InActive");
    }
    return list;
}

void TorkaRobo::LogMessageReceived(const std::string& condition, const std::string& stackTrace,
                                   Host::LogType type)
{
    // An empty path means that StartRoutine has not accepted a marker, so there is no folder to
    // write to.
    if (mExceptionIgnore || mExceptionLogPath.empty())
        return;
    const bool error =
        type == Host::LogType::Error || type == Host::LogType::Assert || type == Host::LogType::Exception;
    const std::optional<int32_t> battleRoom = OpenBattleRoomId();
    // Counts only while a battle room is open, so the room id is surely set where the WrongHash
    // text below reads it.
    const bool wrongHash = type == Host::LogType::Warning &&
                           condition.find("WrongHash") != std::string::npos && battleRoom.has_value();
    if (!error && !wrongHash)
        return;
    const double now = GetWorld().UnscaledTime();
    const double elapsed = now - mLogReceived;
    // Moved on even when the error is then dropped, so a steady stream stays muted until there is
    // a full second of quiet. After a capture at 10.0 seconds, errors at 10.6 and 11.4 are both
    // dropped, and the next one is taken from 12.4 on.
    mLogReceived = now;
    if (elapsed < kCaptureFilterSeconds)
        return;
    std::string key;
    if (error) {
        mSbBody = "```" + LocalTimeText("[발생시간] : {:%m/%d %H:%M:%S}") + "\n";
        LUILayerManager* manager = UIManager();
        if (Context() != nullptr && manager != nullptr && !manager->NormalLayers().empty() &&
            !manager->OtherLayers().empty() && manager->RootTm() != nullptr)
            mSbBody += "[NormalTopLayer] : " + NodeList(manager->RootTm()->Find("Layers")) +
                       "\n[OtherTopLayer] : " + NodeList(manager->RootTm()->Find("OtherLayers")) + "\n";
        if (battleRoom) {
            // The flag is not cleared again, so the first error inside a battle room is the last
            // this robot captures, however many follow from it.
            mExceptionIgnore = true;
            mSbBody += fmt::format("전투 중 발견된 예외입니다.\n[전투방 번호] : {}\n", *battleRoom);
        }
        mSbBody +=
            "```\n\n*Condition*\n```\n" + condition + "\n```\n*StackTrace*\n```\n" + stackTrace + "\n```";
        // Leaves out the time, the room and the layer list that the body carries. With them each
        // repeat would hash to a new name and be captured again.
        key = condition + stackTrace;
    } else {
        mSbBody = fmt::format("```WrongHash가 발생했습니다.\n[전투방 번호] : {}\n```", *battleRoom);
        // This body holds nothing that varies except the room number, so each battle room gives
        // one capture.
        key = mSbBody;
    }
    Capture(mSbBody, key);
    mSbBody.clear();
}

void TorkaRobo::Capture(const std::string& text, const std::string& key)
{
    const std::string name = KeyName(key);
    const std::filesystem::path log = mExceptionLogPath / (name + ".txt");
    // The log file itself is the mark of a known error. Leaving it as it is keeps its age counted
    // from the first capture.
    if (std::filesystem::exists(log))
        return;
    // Written before the picture and the layer history, which are extras: the report starts from
    // the logs and looks for the other two by name.
    Host::AtomicWriteFile(log, text);
    ++mCaptured;
    if (Hooks().Screenshot)
        if (const std::optional<Host::RenderTarget> shot = Hooks().Screenshot())
            Host::WritePng((mTempCapturePath / (name + ".png")).string(), shot->ColorBuffer());
    if (mLayerStatus)
        mLayerStatus->FlushQueueLayers(mTempCapturePath / (name + ".txt"));
}

void TorkaRobo::OnUpdate()
{
    // There is no finish time before the marker is accepted or after the run has ended.
    if (!mFinishTime) {
        if (Host::SceneObject* label = mCountDown.Get())
            label->SetActive(false);
        return;
    }
    LUILayerManager* manager = UIManager();
    // Checked on every update, so the label is created once a UI root exists and made again if the
    // reference comes back empty.
    if (mCountDown.Get() == nullptr && manager != nullptr && manager->RootTm() != nullptr) {
        Host::SceneObject& object =
            GetWorld().GetScene().CreateObject("RoboCountDown", &manager->RootTm()->Owner());
        object.AddComponent<Host::Label>();
        mCountDown = &object;
    }
    Host::SceneObject* object = mCountDown.Get();
    if (object == nullptr)
        return;
    const Host::Camera* camera = SceneCamera(GetWorld());
    const int32_t width = camera != nullptr ? camera->PixelWidth() : 0;
    auto* label = object->GetComponent<Host::Label>();
    const int32_t remain = static_cast<int32_t>(*mFinishTime - GetWorld().UnscaledTime());
    const std::string remainText =
        String() != nullptr ? String()->RemainTimeStr(std::max(remain, 0), false) : RemainTimeText(remain);
    label->Text = "로보 테스트 종료까지:\n" + remainText;
    // Scales with the screen: 60 at a width of 1080, 40 at 720. The product has to come first, as
    // 60 / 1080 is 0 in whole numbers.
    label->FontSize = static_cast<float>(width * 60 / 1080);
}

}  // namespace Torka
