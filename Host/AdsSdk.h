// The video-ads and mobile-ads SDKs of an offline device, recorded as "VideoAds.<call>" and
// "MobileAds.<call>". Nothing loads unless a test scripts it: an unscripted load fails on the next frame.
// Scripted loads, shows, results and paid events happen the given seconds after the request, on the
// world's clock (a ManualClock in tests), delivered on the main thread during a frame
// (PlatformSdk::RunDue). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

class VideoAdsSdk
{
public:
    enum class ShowCompletion
    {
        Completed,
        Skipped,
        Unknown
    };
    // What a show of a placement does.
    enum class ShowAnswer
    {
        Failed,     // OnShowFailure
        Completed,  // OnShowStart, then OnShowComplete(Completed)
        Skipped,    // OnShowStart, then OnShowComplete(Skipped)
        Unknown,    // OnShowStart, then OnShowComplete(Unknown)
        Never       // OnShowStart, and nothing after
    };

    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnInitializationComplete() = 0;
        virtual void OnInitializationFailed(const std::string& error) = 0;
        virtual void OnAdLoaded(const std::string& placement) = 0;
        virtual void OnAdFailedToLoad(const std::string& placement, const std::string& error) = 0;
        virtual void OnShowFailure(const std::string& placement, const std::string& error) = 0;
        virtual void OnShowStart(const std::string& placement) = 0;
        virtual void OnShowClick(const std::string& placement) = 0;
        virtual void OnShowComplete(const std::string& placement, ShowCompletion completion) = 0;
    };

    VideoAdsSdk() = delete;

    // "VideoAds.Initialize: testMode=false" (the game id is not recorded); the listener, which must
    // outlive its use (or be replaced by a later Initialize, or Reset), hears the completion on the next
    // frame (a failure when the game id is empty or a test scripted one).
    static void Initialize(std::string_view gameId, bool testMode, IListener* listener);
    static bool IsInitialized();
    // "VideoAds.Load: <placement>": OnAdLoaded / OnAdFailedToLoad as scripted, else a failure next frame.
    static void Load(std::string_view placement);
    // "VideoAds.Show: <placement>": as scripted, else OnShowFailure on the next frame.
    static void Show(std::string_view placement);

    // For tests. The next load (each script is used once, in order) or show of `placement`.
    static void SetInitializationAnswer(bool succeeds);
    static void ScriptLoad(std::string placement, bool loads, double afterSeconds);
    static void ScriptShow(std::string placement, ShowAnswer answer, double afterSeconds);
    static void Reset();
};

class MobileAdsSdk
{
public:
    // A paid impression: the amount in millionths of the currency unit.
    struct AdValue
    {
        int64_t valueMicros = 0;
        std::string currencyCode;
    };
    struct AdapterStatus
    {
        std::string name;
        std::string description;
        bool ready = false;
    };

    // One loaded rewarded ad.
    class RewardedAd
    {
    public:
        const std::string& UnitId() const { return mUnitId; }
        // True until shown.
        bool CanShowAd() const;
        // "MobileAds.Show: <unit>": as scripted, after the scripted seconds: the paid event (if any),
        // `onReward` (when rewarded), then the closed callback; with no script the ad closes on the next
        // frame without reward.
        void Show(std::function<void()> onReward);
        void SetOnPaid(std::function<void(const AdValue&)> onPaid) { mOnPaid = std::move(onPaid); }
        void SetOnClosed(std::function<void()> onClosed) { mOnClosed = std::move(onClosed); }

    private:
        friend class MobileAdsSdk;
        std::string mUnitId;
        bool mShown = false;
        std::function<void(const AdValue&)> mOnPaid;
        std::function<void()> mOnClosed;
    };
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const std::string& error)>;

    MobileAdsSdk() = delete;

    // "MobileAds.Initialize"; `onDone` on the next frame with the adapters' states (none offline).
    static void Initialize(std::function<void(const std::vector<AdapterStatus>&)> onDone);
    // "MobileAds.LoadRewarded: <unit>": `onDone(ad, "")` as scripted, else `onDone(nullptr, error)` on
    // the next frame.
    static void LoadRewarded(std::string_view unitId, LoadCallback onDone);
    // "MobileAds.ResetConsentInformation".
    static void ResetConsentInformation();

    // For tests: the next load and the next show of an ad of `unitId` (each script used once, in order).
    static void ScriptLoad(std::string unitId, bool loads, double afterSeconds);
    static void ScriptShow(std::string unitId, bool rewarded, double closeAfterSeconds,
                           std::optional<AdValue> paid = std::nullopt);
    static void Reset();
};

}  // namespace Host
