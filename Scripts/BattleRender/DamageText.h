// Floating labels in the HUD's world-anchored container: a damage number over a hit actor and the name of
// an upgrade just bought. Both are UI pool objects and go back to the pool at their end.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Component.h"
#include "Host/HostMath.h"
#include "Host/Object.h"
#include "Host/Routine.h"

#include <cstdint>
#include <string>

namespace Host {
class Label;
}

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ActorComp;

class DamageText : public Host::Cloneable<DamageText>
{
public:
    // A hit this large pops once before it rises.
    static constexpr int32_t PopDamage = 1000;
    static constexpr float PopDuration = 0.1f;

    DamageText() = default;
    // A copy (a template's instance) starts without a routine.
    DamageText(const DamageText& other) : Cloneable(other) {}

    // The damage at a position of the HUD container, red when the damaged actor is on the blue team,
    // else yellow; it rises a tenth of a unit and fades by mAlphaSpeed a second, then goes back to the
    // UI pool.
    void Init(ActorComp* actor, Host::Vector3 pos, int32_t damage);
    ActorComp* Actor() const { return mActor; }

private:
    Host::Routine Rise();

    OstrelLib::Engine::LRoutine mRoutine;
    ActorComp* mActor = nullptr;
    Host::Label* mDamageLabel = nullptr;
    float mAlphaSpeed = 1;
    float mScale = 1.8f;
};

class UpgradeText : public Host::Cloneable<UpgradeText>
{
public:
    static constexpr float Duration = 1.5f;
    // Where the label ends, from the object's place.
    static constexpr float RiseTo = 60;

    UpgradeText() = default;
    UpgradeText(const UpgradeText& other) : Cloneable(other) {}

    // Publishes the text as "UpgradeText"; the label fades and rises over 1.5 s, then the object goes
    // back to the UI pool.
    void Init(Host::Vector3 pos, const std::string& text);
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    OstrelLib::Engine::LRoutine mRelease;
};

}  // namespace Torka
