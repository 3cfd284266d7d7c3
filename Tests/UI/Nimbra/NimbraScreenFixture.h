// A screen node on a panel under an orthographic camera of 640 x 360 units, for widgets driven by the
// touch input: screen pixel (320, 180) is the origin.
#pragma once

#include "Host/Camera.h"
#include "Host/TouchInput.h"
#include "Host/UIWidgets.h"
#include "UI/Nimbra/NimbraFixture.h"

namespace NimbraTest {

class NimbraScreenFixture : public NimbraFixture
{
protected:
    NimbraScreenFixture()
    {
        Host::TouchInput::Reset();
        Host::SceneObject& cam = scene.CreateObject("Camera");
        cam.GetTransform().SetPosition({0, 0, -100});
        auto& camera = cam.AddComponent<Host::Camera>();
        camera.Orthographic = true;
        camera.OrthographicSize = 180;
        camera.NearClipPlane = 1;
        screenObject = &scene.CreateObject("Screen", &root->Owner());
        screenObject->AddComponent<Host::Panel>();
        screen = &NimbraDatayard::Install(*screenObject, root);
    }
    ~NimbraScreenFixture() override { Host::TouchInput::Reset(); }

    Host::SceneObject* screenObject = nullptr;
    NimbraDatayard* screen = nullptr;
};

}  // namespace NimbraTest
