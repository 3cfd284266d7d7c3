// A particle emitter of the render data model: it emits particles at a rate over its duration (again
// and again when looping), moves and ages them at its simulation speed and lets each die at a lifetime
// drawn from its own seeded generator, so that a run is the same every time. Particles start within
// shapeRadius of the object, move along its up axis spread by up to `spread` degrees at startSpeed, fall
// by gravity, and are drawn as quads facing the camera whose size and colour run from start to end over
// their life, alpha-blended or, with `additive`, added. The calls that take withChildren act on the
// emitters of every object below too. Fields authored in templates are the lower-case ones.
#pragma once

#include <cstdint>
#include <vector>

#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Host/Drawable.h"
#include "Host/HostJson.h"

namespace Host {

class ParticleEmitter : public Cloneable<ParticleEmitter, Drawable>
{
public:
    float duration = 5;
    bool loop = true;
    float simulationSpeed = 1;
    float emissionRate = 10;  // particles per second while emitting
    float lifetimeMin = 1;
    float lifetimeMax = 1;
    uint64_t randomSeed = 1;
    bool playOnCreate = false;
    float startSpeed = 0;
    float spread = 0;  // degrees from the up axis
    float gravity = 0;
    float shapeRadius = 0;
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    bool additive = false;
    OSTREL_RECORD_DERIVED(
        ParticleEmitter, Drawable,
        (duration)(loop)(simulationSpeed)(emissionRate)(lifetimeMin)(lifetimeMax)(randomSeed)(playOnCreate)(startSpeed)(spread)(gravity)(shapeRadius)(startSize)(endSize)(startColor)(endColor)(additive))

    ParticleEmitter() = default;
    ParticleEmitter(const ParticleEmitter& other);

    float Duration() const { return duration; }
    void SetDuration(float seconds) { duration = seconds; }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    float SimulationSpeed() const { return simulationSpeed; }
    void SetSimulationSpeed(float speed) { simulationSpeed = speed; }
    float EmissionRate() const { return emissionRate; }
    void SetEmissionRate(float rate) { emissionRate = rate; }
    // Each particle lives a time drawn uniformly from [min, max].
    void SetLifetime(float min, float max)
    {
        lifetimeMin = min;
        lifetimeMax = max;
    }
    // Reseeds the generator; a restart draws the same lifetimes again.
    uint64_t RandomSeed() const { return randomSeed; }
    void SetRandomSeed(uint64_t seed);
    // Starts playing when the object is first active.
    bool PlayOnCreate() const { return playOnCreate; }
    void SetPlayOnCreate(bool play) { playOnCreate = play; }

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
    int32_t ParticleCount() const { return static_cast<int32_t>(mParticles.size()); }

    struct Particle
    {
        Vector3 position;  // world
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
    };
    const std::vector<Particle>& Particles() const { return mParticles; }
    // Size and colour of a particle at its age.
    float SizeAt(const Particle& p) const;
    Color ColorAt(const Particle& p) const;

    void CollectParts(std::vector<Part>& out) const override;
    void CollectParts(std::vector<Part>& out, const Camera& camera) const override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    std::shared_ptr<const Host::Material> DefaultMaterial() const override;

private:
    std::vector<ParticleEmitter*> WithChildren(bool withChildren) const;
    void Restart();
    void Step(float dt);
    void Emit();
    void CollectQuads(std::vector<Part>& out, Quaternion facing) const;

    bool mPlaying = false;
    bool mEmitting = false;
    float mTime = 0;
    float mEmitCarry = 0;
    std::vector<Particle> mParticles;
    OstrelLib::LRandom::Inst mRandom{1, 1};
};

}  // namespace Host
