// The placement title of one tank-ace skill item that acts on the field: the skill's (or the marked
// actor's) name and level, the CP box against the cost and a hint, floating above the touch point, with a
// ground marker and a ghost of the unit the skill deploys under it. After a use it stays up, pending,
// until the use result arrives.
#pragma once

#include "Host/HostMath.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host

namespace OstrelLib::Engine {
class LTickScaler;
}

namespace Torka {

class DozadiRidHud;
class HudDeckItem;
class SmoothMove;
struct UnitData;

class DozadiRidSpawnInfo
{
public:
    // The ground marker and the ghost of the unit the skill would deploy.
    class DozadiRidPreviewModel
    {
    public:
        explicit DozadiRidPreviewModel(DozadiRidHud* hudUI);
        ~DozadiRidPreviewModel();
        DozadiRidPreviewModel(const DozadiRidPreviewModel&) = delete;
        DozadiRidPreviewModel& operator=(const DozadiRidPreviewModel&) = delete;

        void SetVisible(bool visible);
        void UpdatePos(Host::Vector3 worldPos);
        // Nothing for the unit already shown; none removes the ghost.
        void UpdateModel(const Torka::UnitData* unitData);
        // The ghost of the unit at its render row's scale, transparent, in its first idle pose; none
        // without a row or template, or for a name leaving the asset folders.
        Host::SceneObject* LoadPreviewModel(const std::string& unitId);
        void Release();
        // The ground marker is active.
        bool Visible() const;
        // Named GetUnitData: a member function cannot share the name of the type it returns.
        const Torka::UnitData* GetUnitData() const { return mUnitData; }
        Host::SceneObject* ModelObj() const { return mModelObj; }
        Host::SceneObject* TouchPosObj() const { return mTouchPosObj; }

    private:
        DozadiRidHud* mDozadiRidHud = nullptr;
        Host::SceneObject* mModelObj = nullptr;
        Host::Transform* mModelTm = nullptr;
        const Torka::UnitData* mUnitData = nullptr;
        Host::SceneObject* mTouchPosObj = nullptr;
        Host::Transform* mTouchPosTm = nullptr;
    };

    // hudUI: none leaves the title unbuilt.
    DozadiRidSpawnInfo(DozadiRidHud* hudUI, HudDeckItem* deckItem);
    ~DozadiRidSpawnInfo();
    DozadiRidSpawnInfo(const DozadiRidSpawnInfo&) = delete;
    DozadiRidSpawnInfo& operator=(const DozadiRidSpawnInfo&) = delete;

    // becausePending is not used.
    void SetVisible(bool visible, bool becausePending = false);
    void SetPending(bool pending);
    bool IsPending() const { return mPendingMode; }
    // Name and level, points against cost and the hint from the item's spawn information.
    void UpdateContent();
    void UpdateTouchPos();
    void OnTouchStart();
    void OnTouchFinish();
    void OnTouchMove();
    // Updates the content while visible and not pending.
    void Tick();
    void ShowCostConsumeEffect();
    void Clear();

    Host::SceneObject* ItemObj() const { return mItemObj; }
    bool Visible() const { return mVisible; }
    DozadiRidPreviewModel* Model() const { return mPreviewModel.get(); }
    int32_t Point() const { return mPoint; }
    int32_t MaxPoint() const { return mMaxPoint; }
    float MarkTargetElapsed() const { return mMarkTargetElapsed; }

private:
    void UpdateNameLevel(const std::string& name, int32_t level);
    void UpdatePoint(int32_t point, int32_t maxPoint);
    void UpdateDesc(const std::string& desc);

    DozadiRidHud* mDozadiRidHud = nullptr;
    HudDeckItem* mDeckItem = nullptr;
    Host::SceneObject* mItemObj = nullptr;
    Host::Transform* mItemTm = nullptr;
    OstrelLib::Engine::LTickScaler* mTickScaler = nullptr;
    SmoothMove* mPointMover = nullptr;
    std::unique_ptr<DozadiRidPreviewModel> mPreviewModel;
    float mMarkTargetElapsed = 0;
    int32_t mPoint = -1;
    int32_t mMaxPoint = -1;
    int32_t SpawnInfoPosOffset = 80;
    bool mIsSelectTouchType = false;
    bool mVisible = false;
    bool mPendingMode = false;
};

}  // namespace Torka
