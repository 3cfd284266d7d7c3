// The gauge of one party view over its leader: hit points, level, symbol, destroy stack and timers. It
// keeps what it was told; drawing it comes with the gauge issue.
#pragma once

#include <cstdint>

namespace Torka {

class PartyInstance;

class UnitGaugeUI
{
public:
    explicit UnitGaugeUI(PartyInstance* party) : mParty(party) {}

    void OnHpChanged(int32_t /*fromHp*/, int32_t toHp, bool /*hitOrShield*/) { mShownHp = toHp; }
    void IncreaseMaxHp(int32_t hp) { mExtraMaxHp += hp; }
    void SetLengthAndTicks() {}
    void UpdateOnDestroyStack(int32_t stacked, int32_t requiredStack)
    {
        mStacked = stacked;
        mRequiredStack = requiredStack;
    }
    void UpdateCloak(bool /*imm*/) {}
    void Tick() { ++mTicks; }
    void Release() { mReleased = true; }

    PartyInstance* Party() const { return mParty; }
    int32_t Stacked() const { return mStacked; }
    int32_t RequiredStack() const { return mRequiredStack; }
    int32_t ShownHp() const { return mShownHp; }
    int32_t ExtraMaxHp() const { return mExtraMaxHp; }
    int32_t Ticks() const { return mTicks; }
    bool Released() const { return mReleased; }

private:
    PartyInstance* mParty = nullptr;
    int32_t mStacked = 0;
    int32_t mRequiredStack = 0;
    int32_t mShownHp = 0;
    int32_t mExtraMaxHp = 0;
    int32_t mTicks = 0;
    bool mReleased = false;
};

}  // namespace Torka
