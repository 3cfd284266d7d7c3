/*
 * Indexes the clips of one player by parsed name and starts them, picking at random where several
 * fit. The constructor parses, sorts and groups the states; lookups by name or suffix then choose
 * one through SelectAnyState, and the PlayClip family starts it. The static suffix methods bypass
 * that index and scan the player's states on each call. StateInfo pointers handed out are owned by
 * the indexed lists and stay valid only while a list holds them.
 */
#include "Scripts/BattleRender/AnimState.h"

#include "Externals/OstrelLib/LRandom.h"
#include "Host/World.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/Share/TorkaGameData.h"

#include <cctype>

namespace Torka {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    // std::isalpha is undefined for negative values other than EOF, which a plain char can hold
    // for non-ASCII names, hence the cast.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

void AnimState::StateInfo::ParseName(std::string_view name)
{
    // Only a digit preceded by '0' counts as a set index, so the range is 0 to 9 and "Move10"
    // keeps its full name with index 0. The length tests require at least one character before the
    // suffix: a clip named "01" stays "01".
    const std::size_t l = name.size();
    if (l > 2 && name[l - 2] == '0' && IsDigit(name[l - 1])) {
        Index = name[l - 1] - '0';
        Variation = 0;
        Name = std::string(name.substr(0, l - 2));
    } else if (l > 3 && name[l - 3] == '0' && IsDigit(name[l - 2]) && IsLetter(name[l - 1])) {
        Index = name[l - 2] - '0';
        // Case does not matter: 'b' and 'B' both give 66 - 64 = 2. 'A' gives 1, which keeps 0 for
        // names without a letter.
        Variation = std::toupper(static_cast<unsigned char>(name[l - 1])) - 64;
        Name = std::string(name.substr(0, l - 3));
    } else {
        Index = 0;
        Variation = 0;
        Name = std::string(name);
    }
}

AnimState::AnimState(Host::ClipPlayer* anim, int32_t defaultLayer) : mAnim(anim)
{
    // Without a player mHasStates stays false and the map empty, so name lookups give null and
    // AnimStateOf builds no enumeration table.
    if (anim == nullptr)
        return;
    mHasStates = true;
    std::vector<std::shared_ptr<StateInfo>> all;
    for (Host::ClipState* state : anim->States()) {
        if (state == nullptr)
            continue;
        state->layer = defaultLayer;
        all.push_back(std::make_shared<StateInfo>(state));
    }
    // Stability keeps the player's order among equal indices. Sorting before grouping makes each
    // name's list ascend by index, and SelectAnyState needs equal indices side by side.
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a->Index < b->Index; });
    // Names keep the order in which they first appear in the sorted list.
    for (const auto& si : all) {
        StateList& list = mNameStates[si->Name];
        if (!list)
            list = std::make_shared<std::vector<std::shared_ptr<StateInfo>>>();
        list->push_back(si);
    }
}

AnimState::StateList AnimState::GetStates(const std::string& name) const
{
    const auto it = mNameStates.find(name);
    return it != mNameStates.end() ? it->second : nullptr;
}

AnimState::StateInfo* AnimState::GetState(const std::string& name, int32_t preferredIndex) const
{
    return SelectAnyState(GetStates(name), preferredIndex);
}

AnimState::StateInfo* AnimState::SelectAnyState(const StateList& stateList, int32_t preferredIndex)
{
    if (!stateList || stateList->empty())
        return nullptr;
    const auto& list = *stateList;
    // Index 0 means no preference, so clips without a set index cannot be asked for on their own.
    if (preferredIndex != 0) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]->Index != preferredIndex)
                continue;
            // Measures the run of equal indices and draws inside it: for indices 1, 2, 2, 3 and a
            // preferred 2, i is 1, run becomes 2 and the draw picks entry 1 or 2.
            std::size_t run = 1;
            while (i + run < list.size() && list[i + run]->Index == preferredIndex)
                ++run;
            return list[i + static_cast<std::size_t>(
                                RenderServices::Random().RandIndex(static_cast<int32_t>(run)))]
                .get();
        }
    }
    return list[static_cast<std::size_t>(
                    RenderServices::Random().RandIndex(static_cast<int32_t>(list.size())))]
        .get();
}

