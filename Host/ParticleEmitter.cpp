/*
 * Runs a repeatable particle simulation and hands the living particles out as quads. Each update
 * scales the frame time and passes it to Step, which ages and moves the particles, removes the
 * dead and then emits new ones. Two flags steer this: mPlaying lets time pass and mEmitting lets
 * particles be born, so a stopped emitter can let its particles die out. The random draws come
 * from one generator that Restart reseeds, which is why the order of draws matters.
 */
#include "Host/ParticleEmitter.h"

#include "Host/Camera.h"
#include "Host/SceneObject.h"
#include "Host/World.h"

#include <algorithm>
#include <cmath>

namespace Host {

// Copies the settings but no running state: the copy starts stopped, without particles, and with
// its generator at the seed. A new setting must be added to this list, or copies fall back to its
// default.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : Cloneable(other), duration(other.duration), loop(other.loop), simulationSpeed(other.simulationSpeed),
      emissionRate(other.emissionRate), lifetimeMin(other.lifetimeMin), lifetimeMax(other.lifetimeMax),
      randomSeed(other.randomSeed), playOnCreate(other.playOnCreate), startSpeed(other.startSpeed),
      spread(other.spread), gravity(other.gravity), shapeRadius(other.shapeRadius),
      startSize(other.startSize), endSize(other.endSize), startColor(other.startColor),
      endColor(other.endColor), additive(other.additive), mRandom(other.randomSeed, other.randomSeed)
{
}

void ParticleEmitter::SetRandomSeed(uint64_t seed)
{
    randomSeed = seed;
    mRandom.Seed(seed, seed);
}

// Const so that IsAlive can use it too, while the pointers it gives are mutable for the calls that
// change state.
std::vector<ParticleEmitter*> ParticleEmitter::WithChildren(bool withChildren) const
{
    if (!withChildren)
        return {const_cast<ParticleEmitter*>(this)};
    std::vector<ParticleEmitter*> all = Owner().GetComponentsInChildren<ParticleEmitter>(true);
    // This emitter first, then the ones below in depth-first order.
    std::erase(all, this);
    all.insert(all.begin(), const_cast<ParticleEmitter*>(this));
    return all;
}

void ParticleEmitter::Restart()
{
    mTime = 0;
    mEmitCarry = 0;
    mParticles.clear();
    mRandom.Seed(randomSeed, randomSeed);
}

void ParticleEmitter::Play(bool withChildren)
{
    for (ParticleEmitter* e : WithChildren(withChildren)) {
        // Starts afresh only after emission has ended and the last particle has died. A paused
        // emitter, or one with particles left, carries on with what it has.
        if (!e->mEmitting && e->mParticles.empty())
            e->Restart();
        e->mPlaying = true;
        e->mEmitting = true;
    }
}

void ParticleEmitter::Stop(bool withChildren, bool clear)
{
    for (ParticleEmitter* e : WithChildren(withChildren)) {
        e->mEmitting = false;
        e->mPlaying = true;  // the living particles go on ageing
        e->mTime = 0;
        if (clear)
            e->mParticles.clear();
    }
}

void ParticleEmitter::Pause(bool withChildren)
{
    for (ParticleEmitter* e : WithChildren(withChildren))
        e->mPlaying = false;
}

void ParticleEmitter::Clear(bool withChildren)
{
    for (ParticleEmitter* e : WithChildren(withChildren))
        e->mParticles.clear();
}

void ParticleEmitter::Simulate(float t, bool withChildren, bool restart)
{
    for (ParticleEmitter* e : WithChildren(withChildren)) {
        if (restart) {
            e->Restart();
            // Restart leaves the flags alone, so emission is switched on here; otherwise a stopped
            // emitter would only be cleared.
            e->mEmitting = true;
        }
        // The time is taken as given; simulationSpeed is applied in OnUpdate only.
        e->Step(t);
        e->mPlaying = false;
    }
}

bool ParticleEmitter::IsAlive(bool withChildren) const
{
    for (const ParticleEmitter* e : WithChildren(withChildren))
        if (e->mEmitting || !e->mParticles.empty())
            return true;
    return false;
}

void ParticleEmitter::OnCreate()
{
    // The seed field may have been set after construction, so the generator is brought in line
    // before the first draw.
    mRandom.Seed(randomSeed, randomSeed);
    // Only this emitter starts, since those below have a playOnCreate of their own.
    if (playOnCreate)
        Play(false);
}

void ParticleEmitter::OnUpdate()
{
    if (mPlaying)
        Step(GetWorld().DeltaTime() * simulationSpeed);
}

// Draws the lifetime, then the place, then the direction, and skips the draws of a zero radius or
// spread. Changing this order changes every later particle of the same seed.
void ParticleEmitter::Emit()
{
    Particle p;
    p.lifetime = mRandom.RandFloat(lifetimeMin, lifetimeMax);
    const Transform& tm = Owner().GetTransform();
    p.position = tm.Position();
    if (shapeRadius > 0) {
        const float a = mRandom.RandFloat(0, 6.2831853f);
        // The square root spreads the particles evenly over the disc: a draw of 0.25 gives half
        // the radius, which encloses a quarter of the area. Without it they would crowd the
        // centre.
        const float r = shapeRadius * std::sqrt(mRandom.RandFloat());
        p.position = p.position + tm.TransformDirection(Vector3(std::cos(a) * r, 0, std::sin(a) * r));
    }
    Vector3 dir = Vector3::Up();
    if (spread > 0) {
        const float tilt = mRandom.RandFloat(0, spread) * (3.14159265f / 180.0f);
        const float turn = mRandom.RandFloat(0, 6.2831853f);
        // A unit vector tilted from the up axis: tilt 0 gives (0, 1, 0), so startSpeed alone sets
        // the speed.
        dir = Vector3(std::sin(tilt) * std::cos(turn), std::cos(tilt), std::sin(tilt) * std::sin(turn));
    }
    p.velocity = tm.TransformDirection(dir) * startSpeed;
    mParticles.push_back(p);
}

// Living particles move before new ones are born, so a newborn keeps age 0 and its starting place
// until the next step.
void ParticleEmitter::Step(float dt)
{
    if (dt <= 0)
        return;
    for (Particle& p : mParticles) {
        p.age += dt;
        p.position = p.position + p.velocity * dt;
        p.velocity.y -= gravity * dt;
    }
    std::erase_if(mParticles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!mEmitting)
        return;
    float emitTime = dt;
    mTime += dt;
    if (mTime >= duration) {
        if (loop && duration > 0) {
            while (mTime >= duration)
                mTime -= duration;
        } else {
            // Only the part of the step before the end emits. With duration 5, mTime 4.75 and dt
            // 0.5, mTime reaches 5.25 and emitTime becomes 0.25.
            emitTime -= mTime - duration;
            mTime = duration;
            mEmitting = false;
        }
    }
    // Fractions carry over between steps: 10 per second for 0.25 s adds 2.5, so two are emitted
    // and 0.5 waits.
    mEmitCarry += emissionRate * std::max(emitTime, 0.0f);
    while (mEmitCarry >= 1) {
        mEmitCarry -= 1;
        Emit();
    }
}

float ParticleEmitter::SizeAt(const Particle& p) const
{
    // A particle without a lifetime counts as being at its end. With sizes 0.2 to 0.6, age 0.5 of
    // 2 gives t 0.25 and size 0.3.
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return startSize + (endSize - startSize) * t;
}

Color ParticleEmitter::ColorAt(const Particle& p) const
{
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

void ParticleEmitter::CollectQuads(std::vector<Part>& out, Quaternion facing) const
{
    const auto quad = Mesh::Primitive("Quad");
    for (const Particle& p : mParticles) {
        const float s = SizeAt(p);
        // Positions are already in world space, so the owner's transform is not applied again.
        out.push_back(
            {quad.get(), Matrix4x4::TRS(p.position, facing, Vector3(s, s, s)), nullptr, ColorAt(p)});
    }
}

void ParticleEmitter::CollectParts(std::vector<Part>& out) const
{
    CollectQuads(out, Quaternion::Identity());
}

void ParticleEmitter::CollectParts(std::vector<Part>& out, const Camera& camera) const
{
    // Taking the camera's rotation turns each quad parallel to the view plane.
    CollectQuads(out, camera.Owner().GetTransform().Rotation());
}

std::shared_ptr<const Host::Material> ParticleEmitter::DefaultMaterial() const
{
    auto make = [](float dst) {
        auto m = std::make_shared<Host::Material>("Unlit");
        m->SetRenderQueue(3000);
        m->SetFloat("_SrcBlend", 5);
        m->SetFloat("_DstBlend", dst);
        return m;
    };
    // Both materials are built once and shared by all emitters; they differ only in _DstBlend.
    static const auto alphaBlend = make(10);
    static const auto added = make(1);
    return additive ? added : alphaBlend;
}

}  // namespace Host
