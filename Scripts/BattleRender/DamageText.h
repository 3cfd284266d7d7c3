// Floating texts in the HUD's world-anchored container: a damage number over a hit actor and an upgrade
// label. Each sets the label of its widget, rises, fades, and goes back to the UI pool at its end.
#pragma once

#include "Host/Component.h"
#include "Host/HostMath.h"

#include <string>

namespace Torka {

class ActorComp;

// Rises and fades over its lifetime, then returns its object to the UI pool.
class FloatingText
{
public:
    void Start(Host::Component& owner, Host::Vector3 position, float lifetime, float rise);
    void Step(Host::Component& owner, float deltaTime);
    bool Running() const { return mRunning; }
    float Age() const { return mAge; }

private:
    Host::Vector3 mStart;
    float mLifetime = 1;
    float mRise = 0;
    float mAge = 0;
    bool mRunning = false;
};

class DamageText : public Host::Cloneable<DamageText>
{
public:
    static constexpr float Lifetime = 1.0f;
    static constexpr float Rise = 24.0f;

    // The damage at a position of the HUD container: red when the damaged actor is on the blue team,
    // else yellow.
    void Init(ActorComp* actor, Host::Vector3 position, int32_t damage);
    const FloatingText& Motion() const { return mMotion; }

protected:
    void OnUpdate() override;

private:
    FloatingText mMotion;
};

class UpgradeText : public Host::Cloneable<UpgradeText>
{
public:
    static constexpr float Lifetime = 1.5f;
    static constexpr float Rise = 30.0f;

    // The label at a position of the HUD container, rising and fading over 1.5 s.
    void Init(Host::Vector3 position, const std::string& text);
    const FloatingText& Motion() const { return mMotion; }

protected:
    void OnUpdate() override;

private:
    FloatingText mMotion;
};

}  // namespace Torka
