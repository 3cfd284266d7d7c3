// The 3D battlefield behind the lobby: the map of the player's arena for the player's faction, changed
// through a full-screen fade when the map changes. And AlphaByDistance, which fades a widget by its
// horizontal place beside a pivot.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Host {
class Material;
class SceneObject;
class Transform;
class Widget;
}  // namespace Host

namespace Torka {

// On the scene object "LobbyBg"; its child "Camera" shows the background, "Camera/Fader" covers it.
class LobbyBg : public Host::Cloneable<LobbyBg>
{
public:
    static constexpr const char* ObjectName = "LobbyBg";
    // The object's template, instantiated when the scene has none.
    static constexpr const char* TemplatePath = "Scene/LobbyBg";

    float FadeTime = 0.3f;
    OSTREL_RECORD(LobbyBg, (FadeTime))

    LobbyBg() = default;
    // A copy starts unbound: its fader and map belong to the object it is copied onto.
    LobbyBg(const LobbyBg& other) : Cloneable(other), FadeTime(other.FadeTime) {}

    // The scene's background (made from its template when the scene lacks it): the camera on, the fader
    // and its material kept. None without either.
    static LobbyBg* Init();
    // The scene's background when there is one.
    static LobbyBg* Find();

    // Shows or hides the background; the fader clears. Hiding during a fade shows its new map at once.
    void SetActive(bool active);
    // The map of the faction: "UI/FX/Lobby{NN}/Lobby{NN}_{F}". The same path again does nothing; hidden
    // or with noFade the mesh changes at once, else through a fade.
    void UpdateMap(Faction faction, int32_t mapIndex, bool noFade);
    void SetFaderAlpha(float alpha);

    // "UI/FX/Lobby03/Lobby03_SU" for map 3 and SU.
    static std::string MapPath(Faction faction, int32_t mapIndex);
    const std::string& LobbyBgPath() const { return mLobbyBgPath; }
    float FaderAlpha() const;
    bool IsFading() const { return mFading; }
    Host::SceneObject* Fader() const { return mFader.Get(); }
    // The background's instance shown now, or none.
    Host::SceneObject* Shown() const { return mShown.Get(); }

private:
    void ChangeMesh();

    std::string mLobbyBgPath;
    Host::Ref<Host::SceneObject> mFader;
    std::shared_ptr<Host::Material> mFaderMaterial;
    OstrelLib::Engine::LRoutine mFadingRoutine;
    Host::Ref<Host::SceneObject> mShown;
    bool mFading = false;
};

// Fades its widget by the widget's x in the pivot's space: alpha 0 at MinX, 1 at MaxX, linear between.
class AlphaByDistance : public Host::Cloneable<AlphaByDistance>
{
public:
    // The pivot: its path below the object's parent, as the scene gives it.
    std::string PivotTm;
    float MinX = 0;
    float MaxX = 0;
    OSTREL_RECORD(AlphaByDistance, (PivotTm)(MinX)(MaxX))

    AlphaByDistance() = default;
    AlphaByDistance(const AlphaByDistance& other)
        : Cloneable(other), PivotTm(other.PivotTm), MinX(other.MinX), MaxX(other.MaxX)
    {
    }

    // A pivot set in code in place of the path.
    void SetPivot(Host::SceneObject* pivot);
    // saturate((x - MinX) / (MaxX - MinX)); with MinX equal to MaxX 0 below it and 1 from it on.
    static float AlphaAt(float x, float minX, float maxX);

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    Host::Ref<Host::SceneObject> mPivot;
    Host::Ref<Host::Widget> mWidget;
};

// Registers the background's components for templates (once).
void RegisterLobbyBgComponents();

}  // namespace Torka
