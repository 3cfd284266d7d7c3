// The clip registry of one animated model: its clip states indexed by canonical name (the clip name
// without a trailing set index "0d" and variation letter), random variant choice with an optional
// preferred set index, and plays, queued plays and time-fitted plays. AnimState<TEnum> binds each value
// of a motion-kind enumeration to the clips whose canonical name ends with the value's name (longest
// names tried first) and lets a per-model mapping re-point kinds. Random choices draw from the
// presentation's shared generator (LRandom's static operations), never the battle's.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Host/ClipPlayer.h"
#include "Host/Component.h"
#include "Host/Curve.h"
#include "Host/HostJson.h"

#include <tsl/ordered_map.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Torka {

struct AnimationMapping;

class AnimState
{
public:
    class StateInfo
    {
    public:
        explicit StateInfo(Host::ClipState* state) : State(state) { ParseName(state->Name()); }

        Host::ClipState* State = nullptr;
        std::string Name;
        int32_t Index = 0;
        int32_t Variation = 0;

        // Splits "Move01" into (Move, 1, 0) and "Attack_Shot02B" into (Attack_Shot, 2, 2).
        void ParseName(std::string_view name);
    };
    using StateList = std::shared_ptr<std::vector<std::shared_ptr<StateInfo>>>;

    // Indexes every clip state of anim and moves it to defaultLayer; anim may be none.
    AnimState(Host::ClipPlayer* anim, int32_t defaultLayer);

    StateList GetStates(const std::string& name) const;
    bool HaveState(const std::string& name) const { return GetStates(name) != nullptr; }
    StateInfo* GetState(const std::string& name, int32_t preferredIndex) const;
    // A uniform pick among the run of entries with preferredIndex, else among all; none for no list.
    static StateInfo* SelectAnyState(const StateList& stateList, int32_t preferredIndex);
    StateInfo* FindSuffixState(std::string_view suffix) const;

    StateInfo* PlayClip(StateInfo* si, float playRate, float fadeLength, float startTime);
    StateInfo* PlayClip(const std::string& name, float playRate, float fadeLength)
    {
        return PlayClip(GetState(name, 0), playRate, fadeLength, 0);
    }
    StateInfo* PlayClipQueued(StateInfo* si, float playRate);
    StateInfo* PlayClipQueued(const std::string& name, float playRate)
    {
        return PlayClipQueued(GetState(name, 0), playRate);
    }
    // Plays the clip so that it lasts `duration` seconds (rate = length / duration; 1 for duration <= 0;
    // never below 1 with noSlower).
    StateInfo* PlayClipDuring(StateInfo* si, float duration, bool noSlower, float fadeLength);
    StateInfo* PlayClipDuring(const std::string& name, float duration, bool noSlower, float fadeLength)
    {
        return PlayClipDuring(GetState(name, 0), duration, noSlower, fadeLength);
    }

    // Clips of any player by canonical-name suffix, one picked at random among the matches.
    static Host::ClipState* FindSuffixClip(Host::ClipPlayer* anim, std::string_view suffix);
    static Host::ClipState* PlaySuffixClip(Host::ClipPlayer* anim, std::string_view suffix,
                                           std::string_view suffix2, float playRate, float fadeLength);
    static Host::ClipState* PlaySuffixClip(Host::ClipPlayer* anim, std::string_view suffix, float playRate,
                                           float fadeLength)
    {
        return PlaySuffixClip(anim, suffix, {}, playRate, fadeLength);
    }
    static Host::ClipState* PlaySuffixClipDuring(Host::ClipPlayer* anim, std::string_view suffix,
                                                 float duration, float fadeLength);

    Host::ClipPlayer* Anim() const { return mAnim; }
    // Canonical names in first-appearance order; empty without a player.
    const tsl::ordered_map<std::string, StateList>& NameStates() const { return mNameStates; }

protected:
    Host::ClipPlayer* mAnim = nullptr;
    bool mHasStates = false;
    tsl::ordered_map<std::string, StateList> mNameStates;
};

