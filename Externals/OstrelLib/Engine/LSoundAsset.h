// The toolkit's own small sound layer over the host's sound sources: one-shot effects that clean up after
// themselves, a looping background track and a looping effect that fade in and out, one shared fader that
// moves the volumes of any number of sources over time.
// All of it lives on one sound object made once at start-up (LSoundAsset::Init).
#pragma once

#include "Host/Object.h"
#include "Host/Sound.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {
class SceneObject;
}

namespace OstrelLib::Engine {

class LSoundAssetFader : public Host::Cloneable<LSoundAssetFader>
{
public:
    using Action = std::function<void()>;

    class Fader
    {
    public:
        explicit Fader(Host::SoundSource* audioComp);
        Host::SoundSource* AudioComp() const { return mAudioComp.Get(); }
        // Replaces the target, the time left and the finish action.
        void Set(float dest, float duration, Action onFinish);
        float Curr() const { return mCurr; }

    private:
        friend class LSoundAssetFader;
        Host::Ref<Host::SoundSource> mAudioComp;
        float mCurr = 0;
        float mDest = 0;
        float mRemain = 0;
        Action mOnFinish;
    };

    LSoundAssetFader() = default;
    // A copy fades nothing.
    LSoundAssetFader(const LSoundAssetFader& other) : Cloneable(other) {}

    // Duration 0: the volume at once and the finish action in this call. Otherwise the source's fader
    // (kept, with its own current volume, when it exists) gets the new target, time and action.
    void Fade(Host::SoundSource* audioComp, float destVolume, float duration, Action onFinish = {});
    Fader& GerOrAddFader(Host::SoundSource* audioComp);
    bool RemoveFader(Host::SoundSource* audioComp);
    std::size_t FaderCount() const { return mFaders.size(); }

protected:
    void OnUpdate() override;

private:
    std::vector<std::unique_ptr<Fader>> mFaders;
};

class LSoundAsset
{
public:
    // The given object, or a new "LSoundAsset_SoundObject", becomes the sound object with the fader.
    static void Init(Host::SceneObject* obj = nullptr);
    static Host::SceneObject* SoundObj() { return mSoundObj.Get(); }
    static LSoundAssetFader* Fader() { return mSoundFader.Get(); }
    // "Sound/" + the path through the asset bundles; none when missing.
    static std::shared_ptr<const Host::SoundClip> LoadClip(const std::string& clipPath);
    static Host::SoundSource* CreateNewAudioSource();
    static void Play(const std::string& clipPath, float volume);

    explicit LSoundAsset(std::shared_ptr<const Host::SoundClip> clip) : Clip(std::move(clip)) {}
    explicit LSoundAsset(const std::string& clipPath) : Clip(LoadClip(clipPath)) {}

    // A new two-dimensional source on the sound object, destroyed after the clip's length.
    void Play(float volume = 1) const;
    // The same on the given object, three-dimensional, so the sound follows it.
    void PlayAt(Host::SceneObject& obj, float volume = 1) const;

    std::shared_ptr<const Host::SoundClip> Clip;

private:
    static void PlayOn(Host::SoundSource& source, const Host::SoundClip& clip, float volume,
                       float spatialBlend);

    static inline Host::Ref<Host::SceneObject> mSoundObj;
    static inline Host::Ref<LSoundAssetFader> mSoundFader;
};

// A looping clip on its own source of the sound object, faded in and out by the shared fader.
class LLoopingSource
{
public:
    // Fades to the volume (0: at once) and starts the source when it is not playing.
    void Play(float volume, float fadeDuration);
    void FadeTo(float volume, float duration);
    void Destroy();
    Host::SoundSource* AudioComp() const { return mAudioComp.Get(); }

protected:
    LLoopingSource() : mAudioComp(LSoundAsset::CreateNewAudioSource()) {}
    LLoopingSource(const LLoopingSource&) = delete;
    LLoopingSource& operator=(const LLoopingSource&) = delete;
    ~LLoopingSource() = default;

    // The clip on the source, volume 0, looping.
    void Assign(const std::shared_ptr<const Host::SoundClip>& clip);
    // At the end of a fade a playing source faded to silence stops; true when it did.
    bool StopIfSilent();
    virtual void OnFadeEnd() { StopIfSilent(); }

private:
    Host::Ref<Host::SoundSource> mAudioComp;
    std::shared_ptr<char> mLife = std::make_shared<char>();  // fades ending after this sound do nothing
};

// A looping background track: a fade to silence stops it and, when asked, destroys its source.
class LBgmSound final : public LLoopingSource
{
public:
    explicit LBgmSound(std::shared_ptr<const Host::SoundClip> clip) { Set(std::move(clip)); }
    explicit LBgmSound(const std::string& clipPath) : LBgmSound(LSoundAsset::LoadClip(clipPath)) {}

    // The clip, volume 0, looping, two-dimensional.
    void Set(std::shared_ptr<const Host::SoundClip> clip);
    // Fades to silence; at the end the source stops and, with destroyOnStop, is destroyed.
    void Stop(float fadeDuration, bool destroyOnStop);

    std::optional<std::string> ClipName() const;

    std::shared_ptr<const Host::SoundClip> BGM;

private:
    void OnFadeEnd() override;

    bool mDestroyOnStop = false;
};

// A looping effect: as the background track, but a fade to silence only stops it.
class LLoopSound final : public LLoopingSource
{
public:
    explicit LLoopSound(std::shared_ptr<const Host::SoundClip> clip) { Set(std::move(clip)); }
    explicit LLoopSound(const std::string& clipPath) : LLoopSound(LSoundAsset::LoadClip(clipPath)) {}

    void Set(std::shared_ptr<const Host::SoundClip> clip)
    {
        mClip = std::move(clip);
        Assign(mClip);
    }
    void Stop(float fadeDuration) { FadeTo(0, fadeDuration); }

private:
    std::shared_ptr<const Host::SoundClip> mClip;
};

}  // namespace OstrelLib::Engine
