// The platform's low-latency sound pool for short WAV files, reached through the Android bridge: the
// support class's "createAudioBypass" makes the pool object, which registers files and plays them by
// sound id. Each file path is registered once, paths compared ignoring letter case. Android only; the
// bridge's errors pass through. Main thread only.
#pragma once

#include "Host/Platform.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace OstrelLib::Engine {

class LAudioBypass
{
public:
    LAudioBypass() = delete;

    // A new pool of at most maxConcurrentStreams sounds playing at once (the bridge must be initialised).
    static void Init(int32_t maxConcurrentStreams);
    // Frees the pool; its sound ids, and the ones remembered per path, are gone with it.
    static void Release();
    // The pool's sound id of the file; every call registers it again.
    static int32_t Register(const std::string& wavFile);
    // loop passes through to the pool as it is; the pool's stream id is dropped.
    static void Play(int32_t soundId, float volume, int32_t loop, float rate);
    // The file's remembered id, or registered once and remembered, then played.
    static void Play(const std::string& wavFile, float volume, int32_t loop, float rate);

    static bool IsInitialized() { return static_cast<bool>(mAudioBypass); }
    static std::size_t RegisteredCount() { return mSoundIds.size(); }
    // Forgets the pool without calling it (a new process, for tests).
    static void Reset();

private:
    // Ordinal comparison of the upper-cased code points.
    struct IgnoreCaseLess
    {
        bool operator()(std::string_view a, std::string_view b) const;
        using is_transparent = void;
    };

    static const Host::AndroidObject& Pool();

    static inline Host::AndroidObject mAudioBypass;
    static inline std::map<std::string, int32_t, IgnoreCaseLess> mSoundIds;
};

}  // namespace OstrelLib::Engine
