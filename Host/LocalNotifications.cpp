/*
 * Stands in for the device's notification service in memory. Service calls are recorded through
 * PlatformSdk first and then, where they change anything, applied to one process-wide state. The
 * query functions and Reset record nothing, and the queries return copies, so callers cannot alter
 * the state through them.
 */
#include "Host/LocalNotifications.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Host/PlatformSdk.h"

#include <algorithm>
#include <map>

namespace Host {

namespace {

struct NotificationState
{
    std::vector<LocalNotifications::Channel> channels;
    // Keyed by id, so an id has at most one entry and iteration runs in ascending id order.
    std::map<int32_t, LocalNotifications::Notification> scheduled;
};

NotificationState& TheNotificationState()
{
    static NotificationState state;
    return state;
}

}  // namespace

void LocalNotifications::Initialize()
{
    PlatformSdk::Record("LocalNotifications", "Initialize");
}

void LocalNotifications::RegisterChannel(Channel channel)
{
    // Must come before the moves below, which hand over the channel's strings.
    PlatformSdk::Record("LocalNotifications", "RegisterChannel", channel.id);
    auto& channels = TheNotificationState().channels;
    const auto it =
        std::find_if(channels.begin(), channels.end(), [&](const Channel& c) { return c.id == channel.id; });
    // Replacing in place keeps the original position: registering A, B and then A again leaves A,
    // B with A's new values.
    if (it != channels.end())
        *it = std::move(channel);
    else
        channels.push_back(std::move(channel));
}

void LocalNotifications::Schedule(std::string_view channel, int32_t id, std::string_view title,
                                  std::string_view body, std::string_view smallIcon, int32_t afterSeconds)
{
    // Id 7 on channel "daily" after 60 seconds is recorded as "7 daily +60s".
    PlatformSdk::Record("LocalNotifications", "Schedule",
                        std::to_string(id) + " " + std::string(channel) + " +" +
                            std::to_string(afterSeconds) + "s");
    // Replaces the whole entry, so the fire time counts afresh from now: at local time 1000, 60
    // seconds give 1060. The channel is not checked against the registered ones. Nothing here
    // removes an entry once its time has passed; it stays until cancelled, replaced or reset.
    TheNotificationState().scheduled[id] =
        Notification{std::string(channel),   id,
                     std::string(title),     std::string(body),
                     std::string(smallIcon), OstrelLib::LDateTime::LocalNow() + afterSeconds};
}

void LocalNotifications::Cancel(int32_t id)
{
    PlatformSdk::Record("LocalNotifications", "Cancel", std::to_string(id));
    TheNotificationState().scheduled.erase(id);
}

void LocalNotifications::CancelAll()
{
    PlatformSdk::Record("LocalNotifications", "CancelAll");
    TheNotificationState().scheduled.clear();
}

void LocalNotifications::RemoveShown()
{
    // Only recorded: scheduled entries stay, even those whose fire time has passed.
    PlatformSdk::Record("LocalNotifications", "RemoveShown");
}

std::vector<LocalNotifications::Notification> LocalNotifications::Scheduled()
{
    std::vector<Notification> all;
    for (const auto& [id, n] : TheNotificationState().scheduled)
        all.push_back(n);
    return all;
}

std::optional<LocalNotifications::Notification> LocalNotifications::Find(int32_t id)
{
    const auto it = TheNotificationState().scheduled.find(id);
    if (it == TheNotificationState().scheduled.end())
        return std::nullopt;
    return it->second;
}

std::vector<LocalNotifications::Channel> LocalNotifications::Channels()
{
    return TheNotificationState().channels;
}

void LocalNotifications::Reset()
{
    TheNotificationState() = NotificationState{};
}

}  // namespace Host
