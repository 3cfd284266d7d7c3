/*
 * Passes sound requests to the current world's mixer, which is looked up anew for each request, so
 * without a world they do nothing. The NoSound flag is tested only where a sound starts; stopping,
 * loading and releasing go on while it is set. A looping sound keeps the result of its start and
 * checks it before each fade or stop.
 */
#include "Scripts/BattleRender/SoundGroup.h"

#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Host/World.h"
#include "Scripts/BattleRender/RenderServices.h"

#include <algorithm>
#include <string_view>

namespace Torka {

namespace {

// Gives an empty view for text of blanks only, which PlaySound then skips.
std::string_view Trim(std::string_view s)
{
    constexpr std::string_view space = " \t\r\n";
    const auto first = s.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}

}  // namespace

Host::Mixer* SoundGroup::CurrentMixer()
{
    Host::World* world = Host::World::TryCurrent();
    return world != nullptr ? &world->GetMixer() : nullptr;
}

void SoundGroup::PlaySound(const std::string& clip)
{
    if (clip.empty() || RenderServices::NoSound())
        return;
    Host::Mixer* mixer = CurrentMixer();
    if (mixer == nullptr)
        return;
    // A clip without a comma goes to the mixer as it stands; only the parts of a list are trimmed.
    if (clip.find(',') == std::string::npos) {
        mixer->PlayOnce(clip);
        return;
    }
    for (const std::string_view part : OstrelLib::LExtenstion::Split(clip, ','))
        if (const std::string_view name = Trim(part); !name.empty())
            mixer->PlayOnce(std::string(name));
}

Host::PlaySoundResult SoundGroup::PlayLoopSound(const std::string& clip)
{
    if (clip.empty() || RenderServices::NoSound())
        return {};
    Host::Mixer* mixer = CurrentMixer();
    return mixer != nullptr ? mixer->Play(clip, 1, true) : Host::PlaySoundResult{};
}

void SoundGroup::StopSound(const std::string& clip, float fadeTime)
{
    Host::Mixer* mixer = CurrentMixer();
    if (clip.empty() || mixer == nullptr)
        return;
    if (fadeTime > 0)
        mixer->FadeOutAll(clip, fadeTime);
    else
        mixer->StopAll(clip);
}

void SoundGroup::LoadSoundGroup(const std::string& group)
{
    if (Host::Mixer* mixer = CurrentMixer(); mixer != nullptr && !group.empty())
        mixer->LoadGroup(group, true);
}

void SoundGroup::ReleaseSoundGroup(const std::string& group)
{
    if (Host::Mixer* mixer = CurrentMixer(); mixer != nullptr && !group.empty())
        mixer->ReleaseGroup(group);
}

const std::string& SoundGroup::Load()
{
    LoadSoundGroup(Sound);
    return Sound;
}

void SoundGroup::Release()
{
    ReleaseSoundGroup(Sound);
}

LoopingSoundGroup::LoopingSoundGroup(const std::string& clip) : mPSR(SoundGroup::PlayLoopSound(clip)) {}

// Turns false once the variation stops playing, so Fade and Close then leave it alone.
bool LoopingSoundGroup::IsValid() const
{
    return mPSR.ActingVariation != nullptr && mPSR.ActingVariation->IsPlaying();
}

void LoopingSoundGroup::Fade(bool fadeIn)
{
    if (!IsValid())
        return;
    const Host::SoundVariation& v = mPSR.ActingVariation->Variation();
    // A variation with a fade-in of 0.05 s still takes 0.2 s, while one of 1.5 s keeps its time.
    const float time = std::max(0.2f, fadeIn ? v.fadeIn : v.fadeOut);
    mPSR.ActingVariation->FadeTo(fadeIn ? 1.0f : 0.0f, time);
}

void LoopingSoundGroup::Close()
{
    if (IsValid())
        mPSR.ActingVariation->Stop();
    // With the result cleared, IsValid stays false and further calls to Fade or Close do nothing.
    mPSR = {};
}

}  // namespace Torka
