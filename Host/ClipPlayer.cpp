#include "Host/ClipPlayer.h"

#include "Host/SceneObject.h"
#include "Host/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace Host {

ClipState::ClipState(std::string name, std::shared_ptr<const Clip> clip)
    : mName(std::move(name)), mClip(std::move(clip))
{
}

float ClipState::NormalizedTime() const
{
    const float length = Length();
    return length > 0 ? time / length : 0.0f;
}

WrapMode ClipState::EffectiveWrapMode() const
{
    if (wrapMode != WrapMode::Default)
        return wrapMode;
    if (mClip && mClip->wrapMode != WrapMode::Default)
        return mClip->wrapMode;
    return WrapMode::Once;
}

float ClipState::SampleTime() const
{
    const float length = Length();
    if (length <= 0)
        return 0;
    switch (EffectiveWrapMode()) {
    case WrapMode::Loop: {
        const float t = std::fmod(time, length);
        return t < 0 ? t + length : t;
    }
    case WrapMode::PingPong: {
        float t = std::fmod(time, 2 * length);
        if (t < 0)
            t += 2 * length;
        return t > length ? 2 * length - t : t;
    }
    default:
        return std::clamp(time, 0.0f, length);
    }
}

ClipPlayer::ClipPlayer(const ClipPlayer& other)
    : Cloneable<ClipPlayer>(other), Clips(other.Clips), PlayOnCreate(other.PlayOnCreate), mQueue(other.mQueue)
{
    for (const auto& state : other.mStates)
        mStates.push_back(std::make_unique<ClipState>(*state));
}

ClipState& ClipPlayer::AddClip(std::shared_ptr<const Clip> clip, std::string name)
{
    if (name.empty() && clip)
        name = clip->name;
    auto state = std::make_unique<ClipState>(name, std::move(clip));
    for (auto& existing : mStates)
        if (existing->Name() == name) {
            existing = std::move(state);
            return *existing;
        }
    mStates.push_back(std::move(state));
    return *mStates.back();
}

ClipState* ClipPlayer::GetState(std::string_view name) const
{
    for (const auto& state : mStates)
        if (state->Name() == name)
            return state.get();
    return nullptr;
}

std::vector<ClipState*> ClipPlayer::States() const
{
    std::vector<ClipState*> out;
    for (const auto& state : mStates)
        out.push_back(state.get());
    return out;
}

bool ClipPlayer::Play(std::string_view name)
{
    ClipState* target = GetState(name);
    if (target == nullptr)
        return false;
    for (const auto& state : mStates)
        if (state.get() != target && state->layer == target->layer) {
            state->enabled = false;
            state->weight = 0;
            state->time = 0;
            state->mFadeRate = 0;
        }
    if (!target->enabled)
        target->time = 0;
    target->enabled = true;
    target->weight = 1;
    target->mFadeRate = 0;
    return true;
}

void ClipPlayer::StartFade(ClipState& state, float target, float fadeLength, bool stopWhenFaded)
{
    state.mStopWhenFaded = stopWhenFaded;
    if (fadeLength <= 0) {
        state.weight = target;
        state.mFadeRate = 0;
        if (stopWhenFaded && target <= 0) {
            state.enabled = false;
            state.time = 0;
        }
        return;
    }
    state.mFadeTarget = target;
    state.mFadeRate = std::fabs(target - state.weight) / fadeLength;
    if (state.mFadeRate == 0 && stopWhenFaded && target <= 0) {
        state.enabled = false;
        state.time = 0;
    }
}

bool ClipPlayer::CrossFade(std::string_view name, float fadeLength)
{
    ClipState* target = GetState(name);
    if (target == nullptr)
        return false;
    for (const auto& state : mStates)
        if (state.get() != target && state->layer == target->layer && state->enabled)
            StartFade(*state, 0, fadeLength, true);
    if (!target->enabled) {
        target->time = 0;
        target->weight = 0;
    }
    target->enabled = true;
    StartFade(*target, 1, fadeLength, false);
    return true;
}

bool ClipPlayer::PlayQueued(std::string_view name)
{
    ClipState* target = GetState(name);
    if (target == nullptr)
        return false;
    const bool layerBusy = std::any_of(mStates.begin(), mStates.end(), [&](const auto& s) {
        return s->enabled && s->layer == target->layer;
    });
    if (!layerBusy)
        return Play(name);
    mQueue.emplace_back(name);
    return true;
}

bool ClipPlayer::Blend(std::string_view name, float targetWeight, float fadeLength)
{
    ClipState* target = GetState(name);
    if (target == nullptr)
        return false;
    target->enabled = true;
    StartFade(*target, targetWeight, fadeLength, false);
    return true;
}

void ClipPlayer::Stop()
{
    for (const auto& state : mStates) {
        state->enabled = false;
        state->weight = 0;
        state->time = 0;
        state->mFadeRate = 0;
    }
    mQueue.clear();
}

