// The corps chats of `torka serve`: per corps its lines in send-time order, kept in memory (the newest
// kMaxLines of each corps). A line's send time is the server's precise clock (fractional game seconds) and
// its identity: a line never takes the time of the corps' line before it, so two lines of one instant get
// times one step apart. A replay share's view count is kept beside its line and written at the end of its
// description, "(n)", once the share has been viewed.
//
// Every line added and every view counted is handed to the listener (the relay's corps room pushes them to
// the members present) after the chat's lock is released, so a listener may call back into the chat.
#pragma once

#include "Scripts/Share/Corps.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace TorkaServer {

class CorpsChat
{
public:
    static constexpr std::size_t kMaxLines = 300;

    using Clock = std::function<double()>;
    struct Listener
    {
        // One new line and the send time of the corps' line before it (0 for the first).
        std::function<void(const std::string& corpsId, const Torka::CorpsChatItem& line, double previousTime)>
            OnLine;
        // The new view count of the replay share sent at chatTime.
        std::function<void(const std::string& corpsId, double chatTime, int32_t views)> OnViews;
    };

    // `now`: the precise clock; LDateTime::PreciseNow when none is given.
    explicit CorpsChat(Clock now = {});

    void SetListener(Listener listener);

    // Adds a line now; the line as stored.
    Torka::CorpsChatItem Add(const std::string& corpsId, Torka::CorpsChatType2 kind,
                             const std::string& accountId, const std::string& message);
    // The lines sent after `timeFrom`, oldest first; none for a negative time.
    std::vector<Torka::CorpsChatItem> Since(const std::string& corpsId, double timeFrom) const;
    // The send time of the corps' newest line, 0 when it has none.
    double LastTime(const std::string& corpsId) const;
    // Counts one view of the replay share sent at chatTime: its new count, or none when the corps has no
    // replay share at that time.
    std::optional<int32_t> AddView(const std::string& corpsId, double chatTime);
    // Forgets a corps' chat (the corps is gone).
    void Forget(const std::string& corpsId);

private:
    struct Line
    {
        Torka::CorpsChatItem Item;
        int32_t Views = 0;
    };
    static Torka::CorpsChatItem Shown(const Line& line);

    Clock mNow;
    Listener mListener;
    mutable std::mutex mMutex;
    std::map<std::string, std::map<double, Line>> mChats;  // corps id -> send time -> line
};

}  // namespace TorkaServer
