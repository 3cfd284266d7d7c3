// A particle emitter of the render data model: it emits particles at a rate over its duration (again
// and again when looping), ages them at its simulation speed and lets each die at a lifetime drawn from
// its own seeded generator, so that a run is the same every time. The calls that take withChildren act
// on the emitters of every object below too.
#pragma once

#include <cstdint>
#include <vector>

#include "Externals/OstrelLib/LRandom.h"
#include "Host/Component.h"

namespace Host {

class ParticleEmitter : public Cloneable<ParticleEmitter>
{
public:
    float Duration() const { return mDuration; }
    void SetDuration(float seconds) { mDuration = seconds; }
    bool Loop() const { return mLoop; }
    void SetLoop(bool loop) { mLoop = loop; }
    float SimulationSpeed() const { return mSimulationSpeed; }
    void SetSimulationSpeed(float speed) { mSimulationSpeed = speed; }
    // Particles per second while emitting.
    float EmissionRate() const { return mEmissionRate; }
    void SetEmissionRate(float rate) { mEmissionRate = rate; }
    // Each particle lives a time drawn uniformly from [min, max].
    void SetLifetime(float min, float max)
    {
        mLifetimeMin = min;
        mLifetimeMax = max;
    }
    // Reseeds the generator; a restart draws the same lifetimes again.
    uint64_t RandomSeed() const { return mSeed; }
    void SetRandomSeed(uint64_t seed);
    // Starts playing when the object is first active.
    bool PlayOnCreate() const { return mPlayOnCreate; }
    void SetPlayOnCreate(bool play) { mPlayOnCreate = play; }

    // Plays from where it is (from 0 after it stopped and died out).
    void Play(bool withChildren = true);
    // Stops emitting; the living particles die out, or vanish at once with `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    // Removes the living particles.
    void Clear(bool withChildren = true);
    // Moves the system on by t seconds at once (from 0 with `restart`) and leaves it paused.
    void Simulate(float t, bool withChildren = true, bool restart = true);

    // Playing and emitting.
    bool IsPlaying() const { return mPlaying && mEmitting; }
    bool IsPaused() const { return !mPlaying && mEmitting; }
    // Emitting or with living particles (here or, withChildren, below).
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float Time() const { return mTime; }
    int32_t ParticleCount() const { return static_cast<int32_t>(mAges.size()); }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::vector<ParticleEmitter*> WithChildren(bool withChildren) const;
    void Restart();
    void Step(float dt);

    float mDuration = 5;
    bool mLoop = true;
    float mSimulationSpeed = 1;
    float mEmissionRate = 10;
    float mLifetimeMin = 1;
    float mLifetimeMax = 1;
    uint64_t mSeed = 1;
    bool mPlayOnCreate = false;

    bool mPlaying = false;
    bool mEmitting = false;
    float mTime = 0;
    float mEmitCarry = 0;
    std::vector<float> mAges;       // seconds left to each living particle
    OstrelLib::LRandom::Inst mRandom{1, 1};
};

}  // namespace Host
