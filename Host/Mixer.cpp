/*
 * Turns sound and music requests into cues of the world's log and keeps the state that later
 * requests depend on. The JSON text is first read into plain file records and then checked member
 * by member, so that an error can name the exact path. A tracked play takes the sound's next
 * variation and shares one handle between the caller and mInstances, so calls on the handle and
 * calls by sound name change the same object. Cues are stamped with frame and time in Cue, the one
 * place here that writes to the log.
 */
#include "Host/Mixer.h"

#include "Externals/OstrelLib/LJson.h"
#include "Host/Application.h"
#include "Host/AssetStore.h"
#include "Host/World.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Host {

namespace {

// The form of Sounds.json. Members that must be there are optional here, so that a missing one is told
// apart from an empty one.
struct VariationFile
{
    std::optional<std::string> name;
    // The times stay double until Time has checked their range and narrowed them to float.
    double fadeIn = 0;
    double fadeOut = 0;
    OSTREL_RECORD(VariationFile, (name)(fadeIn)(fadeOut))
};

struct SoundFile
{
    std::optional<std::string> name;
    std::optional<std::vector<VariationFile>> variations;
    OSTREL_RECORD(SoundFile, (name)(variations))
};

struct GroupFile
{
    std::optional<std::string> name;
    std::optional<std::vector<std::string>> sounds;
    OSTREL_RECORD(GroupFile, (name)(sounds))
};

struct SoundsFile
{
    std::vector<SoundFile> sounds;
    std::vector<GroupFile> groups;
    OSTREL_RECORD(SoundsFile, (sounds)(groups))
};

// Builds the path form of the errors, for example "Sound/Sounds.json: $.sounds[0].name: missing".
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what)
{
    throw std::runtime_error(fmt::format("{}: $.{}: {}", file, where, what));
}

// The result refers into the optional passed in, so it is valid only as long as the parsed file
// record lives.
const std::string& RequiredName(const std::optional<std::string>& name, const std::string& file,
                                const std::string& where)
{
    if (!name)
        Fail(file, where + ".name", "missing");
    if (name->empty())
        Fail(file, where + ".name", "empty");
    return *name;
}

float Time(double seconds, const std::string& file, const std::string& where)
{
    // Written as a negated comparison so that NaN fails too, since NaN >= 0 is false. Both 0 and
    // 3600 pass.
    if (!(seconds >= 0) || seconds > 3600)
        Fail(file, where, fmt::format("{} is not a time from 0 to 3600 s", seconds));
    return static_cast<float>(seconds);
}

}  // namespace

SoundDefinitions SoundDefinitions::Parse(std::string_view text, const std::string& fileName)
{
    SoundsFile file;
    try {
        file = OstrelLib::LJson::FromJson<SoundsFile>(text, true, OstrelLib::LJsonRead::Strict);
    } catch (const std::exception& e) {
        // Reader errors do not carry the file name, so it is put in front and the type becomes the
        // one the header promises.
        throw std::runtime_error(fileName + ": " + e.what());
    }
    SoundDefinitions out;
    for (std::size_t i = 0; i < file.sounds.size(); ++i) {
        const SoundFile& sound = file.sounds[i];
        const std::string where = fmt::format("sounds[{}]", i);
        const std::string& name = RequiredName(sound.name, fileName, where);
        if (!sound.variations)
            Fail(fileName, where + ".variations", "missing");
        if (sound.variations->empty())
            Fail(fileName, where + ".variations", "empty");
        std::vector<SoundVariation> variations;
        for (std::size_t k = 0; k < sound.variations->size(); ++k) {
            const VariationFile& v = (*sound.variations)[k];
            const std::string at = fmt::format("{}.variations[{}]", where, k);
            variations.push_back({RequiredName(v.name, fileName, at),
                                  Time(v.fadeIn, fileName, at + ".fadeIn"),
                                  Time(v.fadeOut, fileName, at + ".fadeOut")});
        }
        // emplace leaves an existing entry alone and reports false, which is how a repeated name
        // is found instead of replacing the first.
        if (!out.sounds.emplace(name, std::move(variations)).second)
            Fail(fileName, where + ".name", "\"" + name + "\" given twice");
    }
    for (std::size_t i = 0; i < file.groups.size(); ++i) {
        const GroupFile& group = file.groups[i];
        const std::string where = fmt::format("groups[{}]", i);
        const std::string& name = RequiredName(group.name, fileName, where);
        if (!group.sounds)
            Fail(fileName, where + ".sounds", "missing");
        // Unlike a sound's variations, a group's list may be empty, and its names are not checked
        // against the sounds.
        if (!out.groups.emplace(name, *group.sounds).second)
            Fail(fileName, where + ".name", "\"" + name + "\" given twice");
    }
    return out;
}

// The handle holds its mixer by plain pointer, so the mixer must outlive the calls made on a
// playing handle.
void PlayingVariation::FadeTo(float volume, float seconds)
{
    if (!mPlaying)
        return;
    mVolume = volume;
    mMixer->Cue("fade", mSound, volume, mLoop, seconds);
}

void PlayingVariation::Stop()
{
    if (!mPlaying)
        return;
    // Cleared before the cue, so a second Stop logs nothing. The mixer keeps the entry until the
    // next Play drops it.
    mPlaying = false;
    mMixer->Cue("stop", mSound, mVolume, mLoop);
}

