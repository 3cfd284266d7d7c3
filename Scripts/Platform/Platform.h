// The platform services the client starts with: the game-service platform layer, analytics, crash
// reports and the local-notification control. Each asks the platform SDK stand-in (which records the
// call) and answers as a signed-out device without network.
#pragma once

#include "Host/Component.h"

#include <exception>
#include <memory>

namespace Torka {

// The platform layer; Create gives the game-service platform.
class Platform
{
public:
    virtual ~Platform() = default;
    static std::shared_ptr<Platform> Create();
};

class GameServicePlatform : public Platform
{
};

class Analytics
{
public:
    Analytics();
    // Ends the analytics service at quit.
    void Dispose();
};

class CrashReports
{
public:
    CrashReports();
    // Reports a caught exception (its message only: the record carries no key material).
    void LogException(const std::exception& e);
};

// The local-notification control: a component added to the root object at start-up.
class LocalNotificationControl : public Host::Cloneable<LocalNotificationControl>
{
protected:
    void OnCreate() override;
};

}  // namespace Torka
