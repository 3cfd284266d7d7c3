/*
 * Stands in for two ad SDKs by turning each request into a delayed callback whose outcome a test
 * queued beforehand under the placement or unit id. A request takes the oldest script for its id
 * at once, or falls back to a failure or an unrewarded close, and posts the answer through
 * PlatformSdk. Each SDK keeps one static state with its script queues and a generation number. The
 * posted callback carries the generation of its request and does nothing if the number has moved
 * on by then. Scripts must therefore be queued before the request they are meant for.
 */
#include "Host/AdsSdk.h"

#include "Host/PlatformSdk.h"

#include <deque>
#include <map>

namespace Host {

namespace {

// Queues of scripted outcomes, first in, first out for each key. With two load scripts for "a", a
// success after 2 seconds and then a failure, the first load of "a" succeeds, the second fails and
// a third finds nothing.
template <class T> struct Scripts
{
    std::map<std::string, std::deque<T>> byKey;
    std::optional<T> Take(const std::string& key)
    {
        auto it = byKey.find(key);
        // A used-up queue stays in the map, so an empty one counts the same as an unknown key.
        if (it == byKey.end() || it->second.empty())
            return std::nullopt;
        // Moved out before the pop, which destroys the front element.
        T first = std::move(it->second.front());
        it->second.pop_front();
        return first;
    }
};

// The defaults are the outcome of an unscripted load: failure with no delay.
struct LoadScript
{
    bool loads = false;
    double afterSeconds = 0;
};

struct VideoShowScript
{
    VideoAdsSdk::ShowAnswer answer = VideoAdsSdk::ShowAnswer::Failed;
    double afterSeconds = 0;
};

struct VideoState
{
    bool initialized = false;
    bool initAnswer = true;
    VideoAdsSdk::IListener* listener = nullptr;
    int64_t generation = 0;  // deliveries of an earlier Initialize or Reset are dropped
    Scripts<LoadScript> loads;
    Scripts<VideoShowScript> shows;
};

VideoState& Video()
{
    static VideoState state;
    return state;
}

// Runs `call` on the video listener later, unless the SDK was set up again in between.
template <class F> void ToListener(double afterSeconds, F call)
{
    // The generation is read when posting, the listener only on delivery. With a null listener the
    // call is dropped whole, including any state change inside it.
    PlatformSdk::Post(afterSeconds, [generation = Video().generation, call = std::move(call)] {
        if (Video().generation == generation && Video().listener != nullptr)
            call(*Video().listener);
    });
}

struct MobileShowScript
{
    bool rewarded = false;
    double closeAfterSeconds = 0;
    std::optional<MobileAdsSdk::AdValue> paid;
};

struct MobileState
{
    int64_t generation = 0;
    Scripts<LoadScript> loads;
    Scripts<MobileShowScript> shows;
};

MobileState& Mobile()
{
    static MobileState state;
    return state;
}

}  // namespace

void VideoAdsSdk::Initialize(std::string_view gameId, bool testMode, IListener* listener)
{
    PlatformSdk::Record("VideoAds", "Initialize", testMode ? "testMode=true" : "testMode=false");
    VideoState& state = Video();
    // Must come before ToListener below, or this call's own answer would carry the old generation
    // and be dropped. Scripts already queued stay.
    ++state.generation;
    state.listener = listener;
    state.initialized = false;
    // Fixed at the time of the call, so a later SetInitializationAnswer affects only the next
    // Initialize.
    const bool succeeds = state.initAnswer && !gameId.empty();
    ToListener(0, [succeeds](IListener& l) {
        Video().initialized = succeeds;
        if (succeeds)
            l.OnInitializationComplete();
        else
            l.OnInitializationFailed("Initialization failed");
    });
}

bool VideoAdsSdk::IsInitialized()
{
    return Video().initialized;
}

void VideoAdsSdk::Load(std::string_view placement)
{
    PlatformSdk::Record("VideoAds", "Load", placement);
    const std::string id(placement);
    const LoadScript script = Video().loads.Take(id).value_or(LoadScript{});
    ToListener(script.afterSeconds, [id, script](IListener& l) {
        if (script.loads)
            l.OnAdLoaded(id);
        else
            l.OnAdFailedToLoad(id, "No fill: the device is offline");
    });
}

void VideoAdsSdk::Show(std::string_view placement)
{
    PlatformSdk::Record("VideoAds", "Show", placement);
    const std::string id(placement);
    const std::optional<VideoShowScript> script = Video().shows.Take(id);
    if (!script || script->answer == ShowAnswer::Failed) {
        ToListener(script ? script->afterSeconds : 0,
                   [id](IListener& l) { l.OnShowFailure(id, "No ad ready: the device is offline"); });
        return;
    }
    // Start is posted without delay; the script's seconds apply to the completion alone.
    ToListener(0, [id](IListener& l) { l.OnShowStart(id); });
    if (script->answer == ShowAnswer::Never)
        return;
    // Failed and Never have returned above, so what is left for the last branch is Unknown.
    const ShowCompletion completion = script->answer == ShowAnswer::Completed ? ShowCompletion::Completed
                                      : script->answer == ShowAnswer::Skipped ? ShowCompletion::Skipped
                                                                              : ShowCompletion::Unknown;
    ToListener(script->afterSeconds, [id, completion](IListener& l) { l.OnShowComplete(id, completion); });
}

void VideoAdsSdk::SetInitializationAnswer(bool succeeds)
{
    Video().initAnswer = succeeds;
}

void VideoAdsSdk::ScriptLoad(std::string placement, bool loads, double afterSeconds)
{
    Video().loads.byKey[std::move(placement)].push_back(LoadScript{loads, afterSeconds});
}

void VideoAdsSdk::ScriptShow(std::string placement, ShowAnswer answer, double afterSeconds)
{
    Video().shows.byKey[std::move(placement)].push_back(VideoShowScript{answer, afterSeconds});
}

void VideoAdsSdk::Reset()
{
    // The counter outlives the cleared state. If it went back to 0, a callback still waiting from
    // an earlier generation could match again once the count climbed to its number.
    const int64_t generation = Video().generation + 1;
    Video() = VideoState{};
    Video().generation = generation;
}

bool MobileAdsSdk::RewardedAd::CanShowAd() const
{
    return !mShown;
}

void MobileAdsSdk::RewardedAd::Show(std::function<void()> onReward)
{
    PlatformSdk::Record("MobileAds", "Show", mUnitId);
    mShown = true;
    const MobileShowScript script = Mobile().shows.Take(mUnitId).value_or(MobileShowScript{});
    // Captures copies of the callbacks and not the ad, so the ad may be destroyed before it
    // closes, and callbacks set after this point don't affect this show.
    PlatformSdk::Post(script.closeAfterSeconds, [generation = Mobile().generation, script, onReward,
                                                 onPaid = mOnPaid, onClosed = mOnClosed] {
        if (Mobile().generation != generation)
            return;
        if (script.paid && onPaid)
            onPaid(*script.paid);
        if (script.rewarded && onReward)
            onReward();
        if (onClosed)
            onClosed();
    });
}

void MobileAdsSdk::Initialize(std::function<void(const std::vector<AdapterStatus>&)> onDone)
{
    PlatformSdk::Record("MobileAds", "Initialize");
    // Unlike the video Initialize, this leaves the generation alone, so loads and shows already
    // waiting are still delivered.
    PlatformSdk::Post(0, [generation = Mobile().generation, onDone = std::move(onDone)] {
        if (Mobile().generation == generation && onDone)
            onDone({});
    });
}

void MobileAdsSdk::LoadRewarded(std::string_view unitId, LoadCallback onDone)
{
    PlatformSdk::Record("MobileAds", "LoadRewarded", unitId);
    const std::string id(unitId);
    const LoadScript script = Mobile().loads.Take(id).value_or(LoadScript{});
    PlatformSdk::Post(script.afterSeconds,
                      [generation = Mobile().generation, id, script, onDone = std::move(onDone)] {
                          // After a Reset the callback is never called, not even with an error.
                          if (Mobile().generation != generation || !onDone)
                              return;
                          if (!script.loads) {
                              onDone(nullptr, "No fill: the device is offline");
                              return;
                          }
                          auto ad = std::make_shared<RewardedAd>();
                          // This id is also the key under which Show looks for its script, so
                          // ScriptShow needs the same unit id as the load.
                          ad->mUnitId = id;
                          onDone(ad, "");
                      });
}

void MobileAdsSdk::ResetConsentInformation()
{
    PlatformSdk::Record("MobileAds", "ResetConsentInformation");
}

void MobileAdsSdk::ScriptLoad(std::string unitId, bool loads, double afterSeconds)
{
    Mobile().loads.byKey[std::move(unitId)].push_back(LoadScript{loads, afterSeconds});
}

void MobileAdsSdk::ScriptShow(std::string unitId, bool rewarded, double closeAfterSeconds,
                              std::optional<AdValue> paid)
{
    Mobile().shows.byKey[std::move(unitId)].push_back(MobileShowScript{rewarded, closeAfterSeconds, paid});
}

void MobileAdsSdk::Reset()
{
    const int64_t generation = Mobile().generation + 1;
    Mobile() = MobileState{};
    Mobile().generation = generation;
}

}  // namespace Host
