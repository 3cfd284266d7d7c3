#include "Host/Mixer.h"

#include "Host/Application.h"
#include "Host/AssetStore.h"
#include "Host/World.h"

#include <boost/json.hpp>
#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Host {

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what)
{
    throw std::runtime_error(fmt::format("{}: {}: {}", file, where, what));
}

const boost::json::object& ObjectAt(const boost::json::value& v, const std::string& file,
                                    const std::string& where)
{
    if (!v.is_object())
        Fail(file, where, "not an object");
    return v.get_object();
}

const boost::json::array& ArrayMember(const boost::json::object& o, std::string_view key,
                                      const std::string& file, const std::string& where, bool required)
{
    static const boost::json::array empty;
    const auto* v = o.if_contains(key);
    if (v == nullptr) {
        if (required)
            Fail(file, where + "." + std::string(key), "missing");
        return empty;
    }
    if (!v->is_array())
        Fail(file, where + "." + std::string(key), "not an array");
    return v->get_array();
}

std::string NameMember(const boost::json::object& o, const std::string& file, const std::string& where)
{
    const auto* v = o.if_contains("name");
    if (v == nullptr)
        Fail(file, where + ".name", "missing");
    if (!v->is_string() || v->get_string().empty())
        Fail(file, where + ".name", "not a non-empty string");
    return std::string(v->get_string());
}

float TimeMember(const boost::json::object& o, std::string_view key, const std::string& file,
                 const std::string& where)
{
    const auto* v = o.if_contains(key);
    if (v == nullptr)
        return 0;
    const std::string at = where + "." + std::string(key);
    if (!v->is_number())
        Fail(file, at, "not a number");
    const double d = v->to_number<double>();
    if (!(d >= 0) || d > 3600)
        Fail(file, at, fmt::format("{} is not a time from 0 to 3600 s", d));
    return static_cast<float>(d);
}

}  // namespace

SoundDefinitions SoundDefinitions::Parse(std::string_view text, const std::string& fileName)
{
    boost::system::error_code ec;
    const boost::json::value root = boost::json::parse(text, ec);
    if (ec)
        Fail(fileName, "text", "not JSON (" + ec.message() + ")");
    const auto& top = ObjectAt(root, fileName, "top level");
    SoundDefinitions out;
    const auto& sounds = ArrayMember(top, "sounds", fileName, "top level", false);
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const std::string where = fmt::format("sounds[{}]", i);
        const auto& s = ObjectAt(sounds[i], fileName, where);
        const std::string name = NameMember(s, fileName, where);
        std::vector<SoundVariation> variations;
        const auto& list = ArrayMember(s, "variations", fileName, where, true);
        if (list.empty())
            Fail(fileName, where + ".variations", "empty");
        for (std::size_t k = 0; k < list.size(); ++k) {
            const std::string at = fmt::format("{}.variations[{}]", where, k);
            const auto& v = ObjectAt(list[k], fileName, at);
            variations.push_back({NameMember(v, fileName, at), TimeMember(v, "fadeIn", fileName, at),
                                  TimeMember(v, "fadeOut", fileName, at)});
        }
        if (!out.sounds.emplace(name, std::move(variations)).second)
            Fail(fileName, where + ".name", "\"" + name + "\" given twice");
    }
    const auto& groups = ArrayMember(top, "groups", fileName, "top level", false);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string where = fmt::format("groups[{}]", i);
        const auto& g = ObjectAt(groups[i], fileName, where);
        const std::string name = NameMember(g, fileName, where);
        std::vector<std::string> members;
        const auto& list = ArrayMember(g, "sounds", fileName, where, true);
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (!list[k].is_string())
                Fail(fileName, fmt::format("{}.sounds[{}]", where, k), "not a string");
            members.emplace_back(list[k].get_string());
        }
        if (!out.groups.emplace(name, std::move(members)).second)
            Fail(fileName, where + ".name", "\"" + name + "\" given twice");
    }
    return out;
}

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
    mPlaying = false;
    mMixer->Cue("stop", mSound, mVolume, mLoop);
}

const SoundDefinitions& Mixer::Definitions()
{
    if (!mDefinitions) {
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
    std::size_t& next = mNextVariation[sound];
    const SoundVariation v = it->second[next % it->second.size()];
    next = (next + 1) % it->second.size();
    return v;
}

void Mixer::PlayOnce(const std::string& sound, float volume)
{
    if (sound.empty())
        return;
    NextVariation(sound);
    Cue("play", sound, volume);
}

PlaySoundResult Mixer::Play(const std::string& sound, float volume, bool loop)
{
    if (sound.empty())
        return {};
    std::erase_if(mInstances, [](const auto& p) { return !p->IsPlaying(); });
    auto instance = std::shared_ptr<PlayingVariation>(
        new PlayingVariation(*this, sound, NextVariation(sound), volume, loop));
    mInstances.push_back(instance);
    Cue("start", sound, volume, loop);
    return {instance};
}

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

void Mixer::StartMusic(const std::string& clip)
{
    mMusic = clip;
    Cue("music", clip, mMusicVolume, true);
}

void Mixer::StopMusic()
{
    Cue("music-stop", mMusic, 0);
    mMusic.clear();
}

void Mixer::MuteMusic()
{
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
