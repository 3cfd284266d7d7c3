// The local notification service of the device, recorded as "LocalNotifications.<call>": channels,
// scheduled notifications (an id scheduled again replaces the earlier one), cancelling and the removal
// of notifications shown in the status bar. Nothing is ever shown. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

class LocalNotifications
{
public:
    struct Channel
    {
        std::string id;
        std::string name;
        std::string description;
        int32_t importance = 3;
    };
    struct Notification
    {
        std::string channel;
        int32_t id = 0;
        std::string title;
        std::string body;
        std::string smallIcon;
        int32_t fireTime = 0;  // device local time (LDateTime::LocalNow) in seconds
    };

    LocalNotifications() = delete;

    // "LocalNotifications.Initialize".
    static void Initialize();
    // "LocalNotifications.RegisterChannel: <id>"; a channel id registered again replaces it.
    static void RegisterChannel(Channel channel);
    // "LocalNotifications.Schedule: <id> <channel> +<seconds>s"; fire time = local time now + seconds.
    static void Schedule(std::string_view channel, int32_t id, std::string_view title, std::string_view body,
                         std::string_view smallIcon, int32_t afterSeconds);
    // "LocalNotifications.Cancel: <id>"; an id not scheduled is ignored.
    static void Cancel(int32_t id);
    // "LocalNotifications.CancelAll".
    static void CancelAll();
    // "LocalNotifications.RemoveShown".
    static void RemoveShown();

    // For tests: the scheduled notifications by id, one of them, and the channels in registration order.
    static std::vector<Notification> Scheduled();
    static std::optional<Notification> Find(int32_t id);
    static std::vector<Channel> Channels();
    static void Reset();
};

}  // namespace Host
