/*
 * Shows the effects of a command (a skill, a card, a unit or a plain key) as a data row describes
 * them: an airplane, a weapon sign with its area, and a general effect. Each Show builds a
 * short-lived CommandVFX, whose constructor finds the row, and Run plays it if there is one. Begin
 * then starts the three parts independently. The object is gone once Run returns, so whatever
 * happens later runs in delayed calls that hold their own copies.
 */
#include "Scripts/BattleRender/CommandVFX.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/Curve.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/BattleRender/BattleRoomComponent.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/FXComp.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/UnitEffect.h"
#include "Scripts/Render/RenderUtil.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/TorkaGameData.h"

namespace Torka {

// Picks the row by the first source that is set: key, then skill, card and unit. A plain key is
// used as it stands, without a prefix, and is read only during construction. Game data must be
// loaded, which each Show checks beforehand. When no row matches, mVFXData stays null.
CommandVFX::CommandVFX(ClientBattleRenderer* renderer, BattlePlayer* player, const CmdrSkillData* skill,
                       const CardData* card, const UnitData* unit, const std::string* key,
                       OstrelLib::LVector2 pos, OstrelLib::fixangle dir)
    : mRenderer(renderer), mPlayer(player), mSkillData(skill), mCardData(card), mUnitData(unit),
      mPivotDir(dir)
{
    mIsMyCommand = renderer != nullptr && renderer->Player() == player;
    const OstrelLib::LVector3 w = MapConvert::ToWorld(pos);
    // The pivot lies on the ground plane: the converted height is discarded.
    mPivotPos = {w.X, 0, w.Z};
    std::string rowKey;
    if (key != nullptr)
        rowKey = *key;
    else if (skill != nullptr)
        rowKey = CommandVFXData::Key("skill", skill->id);
    else if (card != nullptr)
        rowKey = CommandVFXData::Key("card", card->id);
    else if (unit != nullptr)
        rowKey = CommandVFXData::Key("unit", unit->id);
    else
        rowKey = CommandVFXData::Key("", "");
    const auto& gameData = GetGameData();
    if (const auto it = gameData->CommandVFXData.find(rowKey); it != gameData->CommandVFXData.end())
        mVFXData = it->second;
}

void CommandVFX::Run(CommandVFX vfx)
{
    if (vfx.mVFXData)
        vfx.Begin();
}

// In skip mode the effect is dropped for good, not put off. The other overloads apply the same
// test and differ only in the source they hand to the constructor.
void CommandVFX::Show(ClientBattleRenderer* renderer, BattlePlayer* player, const CmdrSkillData* skill,
                      OstrelLib::LVector2 pos, OstrelLib::fixangle dir)
{
    if (GetGameData() && GetGameData()->CommandVFXData.size() > 0 && !(renderer && renderer->SkipMode()))
        Run(CommandVFX(renderer, player, skill, nullptr, nullptr, nullptr, pos, dir));
}

void CommandVFX::Show(ClientBattleRenderer* renderer, BattlePlayer* player, const CardData* card,
                      OstrelLib::LVector2 pos, OstrelLib::fixangle dir)
{
    if (GetGameData() && GetGameData()->CommandVFXData.size() > 0 && !(renderer && renderer->SkipMode()))
        Run(CommandVFX(renderer, player, nullptr, card, nullptr, nullptr, pos, dir));
}

void CommandVFX::Show(ClientBattleRenderer* renderer, BattlePlayer* player, const UnitData* unit,
                      OstrelLib::LVector2 pos, OstrelLib::fixangle dir)
{
    if (GetGameData() && GetGameData()->CommandVFXData.size() > 0 && !(renderer && renderer->SkipMode()))
        Run(CommandVFX(renderer, player, nullptr, nullptr, unit, nullptr, pos, dir));
}

void CommandVFX::Show(ClientBattleRenderer* renderer, BattlePlayer* player, const std::string& key,
                      OstrelLib::LVector2 pos, OstrelLib::fixangle dir)
{
    if (GetGameData() && GetGameData()->CommandVFXData.size() > 0 && !(renderer && renderer->SkipMode()))
        Run(CommandVFX(renderer, player, nullptr, nullptr, nullptr, &key, pos, dir));
}

// An early return in one of the first two parts does not hold back the others.
void CommandVFX::Begin()
{
    ShowAirplane();
    ShowWeaponSign();
    if (!mVFXData->effect.empty())
        UnitEffect::PlayFX(mRenderer, mVFXData->effect, mPivotPos, mPivotDir);
}

void CommandVFX::ShowAirplane()
{
    if (mVFXData->airplaneAsset.empty())
        return;
    Host::Vector3 p = mPivotPos;
    // Only z is centred; the plane keeps the command's x.
    if (mVFXData->airplaneCenter)
        p.z = 0;
    const SceneData* scene = RenderServices::Scene();
    const Host::Vector3 toPoint = p - (scene != nullptr ? scene->CameraPos() : Host::Vector3());
    const Host::Vector3 v = toPoint.Magnitude() > 0.00001f ? toPoint.Normalized() : Host::Vector3();
    // Moves the point along the camera's line of sight to where that line is 20 high. With the
    // camera at (0, 40, -30) and the pivot at the origin, v is (0, -0.8, 0.6), 20 / v.y is -25 and
    // z becomes -15. Without a scene v.y is 0 and the point stays put.
    if (v.y != 0) {
        p.x += v.x * (20 / v.y);
        p.z += v.z * (20 / v.y);
    }
    p.y = 0;
    Host::Component* host = mRenderer != nullptr ? mRenderer->Behaviour() : nullptr;
    if (host == nullptr)
        return;
    // Copied into locals because the CommandVFX no longer exists when the delayed call runs;
    // naming a member in the lambda would capture this instead.
    ClientBattleRenderer* renderer = mRenderer;
    const std::string asset = mVFXData->airplaneAsset;
    const int32_t turn = mVFXData->airplaneDir;
    const OstrelLib::fixangle pivotDir = mPivotDir;
    OstrelLib::Engine::LExtenstionScene::DelayedCall(host, mVFXData->airplaneDelay, [=] {
        // The random turn is drawn when the plane appears, not when the command is given.
        OstrelLib::fixangle dir = pivotDir;
        if (turn != 0)
            dir += OstrelLib::fixangle::degree(RenderServices::Random().RandInt(-turn, turn));
        UnitEffect::PlayFX(renderer, asset, p, dir);
    });
}

void CommandVFX::ShowWeaponSign()
{
    if (mVFXData->weaponSign.empty())
        return;
    // Stays 0 for a unit, a plain key or a card that is not a spell; the sign is still shown for
    // those.
    float radius = 0;
    // A skill of another type than weaponAttack shows no sign, even if its row names one. A spell
    // card is judged by the skill it refers to, found in the battle's datasheet.
    if (mSkillData != nullptr) {
        if (mSkillData->skillType != CmdrSkillType::weaponAttack)
            return;
        radius = mSkillData->value2;
    } else if (mCardData != nullptr && mCardData->cardType2 == CardType2::spell) {
        const BattleMachine* bm = mRenderer != nullptr ? mRenderer->BM() : nullptr;
        if (bm == nullptr)
            return;
        const auto& skills = bm->Datasheet().CardSkillData;
        const auto it = skills.find(mCardData->cardSkillId);
        if (it == skills.end() || !it->second || it->second->skillType != CmdrSkillType::weaponAttack)
            return;
        radius = it->second->value2;
    }
    const OstrelLib::fixangle facing =
        mPlayer != nullptr ? BattleUtil::GetTeamDir(mPlayer->Team()) : OstrelLib::fixangle();
    const float duration = mVFXData->weaponSignDuration;
    Host::Component* host = mRenderer != nullptr ? mRenderer->Behaviour() : nullptr;
    // The colour follows the local player, not the team: only that player's own commands are blue.
    // The sign faces the team's direction and ignores mPivotDir.
    if (FXComp* fx = UnitEffect::PlayFX(mRenderer, mVFXData->weaponSign + (mIsMyCommand ? "_Blue" : "_Red"),
                                        mPivotPos, facing);
        fx != nullptr && host != nullptr) {
        // The delayed call keeps a Ref to the owning object and looks the component up again,
        // since the effect may be gone before the duration ends.
        Host::Ref<Host::SceneObject> ref(fx->Owner());
        OstrelLib::Engine::LExtenstionScene::DelayedCall(host, duration, [ref] {
            if (Host::SceneObject* obj = ref.Get())
                if (FXComp* sign = obj->GetComponent<FXComp>())
                    sign->Stop(false);
        });
    }
    // A host exists only when mRenderer does, so Container() below can be called without another
    // test.
    if (!mVFXData->weaponRadius || host == nullptr)
        return;
    ObjectPool* pool = RenderServices::Pool();
    Host::SceneObject* area =
        pool != nullptr ? pool->AcquireObject("UI/TargetArea", mRenderer->Container()) : nullptr;
    if (area == nullptr)
        return;
    Host::Transform& tm = area->GetTransform();
    tm.SetPosition(mPivotPos);
    // The radius is used directly as the scale: a value2 of 6 gives a scale of 6 on each axis.
    tm.SetLocalScale({radius, radius, radius});
    Host::Ref<Host::SceneObject> ref(area);
    // The callback gives the area back to the pool. It fetches both the object and the pool again,
    // as either may have gone by then.
    RenderUtil::Fade(*area, *host, duration, 0.5f, Host::Curve::Linear(0, 1, 1, 0), [ref] {
        if (Host::SceneObject* obj = ref.Get())
            if (ObjectPool* p = RenderServices::Pool())
                p->ReleaseObject(obj);
    });
}

}  // namespace Torka