template <class TEnum> class AnimStateOf : public AnimState
{
public:
    class EnumParser
    {
    public:
        // The value of the longest enumeration name that is a suffix of name; -1 when none is.
        static int32_t GetEnumIndex(std::string_view name)
        {
            for (const auto& [enumName, value] : Ordered())
                if (name.ends_with(enumName))
                    return value;
            return -1;
        }

    private:
        static const std::vector<std::pair<std::string_view, int32_t>>& Ordered()
        {
            static const auto ordered = [] {
                std::vector<std::pair<std::string_view, int32_t>> list;
                for (const auto& e : OstrelLib::LEnum<TEnum>::Entries())
                    list.emplace_back(e.name, static_cast<int32_t>(e.value));
                std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
                    return a.first.size() > b.first.size();
                });
                return list;
            }();
            return ordered;
        }
    };

    AnimStateOf(Host::ClipPlayer* anim, int32_t defaultLayer) : AnimState(anim, defaultLayer) { InitEnum(); }

    using AnimState::GetState;
    using AnimState::GetStates;
    using AnimState::HaveState;
    using AnimState::PlayClip;
    using AnimState::PlayClipDuring;
    using AnimState::PlayClipQueued;

    // Re-points kinds to the clips the mapping names (exact canonical names); unknown pairs are skipped.
    void Remapping(const AnimationMapping* animMap);

    StateList GetStates(TEnum type) const
    {
        const auto i = static_cast<std::size_t>(type);
        return mHasEnum && i < mEnumStates.size() ? mEnumStates[i] : nullptr;
    }
    bool HaveState(TEnum type) const { return GetStates(type) != nullptr; }
    StateInfo* GetState(TEnum type, int32_t preferredIndex) const
    {
        return SelectAnyState(GetStates(type), preferredIndex);
    }
    StateInfo* PlayClip(TEnum type, float playRate, float fadeLength)
    {
        return PlayClip(GetState(type, 0), playRate, fadeLength, 0);
    }
    StateInfo* PlayClipQueued(TEnum type, float playRate)
    {
        return PlayClipQueued(GetState(type, 0), playRate);
    }
    StateInfo* PlayClipDuring(TEnum type, float duration, bool noSlower, float fadeLength)
    {
        return PlayClipDuring(GetState(type, 0), duration, noSlower, fadeLength);
    }

private:
    void InitEnum()
    {
        if (!mHasStates)
            return;
        mHasEnum = true;
        mEnumStates.assign(OstrelLib::LEnum<TEnum>::Size(), nullptr);
        for (const auto& [name, list] : mNameStates) {
            const int32_t value = EnumParser::GetEnumIndex(name);
            if (value < 0 || static_cast<std::size_t>(value) >= mEnumStates.size())
                continue;
            StateList& slot = mEnumStates[static_cast<std::size_t>(value)];
            if (!slot) {
                slot = list;
                continue;
            }
            // A merged kind numbers its entries 1, 2, 3 ... so that a preferred index picks one.
            auto merged = std::make_shared<std::vector<std::shared_ptr<StateInfo>>>(*slot);
            merged->insert(merged->end(), list->begin(), list->end());
            int32_t index = 1;
            for (const auto& si : *merged)
                si->Index = index++;
            slot = merged;
        }
    }

    bool mHasEnum = false;
    std::vector<StateList> mEnumStates;
};

// A holder of curves set on a template.
class AnimCurve : public Host::Cloneable<AnimCurve>
{
public:
    std::vector<Host::Curve> Curves;
    OSTREL_RECORD(AnimCurve, (Curves))

    const Host::Curve* Curve() const { return Curves.empty() ? nullptr : &Curves.front(); }
};

// Clip events of models play interface sounds through it.
class AnimPlaySound : public Host::Cloneable<AnimPlaySound>
{
public:
    static void PlaySound(const std::string& soundName);
};

}  // namespace Torka

#include "Scripts/Share/GameDataRender.h"

namespace Torka {

template <class TEnum> void AnimStateOf<TEnum>::Remapping(const AnimationMapping* animMap)
{
    if (animMap == nullptr || !mHasEnum)
        return;
    for (const auto& [kind, clip] : animMap->anim) {
        const int32_t value = EnumParser::GetEnumIndex(kind);
        const auto it = mNameStates.find(clip);
        if (value < 0 || static_cast<std::size_t>(value) >= mEnumStates.size() || it == mNameStates.end())
            continue;
        mEnumStates[static_cast<std::size_t>(value)] = it->second;
    }
}

}  // namespace Torka
