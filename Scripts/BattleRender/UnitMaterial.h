// The material of a unit view's body or of its additional mesh: team colours, appearance and cloak fades,
// hit flicker and the final fade-out, written to the model's renderers once a frame.
#pragma once

namespace Torka {

class UnitInstance;

class UnitMaterial
{
public:
    UnitMaterial(UnitInstance* inst, bool forAdditionalMesh)
        : mInst(inst), mForAdditionalMesh(forAdditionalMesh)
    {
    }

    void UpdateModel() {}
    void Appear() {}
    void StopAppear() {}
    void SetAppearAlpha(float /*alpha*/) {}
    void SetNeedUpdate() {}
    void UpdateVariables() {}
    void UpdateCloak(bool /*cloaked*/, bool /*imm*/) {}
    void SetAlpha(float /*alpha*/, float /*duration*/, float /*delay*/) {}
    void Release() {}

    bool ForAdditionalMesh() const { return mForAdditionalMesh; }
    UnitInstance* Inst() const { return mInst; }

private:
    UnitInstance* mInst = nullptr;
    bool mForAdditionalMesh = false;
};

}  // namespace Torka