const SoundDefinitions& Mixer::Definitions()
{
    if (!mDefinitions) {
        // Empty definitions are put in place first. If the file is absent or Parse throws, they
        // remain, and the read is not tried again at each play.
        mDefinitions.emplace();
        const std::filesystem::path file = AssetStore::BuiltIn().Root() / "Sound" / "Sounds.json";
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            try {
                mDefinitions = SoundDefinitions::Parse(text.str(), "Sound/Sounds.json");
            } catch (const std::exception& e) {
                Application::LogMessage(e.what(), "", LogType::Error);
            }
        }
    }
    return *mDefinitions;
}

void Mixer::Cue(std::string_view kind, const std::string& name, float volume, bool loop,
                std::optional<float> fade)
{
    SoundCue cue;
    cue.frame = mWorld.FrameCount();
    cue.time = mWorld.Time();
    cue.clip = name;
    cue.object = "Mixer";
    cue.volume = volume;
    cue.loop = loop;
    cue.kind = std::string(kind);
    cue.fade = fade;
    mWorld.AddCue(std::move(cue));
}

void Mixer::LoadGroup(const std::string& group, bool persistent)
{
    // Called only to force the read, so a malformed file is logged at loading. Loading a group
    // again overwrites its persistent flag and adds another cue.
    Definitions();
    mLoadedGroups[group] = persistent;
    Cue("load", group, 1);
}

void Mixer::ReleaseGroup(const std::string& group)
{
    const auto it = mLoadedGroups.find(group);
    if (it == mLoadedGroups.end())
        return;
    mLoadedGroups.erase(it);
    Cue("release", group, 1);
}

bool Mixer::IsGroupLoaded(std::string_view group) const
{
    return mLoadedGroups.find(group) != mLoadedGroups.end();
}

SoundVariation Mixer::NextVariation(const std::string& sound)
{
    const auto& sounds = Definitions().sounds;
    const auto it = sounds.find(sound);
    if (it == sounds.end())
        return {sound, 0, 0};
    // The turn is kept per sound name and wraps: three variations give 0, 1, 2, 0. The modulo on
    // reading matters when SetDefinitions has since put in a shorter list. A listed sound needs at
    // least one variation, which Parse enforces.
    std::size_t& next = mNextVariation[sound];
    const SoundVariation v = it->second[next % it->second.size()];
    next = (next + 1) % it->second.size();
    return v;
}

void Mixer::PlayOnce(const std::string& sound, float volume)
{
    if (sound.empty())
        return;
    // The variation is not used, but taking it moves the turn on, so one-shot and tracked plays
    // share one sequence.
    NextVariation(sound);
    Cue("play", sound, volume);
}

PlaySoundResult Mixer::Play(const std::string& sound, float volume, bool loop)
{
    if (sound.empty())
        return {};
    // Stopped instances are dropped here, which keeps the list from growing; handles that callers
    // hold stay valid.
    std::erase_if(mInstances, [](const auto& p) { return !p->IsPlaying(); });
    // The constructor is private and open to Mixer as a friend, so std::make_shared could not call
    // it.
    auto instance = std::shared_ptr<PlayingVariation>(
        new PlayingVariation(*this, sound, NextVariation(sound), volume, loop));
    mInstances.push_back(instance);
    Cue("start", sound, volume, loop);
    return {instance};
}

// Logs one cue for the name, even when no instance plays. The volumes are set directly because
// FadeTo would add a cue per instance. The instances still count as playing at volume 0.
void Mixer::FadeOutAll(const std::string& sound, float seconds)
{
    Cue("fade-all", sound, 0, false, seconds);
    for (const auto& p : mInstances)
        if (p->IsPlaying() && p->SoundName() == sound)
            p->mVolume = 0;
}

void Mixer::StopAll(const std::string& sound)
{
    Cue("stop-all", sound, 0);
    for (const auto& p : mInstances)
        if (p->SoundName() == sound)
            p->mPlaying = false;
}

std::vector<std::shared_ptr<PlayingVariation>> Mixer::Playing() const
{
    std::vector<std::shared_ptr<PlayingVariation>> out;
    for (const auto& p : mInstances)
        if (p->IsPlaying())
            out.push_back(p);
    return out;
}

// The new clip starts at the current music volume, so an earlier FadeMusic carries over to it.
void Mixer::StartMusic(const std::string& clip)
{
    mMusic = clip;
    Cue("music", clip, mMusicVolume, true);
}

void Mixer::StopMusic()
{
    // The cue needs the clip's name, so it goes out before the name is cleared.
    Cue("music-stop", mMusic, 0);
    mMusic.clear();
}

void Mixer::MuteMusic()
{
    // Muting leaves mMusicVolume alone, which lets UnmuteMusic announce the earlier volume.
    mMusicMuted = true;
    Cue("music-mute", mMusic, 0);
}

void Mixer::UnmuteMusic()
{
    mMusicMuted = false;
    Cue("music-unmute", mMusic, mMusicVolume);
}

void Mixer::FadeMusic(float volume, float seconds)
{
    mMusicVolume = volume;
    Cue("music-fade", mMusic, volume, false, seconds);
}

// Gives for example "frame=12 t=0.500 cue=start name=snd_x vol=0.5 loop". The fade is tested for
// presence, so a fade of zero seconds still prints " fade=0".
std::string Mixer::FormatCue(const SoundCue& cue)
{
    std::string line = fmt::format("frame={} t={:.3f} cue={} name={} vol={:g}", cue.frame, cue.time, cue.kind,
                                   cue.clip, cue.volume);
    if (cue.loop)
        line += " loop";
    if (cue.fade)
        line += fmt::format(" fade={:g}", *cue.fade);
    return line;
}

std::string Mixer::FormatLog() const
{
    std::string out;
    for (const SoundCue& cue : mWorld.CueLog())
        out += FormatCue(cue) + "\n";
    return out;
}

}  // namespace Host
