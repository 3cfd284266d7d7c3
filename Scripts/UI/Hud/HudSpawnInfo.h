// What a release would deploy: HudSpawnInfo is one hand item's placement title (name and level, points
// against cost, a hint) floating above the touch point, with a ghost of the unit on a touch-point marker;
// HudTeamPreview reports the local player's aim to the ally of a 2v2 battle and shows the ally's aim.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/HostMath.h"
#include "Scripts/Room/ClientBattleRoom.h"

#include <cstdint>
#include <functional>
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

class ActorComp;
class BattlePlayer;
class HudDeckItem;
class HudEffect;
class HudIcon;
class HudUI;
struct DeckItemSpawnInfo;
enum class TouchType : int32_t;
class MapEntrance;
class SmoothMove;
struct UnitData;

class HudSpawnInfo
{
public:
    // The ghost of the unit the release would place and the marker it stands on.
    class PreviewModel
    {
    public:
        explicit PreviewModel(HudUI* hudUI);
        ~PreviewModel();
        PreviewModel(const PreviewModel&) = delete;
        PreviewModel& operator=(const PreviewModel&) = delete;

        void UpdateModel(const UnitData* unitData);
        void SetVisible(bool visible);
        void UpdatePos(Host::Vector3 worldPos);
        void Release();
        // The ghost of the unit facing the player's way at its render row's scale, or none without a
        // row or template; transparent: at alpha 0.4 of an own unit.
        static Host::SceneObject* LoadPreviewModel(const BattlePlayer* player, const std::string& unitId,
                                                   bool transparent);
        // A change of unit: the shown ghost destroyed, the new unit's loaded in its place, the marker at
        // the unit's footprint and the ghost as active as the marker. True when a new ghost was made.
        static bool ReplaceModel(const BattlePlayer* player, const Torka::UnitData* unitData,
                                 bool transparent, const Torka::UnitData*& shownUnit,
                                 Host::SceneObject*& modelObj, Host::Transform*& modelTm,
                                 Host::SceneObject* touchPosObj, Host::Transform* touchPosTm);
        const Torka::UnitData* GetUnitData() const { return mUnitData; }
        bool Visible() const;
        Host::SceneObject* ModelObj() const { return mModelObj; }
        Host::SceneObject* TouchPosObj() const { return mTouchPosObj; }

    private:
        HudUI* mHudUI = nullptr;
        Host::SceneObject* mModelObj = nullptr;
        Host::Transform* mModelTm = nullptr;
        const Torka::UnitData* mUnitData = nullptr;
        Host::SceneObject* mTouchPosObj = nullptr;
        Host::Transform* mTouchPosTm = nullptr;
    };

    // hudUI: none for an item shown without input (the title is then not built).
    HudSpawnInfo(HudUI* hudUI, HudDeckItem* deckItem);
    ~HudSpawnInfo();
    HudSpawnInfo(const HudSpawnInfo&) = delete;
    HudSpawnInfo& operator=(const HudSpawnInfo&) = delete;

    void Tick();
    // Name and level, points against cost and the hint from the item's spawn information.
    void UpdateContent();
    void SetVisible(bool visible, bool becausePending = false);
    void SetPending(bool pending);
    bool IsPending() const { return mPendingMode; }
    void OnTouchStart();
    void OnTouchMove();
    void OnTouchFinish();
    void UpdateTouchPos();
    void ResetStatus();
    void Clear();

    bool Visible() const { return mVisible; }
    Host::SceneObject* ItemObj() const { return mItemObj; }
    PreviewModel* Model() const { return mPreviewModel.get(); }
    int32_t Point() const { return mPoint; }
    int32_t MaxPoint() const { return mMaxPoint; }

    // The title's steps, shared with the tank-ace HUD's title.
    // An instance of "Widgets/SpawnTitle" under the container with the CP box's pulse and fade, its colour
    // and icon from the spawn information.
    static Host::SceneObject* MakeTitle(Host::Transform* container, const DeckItemSpawnInfo& info,
                                        OstrelLib::Engine::LTickScaler*& tickScaler, SmoothMove*& pointMover);
    // "Name" and "Name/Level_Label": the item's, or while an actor is marked the actor's, pulsing in its
    // side's colour and growing to 1.2 within 0.3 s (markTargetElapsed counts the ticks; 0 unmarked).
    static void ShowNameLevel(Host::SceneObject* itemObj, const ActorComp* marked, const BattlePlayer* player,
                              const std::string& name, int32_t level, float& markTargetElapsed);
    // "MP_CP/Point" as "point / maxPoint" (point clamped), pulsing on a change; the box fades in only
    // while the point is short of the cost and not pending.
    static void ShowPoint(Host::SceneObject* itemObj, OstrelLib::Engine::LTickScaler* tickScaler,
                          SmoothMove* pointMover, int32_t point, int32_t maxPoint, bool pending,
                          int32_t& shownPoint, int32_t& shownMaxPoint);
    // "Description", active only with a text.
    static void ShowDesc(Host::SceneObject* itemObj, const std::string& desc);
    // The title above the world point in the container, never higher than 550.
    static void PlaceTitle(Host::Transform* itemTm, const HudIcon* icon, Host::Vector3 world, int32_t offset);
    // The CP box at alpha 0 at once.
    static void HidePoint(SmoothMove* pointMover);
    // The decrease of the cost under the title's "Effect".
    static void ShowCostEffect(HudEffect* effect, Host::SceneObject* itemObj, const DeckItemSpawnInfo& info);
    // A select touch type (road, base, lane) has no ghost and a title at the touch point.
    static bool IsSelectTouchType(TouchType type);
    // The world point of a field position.
    static Host::Vector3 FieldToWorld(OstrelLib::LVector2 pos);

private:
    void Init();
    void UpdateNameLevel(const std::string& name, int32_t level);
    void UpdatePoint(int32_t point, int32_t maxPoint);
    void UpdateDesc(const std::string& desc);
    void ShowCostConsumeEffect();