AnimState::StateInfo* AnimState::FindSuffixState(std::string_view suffix) const
{
    // The first matching name in map order wins and the draw covers only that name's clips,
    // whereas FindSuffixClip pools the clips of all matching names.
    for (const auto& [name, list] : mNameStates)
        if (std::string_view(name).ends_with(suffix))
            return SelectAnyState(list, 0);
    return nullptr;
}

AnimState::StateInfo* AnimState::PlayClip(StateInfo* si, float playRate, float fadeLength, float startTime)
{
    // Without a player the state is still returned, so a non-null result does not prove that a
    // clip was started.
    if (si == nullptr || mAnim == nullptr)
        return si;
    mAnim->CrossFade(si->State->Name(), fadeLength);
    si->State->speed = playRate;
    si->State->time = startTime;
    return si;
}

AnimState::StateInfo* AnimState::PlayClipQueued(StateInfo* si, float playRate)
{
    if (si == nullptr || mAnim == nullptr)
        return si;
    mAnim->PlayQueued(si->State->Name());
    si->State->speed = playRate;
    return si;
}

AnimState::StateInfo* AnimState::PlayClipDuring(StateInfo* si, float duration, bool noSlower,
                                                float fadeLength)
{
    // PlayClip tests for null too, but the length is read before that call.
    if (si == nullptr)
        return nullptr;
    // A clip of length 2 over a duration of 4 gets rate 0.5; noSlower raises that to 1, and the
    // clip then ends before the duration does.
    float rate = duration > 0 ? si->State->Length() / duration : 1.0f;
    if (noSlower && rate < 1)
        rate = 1;
    return PlayClip(si, rate, fadeLength, 0);
}

Host::ClipState* AnimState::FindSuffixClip(Host::ClipPlayer* anim, std::string_view suffix)
{
    // Every name ends with an empty suffix, so it is refused here. PlaySuffixClip relies on this
    // to queue nothing when suffix2 is empty.
    if (anim == nullptr || suffix.empty())
        return nullptr;
    std::vector<Host::ClipState*> found;
    for (Host::ClipState* state : anim->States()) {
        // Parsing strips the set index and letter first, so "Attack_Shot02B" matches the suffix
        // "Shot".
        StateInfo info(state);
        if (std::string_view(info.Name).ends_with(suffix))
            found.push_back(state);
    }
    if (found.empty())
        return nullptr;
    return RenderServices::Random().SelectAny(found);
}

Host::ClipState* AnimState::PlaySuffixClip(Host::ClipPlayer* anim, std::string_view suffix,
                                           std::string_view suffix2, float playRate, float fadeLength)
{
    Host::ClipState* clip = FindSuffixClip(anim, suffix);
    if (clip == nullptr)
        return nullptr;
    anim->CrossFade(clip->Name(), fadeLength);
    clip->speed = playRate;
    if (Host::ClipState* next = FindSuffixClip(anim, suffix2); next != nullptr) {
        anim->PlayQueued(next->Name());
        next->speed = playRate;
    }
    return clip;
}

Host::ClipState* AnimState::PlaySuffixClipDuring(Host::ClipPlayer* anim, std::string_view suffix,
                                                 float duration, float fadeLength)
{
    Host::ClipState* clip = FindSuffixClip(anim, suffix);
    if (clip == nullptr)
        return nullptr;
    anim->CrossFade(clip->Name(), fadeLength);
    // There is no lower bound on the rate here: length 1 over duration 4 plays at 0.25.
    clip->speed = duration > 0 ? clip->Length() / duration : 1.0f;
    return clip;
}

void AnimPlaySound::PlaySound(const std::string& soundName)
{
    const auto& gameData = GetGameData();
    if (!gameData)
        return;
    const auto row = gameData->UISoundData.find(soundName);
    // The end test must come first, since an end iterator cannot be dereferenced.
    if (row == gameData->UISoundData.end() || !row->second || row->second->sound.empty())
        return;
    SoundGroup::PlaySound(row->second->sound);
}

}  // namespace Torka