void ClipPlayer::Stop(std::string_view name)
{
    if (ClipState* state = GetState(name); state != nullptr) {
        state->enabled = false;
        state->weight = 0;
        state->time = 0;
        state->mFadeRate = 0;
    }
}

bool ClipPlayer::IsPlaying() const
{
    return std::any_of(mStates.begin(), mStates.end(), [](const auto& s) { return s->enabled; });
}

bool ClipPlayer::IsPlaying(std::string_view name) const
{
    const ClipState* state = GetState(name);
    return state != nullptr && state->enabled;
}

void ClipPlayer::Advance(float dt)
{
    for (const auto& s : mStates) {
        ClipState& state = *s;
        if (!state.enabled)
            continue;
        state.time += dt * state.speed;
        if (state.mFadeRate > 0) {
            const float step = state.mFadeRate * dt;
            if (std::fabs(state.mFadeTarget - state.weight) <= step) {
                state.weight = state.mFadeTarget;
                state.mFadeRate = 0;
                if (state.mStopWhenFaded && state.weight <= 0) {
                    state.enabled = false;
                    state.time = 0;
                    continue;
                }
            } else {
                state.weight += state.mFadeTarget > state.weight ? step : -step;
            }
        }
        if (state.EffectiveWrapMode() == WrapMode::Once) {
            const bool ended = state.speed >= 0 ? state.time >= state.Length() : state.time <= 0;
            if (ended) {
                state.enabled = false;
                state.time = 0;
                state.weight = 0;
                state.mFadeRate = 0;
            }
        }
    }
    while (!mQueue.empty()) {
        const ClipState* next = GetState(mQueue.front());
        if (next == nullptr) {
            mQueue.pop_front();
            continue;
        }
        const bool busy = std::any_of(mStates.begin(), mStates.end(),
                                      [&](const auto& s) { return s->enabled && s->layer == next->layer; });
        if (busy)
            break;
        const std::string name = mQueue.front();
        mQueue.pop_front();
        Play(name);
    }
}

void ClipPlayer::Sample()
{
    // Per (path, property): the value mixed over the states of each layer, lower layers first.
    using Key = std::pair<std::string, int32_t>;
    std::map<Key, float> result;
    std::vector<const ClipState*> order;
    for (const auto& s : mStates)
        if (s->enabled && s->weight > 0 && s->GetClip())
            order.push_back(s.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const ClipState* a, const ClipState* b) { return a->layer < b->layer; });
    for (std::size_t i = 0; i < order.size();) {
        const int32_t layer = order[i]->layer;
        std::map<Key, std::pair<float, float>> mix;  // weighted sum, weight sum
        for (; i < order.size() && order[i]->layer == layer; ++i) {
            const ClipState& state = *order[i];
            const float t = state.SampleTime();
            for (const ClipCurve& c : state.GetClip()->curves) {
                auto& [sum, weights] = mix[{c.path, static_cast<int32_t>(c.property)}];
                sum += c.curve.Evaluate(t) * state.weight;
                weights += state.weight;
            }
        }
        for (const auto& [key, m] : mix) {
            const float value = m.first / m.second;
            const auto it = result.find(key);
            const float cover = std::min(m.second, 1.0f);
            result[key] = it == result.end() ? value : it->second + (value - it->second) * cover;
        }
    }
    // Applied per object, the untouched parts of its pose kept.
    std::map<std::string, std::array<std::optional<float>, 9>> byPath;
    for (const auto& [key, value] : result)
        byPath[key.first][static_cast<std::size_t>(key.second)] = value;
    for (const auto& [path, values] : byPath) {
        SceneObject* target = Owner().Find(path);
        if (target == nullptr)
            continue;
        Transform& t = target->GetTransform();
        Vector3 p = t.LocalPosition();
        Vector3 e = t.LocalEulerAngles();
        Vector3 sc = t.LocalScale();
        float* parts[9] = {&p.x, &p.y, &p.z, &e.x, &e.y, &e.z, &sc.x, &sc.y, &sc.z};
        bool euler = false;
        for (std::size_t k = 0; k < 9; ++k)
            if (values[k]) {
                *parts[k] = *values[k];
                euler = euler || (k >= 3 && k < 6);
            }
        t.SetLocalPosition(p);
        if (euler)
            t.SetLocalEulerAngles(e);
        t.SetLocalScale(sc);
    }
}

void ClipPlayer::OnCreate()
{
    for (const Clip& clip : Clips)
        if (GetState(clip.name) == nullptr)
            AddClip(std::make_shared<Clip>(clip));
    if (!PlayOnCreate.empty())
        Play(PlayOnCreate);
}

void ClipPlayer::OnUpdate()
{
    Advance(GetWorld().DeltaTime());
    Sample();
}

}  // namespace Host
