/*
 * Plays one-shot clips on throwaway sources and runs looping sounds whose volume is moved by one
 * shared fader. LSoundAsset::Init has to come first, because a looping sound takes its source from
 * the sound object in its constructor and gets no other later. A fade goes from
 * LLoopingSource::FadeTo to the fader, whose OnUpdate steps the volume each frame and finally
 * calls back into OnFadeEnd. There the sound decides by its volume whether to stop.
 */
#include "Externals/OstrelLib/Engine/LSoundAsset.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/LMath.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/World.h"

#include <algorithm>
#include <cctype>

namespace OstrelLib::Engine {

// ---- LSoundAssetFader ----

LSoundAssetFader::Fader::Fader(Host::SoundSource* audioComp)
    : mAudioComp(audioComp), mCurr(audioComp->Volume()), mDest(audioComp->Volume())
{
}

// Leaves mCurr alone, so a fade interrupted at volume 0.4 carries on from 0.4. The finish action
// of the interrupted fade is dropped without being run.
void LSoundAssetFader::Fader::Set(float dest, float duration, Action onFinish)
{
    mDest = dest;
    mRemain = duration;
    mOnFinish = std::move(onFinish);
}

void LSoundAssetFader::Fade(Host::SoundSource* audioComp, float destVolume, float duration, Action onFinish)
{
    if (audioComp == nullptr)
        return;
    if (duration == 0) {
        // A fader left in the list would overwrite the new volume on the next update. Its pending
        // finish action goes with it, unrun.
        RemoveFader(audioComp);
        audioComp->SetVolume(destVolume);
        if (onFinish)
            onFinish();
        return;
    }
    GerOrAddFader(audioComp).Set(destVolume, duration, std::move(onFinish));
    // OnUpdate switches the component off when the list runs empty, so each timed fade has to
    // switch it on again.
    SetEnabled(true);
}

// Keeps one fader per source, so two fades never fight over a volume. The pointer must not be
// null, since a new Fader reads the source's volume. The reference survives growth of the list
// because the faders are held by pointer.
LSoundAssetFader::Fader& LSoundAssetFader::GerOrAddFader(Host::SoundSource* audioComp)
{
    for (const auto& f : mFaders)
        if (f->AudioComp() == audioComp)
            return *f;
    return *mFaders.emplace_back(std::make_unique<Fader>(audioComp));
}

bool LSoundAssetFader::RemoveFader(Host::SoundSource* audioComp)
{
    const auto it = std::find_if(mFaders.begin(), mFaders.end(),
                                 [audioComp](const auto& f) { return f->AudioComp() == audioComp; });
    if (it == mFaders.end())
        return false;
    mFaders.erase(it);
    return true;
}

void LSoundAssetFader::OnUpdate()
{
    const float dt = GetWorld().DeltaTime();
    // Going backwards, an erase at i shifts just the faders already stepped, and a fader appended
    // by a finish action lands above i.
    for (std::size_t i = mFaders.size(); i-- > 0;) {
        if (i >= mFaders.size())
            continue;  // a finish action removed faders
        Fader& f = *mFaders[i];
        Host::SoundSource* source = f.AudioComp();
        // The source was destroyed during its fade, so the fader goes too and its finish action is
        // not run.
        if (source == nullptr) {
            mFaders.erase(mFaders.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Float steps leave a rest: sixty steps of 1/60 take 1 s down to about 1e-7 s, not 0. A rest under
        // a microsecond counts as none, so a fade reaches its target and ends on its last frame.
        constexpr float kNoTimeLeft = 1e-6f;
        const float remainAfter = f.mRemain - dt;
        // With 0.01 s left and a frame of 0.016 s the rest is negative, so the volume is set to
        // the target itself and cannot overshoot.
        f.mCurr = remainAfter <= kNoTimeLeft ? f.mDest : LMath::MoveTowards(f.mCurr, f.mDest, f.mRemain, dt);
        source->SetVolume(f.mCurr);
        f.mRemain = remainAfter;
        if (f.mRemain <= kNoTimeLeft) {
            // Dropped first: the finish action may start the next fade of the same source.
            Action onFinish = std::move(f.mOnFinish);
            // This ends the life of f, so nothing below may use it.
            mFaders.erase(mFaders.begin() + static_cast<std::ptrdiff_t>(i));
            if (onFinish)
                onFinish();
        }
    }
    // Checked after the loop, because a finish action may have started another fade.
    if (mFaders.empty())
        SetEnabled(false);
}

// ---- LSoundAsset ----

void LSoundAsset::Init(Host::SceneObject* obj)
{
    if (obj == nullptr)
        obj = &Host::World::Current().GetScene().CreateObject("LSoundAsset_SoundObject");
    mSoundObj = obj;
    mSoundFader = &obj->AddComponent<LSoundAssetFader>();
    mSoundFader->SetEnabled(false);
}

std::shared_ptr<const Host::SoundClip> LSoundAsset::LoadClip(const std::string& clipPath)
{
    return LAssetBundle::Load<Host::SoundClip>("Sound/" + clipPath);
}

Host::SoundSource* LSoundAsset::CreateNewAudioSource()
{
    Host::SceneObject* obj = SoundObj();
    // Each call adds a separate source, so sounds that overlap do not share a clip or a volume.
    return obj != nullptr ? &obj->AddComponent<Host::SoundSource>() : nullptr;
}

void LSoundAsset::Play(const std::string& clipPath, float volume)
{
    LSoundAsset(clipPath).Play(volume);
}

void LSoundAsset::PlayOn(Host::SoundSource& source, const Host::SoundClip& clip, float volume,
                         float /*spatialBlend*/)
{
    // The host's sources have no spatial blend: every sound is heard alike.
    source.SetClip(std::make_shared<Host::SoundClip>(clip));
    source.SetVolume(volume);
    source.Play();
    if (LSoundAssetFader* fader = Fader()) {
        // The source may be gone before the clip's time is up, for example with the object it
        // plays on, so the delayed call holds a reference it can test.
        Host::Ref<Host::SoundSource> played = &source;
        LExtenstionScene::DelayedCall(fader, clip.length, [played] {
            if (Host::SoundSource* s = played.Get())
                s->Owner().GetWorld().GetScene().Destroy(*s);
        });
    }
}

void LSoundAsset::Play(float volume) const
{
    if (!Clip)
        return;
    if (Host::SoundSource* source = CreateNewAudioSource())
        PlayOn(*source, *Clip, volume, 0);
}

void LSoundAsset::PlayAt(Host::SceneObject& obj, float volume) const
{
    if (!Clip)
        return;
    PlayOn(obj.AddComponent<Host::SoundSource>(), *Clip, volume, 1);
}

// ---- LLoopingSource ----

void LLoopingSource::Assign(const std::shared_ptr<const Host::SoundClip>& clip)
{
    if (Host::SoundSource* source = mAudioComp.Get()) {
        source->SetClip(clip);
        // Silent at first, so that the first Play fades up from nothing.
        source->SetVolume(0);
        source->SetLooping(true);
    }
}

void LLoopingSource::Play(float volume, float fadeDuration)
{
    Host::SoundSource* source = mAudioComp.Get();
    if (source == nullptr)
        return;
    // Called before the source starts, so with duration 0 the volume is already set at the first
    // sound. A source still fading out is turned around without restarting its clip.
    FadeTo(volume, fadeDuration);
    if (!source->IsPlaying())
        source->Play();
}

void LLoopingSource::FadeTo(float volume, float duration)
{
    LSoundAssetFader* fader = LSoundAsset::Fader();
    if (fader == nullptr || mAudioComp.Get() == nullptr)
        return;
    // The fader can outlive this sound, which would leave the captured this dangling. Destroying
    // the sound frees mLife, and the action then does nothing.
    std::weak_ptr<char> life = mLife;
    fader->Fade(mAudioComp.Get(), volume, duration, [this, life] {
        if (!life.expired())
            OnFadeEnd();
    });
}

bool LLoopingSource::StopIfSilent()
{
    Host::SoundSource* source = mAudioComp.Get();
    // Fade-ins end here too: at 0.5 the source plays on, while anything below 0.001 counts as
    // silence.
    if (source == nullptr || !source->IsPlaying() || source->Volume() >= 0.001f)
        return false;
    source->Stop();
    return true;
}

void LLoopingSource::Destroy()
{
    if (Host::SoundSource* source = mAudioComp.Get())
        source->Owner().GetWorld().GetScene().Destroy(*source);
    // Cleared at once, so later Play, FadeTo and Assign calls find no source and return.
    mAudioComp = nullptr;
}

// ---- LBgmSound ----

void LBgmSound::Set(std::shared_ptr<const Host::SoundClip> clip)
{
    BGM = std::move(clip);
    Assign(BGM);
}

void LBgmSound::Stop(float fadeDuration, bool destroyOnStop)
{
    // Set before the fade, because with duration 0 OnFadeEnd already runs inside FadeTo.
    mDestroyOnStop = destroyOnStop;
    FadeTo(0, fadeDuration);
}

void LBgmSound::OnFadeEnd()
{
    // If Play(0.8) follows a Stop before its fade is over, the fade ends at 0.8, StopIfSilent
    // returns false and the source is kept.
    if (StopIfSilent() && mDestroyOnStop)
        Destroy();
}

std::optional<std::string> LBgmSound::ClipName() const
{
    if (!BGM)
        return std::nullopt;
    return BGM->name;
}

}  // namespace OstrelLib::Engine
