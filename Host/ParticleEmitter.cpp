#include "Host/ParticleEmitter.h"

#include "Host/SceneObject.h"
#include "Host/World.h"

#include <algorithm>

namespace Host {

void ParticleEmitter::SetRandomSeed(uint64_t seed)
{
    mSeed = seed;
    mRandom.Seed(seed, seed);
}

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
    mAges.clear();
    mRandom.Seed(mSeed, mSeed);
}

void ParticleEmitter::Play(bool withChildren)
{
    for (ParticleEmitter* e : WithChildren(withChildren)) {
        if (!e->mEmitting && e->mAges.empty())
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
            e->mAges.clear();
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
        e->mAges.clear();
}

void ParticleEmitter::Simulate(float t, bool withChildren, bool restart)
{
    for (ParticleEmitter* e : WithChildren(withChildren)) {
        if (restart) {
            e->Restart();
            e->mEmitting = true;
        }
        e->Step(t);
        e->mPlaying = false;
    }
}

bool ParticleEmitter::IsAlive(bool withChildren) const
{
    for (const ParticleEmitter* e : WithChildren(withChildren))
        if (e->mEmitting || !e->mAges.empty())
            return true;
    return false;
}

void ParticleEmitter::OnCreate()
{
    if (mPlayOnCreate)
        Play(false);
}

void ParticleEmitter::OnUpdate()
{
    if (mPlaying)
        Step(GetWorld().DeltaTime() * mSimulationSpeed);
}

void ParticleEmitter::Step(float dt)
{
    if (dt <= 0)
        return;
    for (float& age : mAges)
        age -= dt;
    std::erase_if(mAges, [](float left) { return left <= 0; });
    if (!mEmitting)
        return;
    float emitTime = dt;
    mTime += dt;
    if (mTime >= mDuration) {
        if (mLoop && mDuration > 0) {
            while (mTime >= mDuration)
                mTime -= mDuration;
        } else {
            emitTime -= mTime - mDuration;
            mTime = mDuration;
            mEmitting = false;
        }
    }
    mEmitCarry += mEmissionRate * std::max(emitTime, 0.0f);
    while (mEmitCarry >= 1) {
        mEmitCarry -= 1;
        mAges.push_back(mRandom.RandFloat(mLifetimeMin, mLifetimeMax));
    }
}

}  // namespace Host
