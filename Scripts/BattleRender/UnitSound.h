// The sounds of one unit view: appearance, engine and track loops, coma, shield loss and death.
#pragma once

#include <string>

namespace Torka {

class UnitInstance;

class UnitSound
{
public:
    explicit UnitSound(UnitInstance* inst) : mInst(inst) {}

    void UpdateModel() {}
    void SetSoundData(const std::string& /*id*/) {}
    void Appear() {}
    void SetMoving(bool /*moving*/) {}
    void ShieldDestroy() {}
    void Coma() {}
    void UpdateCloak(bool /*cloaked*/) {}
    void Death() {}
    void Release() {}

    UnitInstance* Inst() const { return mInst; }

private:
    UnitInstance* mInst = nullptr;
};

}  // namespace Torka
