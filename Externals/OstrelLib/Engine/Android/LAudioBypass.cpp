/*
 * Keeps one pool object and a map from file path to sound id, both shared by the static methods.
 * Init must succeed before Register, Play or Release, since these reach the pool through Pool,
 * which throws when there is none. Ids belong to one pool, so the map is emptied whenever the pool
 * is replaced or dropped.
 */
#include "Externals/OstrelLib/Engine/Android/LAudioBypass.h"

#include "Externals/OstrelLib/Engine/Android/LAndroidOstrelLib.h"
#include "Externals/OstrelLib/LComparison.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LUtf.h"

#include <algorithm>

namespace OstrelLib::Engine {

bool LAudioBypass::IgnoreCaseLess::operator()(std::string_view a, std::string_view b) const
{
    // When two paths differ only in case, neither is less than the other, so the map treats them
    // as one key and keeps the first spelling.
    const std::u32string x = LUtf::ToUtf32(a), y = LUtf::ToUtf32(b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char32_t p, char32_t q) {
        return LCharCase::ToUpper(p) < LCharCase::ToUpper(q);
    });
}

void LAudioBypass::Init(int32_t maxConcurrentStreams)
{
    mAudioBypass =
        LAndroidOstrelLib::CallStatic<Host::AndroidObject>("createAudioBypass", {maxConcurrentStreams});
    mSoundIds.clear();
}

const Host::AndroidObject& LAudioBypass::Pool()
{
    if (!mAudioBypass)
        throw InvalidOperationError("LAudioBypass is not initialized.");
    return mAudioBypass;
}

void LAudioBypass::Release()
{
    // The pool is called first: if that throws, the object and the ids are still held.
    Host::AndroidBridge::CallObject(Pool(), "release", {});
    mAudioBypass = {};
    mSoundIds.clear();
}

int32_t LAudioBypass::Register(const std::string& wavFile)
{
    const Host::AndroidValue id = Host::AndroidBridge::CallObject(Pool(), "register", {wavFile});
    if (const int32_t* value = std::get_if<int32_t>(&id))
        return *value;
    throw InvalidCastError("LAudioBypass.register of " + wavFile + " gave no sound id");
}

void LAudioBypass::Play(int32_t soundId, float volume, int32_t loop, float rate)
{
    Host::AndroidBridge::CallObject(Pool(), "play", {soundId, volume, loop, rate});
}

void LAudioBypass::Play(const std::string& wavFile, float volume, int32_t loop, float rate)
{
    auto it = mSoundIds.find(wavFile);
    // Register runs before the insertion, so a failed registration leaves no entry and the next
    // Play tries again.
    if (it == mSoundIds.end())
        it = mSoundIds.emplace(wavFile, Register(wavFile)).first;
    Play(it->second, volume, loop, rate);
}

void LAudioBypass::Reset()
{
    mAudioBypass = {};
    mSoundIds.clear();
}

}  // namespace OstrelLib::Engine