    HudUI* mHudUI = nullptr;
    HudDeckItem* mDeckItem = nullptr;
    Host::SceneObject* mItemObj = nullptr;
    Host::Transform* mItemTm = nullptr;
    OstrelLib::Engine::LTickScaler* mTickScaler = nullptr;
    SmoothMove* mPointMover = nullptr;
    std::unique_ptr<PreviewModel> mPreviewModel;
    float mMarkTargetElapsed = 0;
    int32_t mPoint = -1;
    int32_t mMaxPoint = -1;
    int32_t SpawnInfoPosOffset = 80;
    bool mIsSelectTouchType = false;
    bool mVisible = false;
    bool mPendingMode = false;
};

class HudTeamPreview
{
public:
    static constexpr float PositionLerpSpeed = 40;
    static constexpr float PacketSendInterval = 0.3f;
    static constexpr float UseItemDuration = 0.8f;

    // Where the own reports go instead of the room hub's battle room.
    using ReportSink = std::function<void(TeamPreviewCmd cmd, int32_t unitIndex, OstrelLib::DVector2 pos,
                                          int32_t entranceIndex)>;

    enum class SendState : int32_t
    {
        None = 0,
        Delaying = 1,
        Sent = 2,
    };

    explicit HudTeamPreview(HudUI* hudUI);
    ~HudTeamPreview();
    HudTeamPreview(const HudTeamPreview&) = delete;
    HudTeamPreview& operator=(const HudTeamPreview&) = delete;

    void Update(float deltaTime);
    // The own aim changed: reported every 0.3 s while it stays.
    void Send(bool visible, const UnitData* unitData);
    void Hide();
    void UseItem(const UnitData* unitData);
    // An ally's report, from the battle room.
    void Execute(TeamPreviewCmd cmd, const UnitData* unitData, OstrelLib::DVector2 pos,
                 MapEntrance* entrance);
    void Clear();
    void SetReportSink(ReportSink sink) { mReportSink = std::move(sink); }

    bool Visible() const { return mVisible; }
    SendState GetSendState() const { return mSendState; }
    const UnitData* GetUnitData() const { return mUnitData; }
    MapEntrance* Entrance() const { return mEntrance; }
    Host::Vector3 DestPos() const { return mDestPos; }
    Host::Vector3 OrgScale() const { return mOrgScale; }
    bool PopupRunning() const { return !mPopupRoutine.IsStopped(); }
    Host::SceneObject* ModelObj() const { return mModelObj; }
    Host::SceneObject* PathwayObj() const { return mPathwayObj; }
    Host::SceneObject* TouchPosObj() const { return mTouchPosObj; }

private:
    HudUI* mHudUI = nullptr;
    Host::SceneObject* mTouchPosObj = nullptr;
    Host::Transform* mTouchPosTm = nullptr;
    Host::SceneObject* mModelObj = nullptr;
    Host::Transform* mModelTm = nullptr;
    const UnitData* mUnitData = nullptr;
    Host::SceneObject* mPathwayObj = nullptr;
    Host::Vector3 mDestPos;
    bool mVisible = false;
    Host::Vector3 mOrgScale;
    MapEntrance* mEntrance = nullptr;
    SendState mSendState = SendState::None;
    const UnitData* mSendUnit = nullptr;
    float mSendRemainTime = 0;
    OstrelLib::Engine::LRoutine mPopupRoutine;
    ReportSink mReportSink;

    void LerpVisiblePreview(float deltaTime);
    void TrySendPreview(float deltaTime);
    void SendPreviewNow(TeamPreviewCmd cmd);
    void UpdateModel(const UnitData* unitData);
    void UpdatePos(Host::Vector3 pos);
    void SetModelAlphaScale(float t);
    void SetVisible(bool visible);
};

}  // namespace Torka
