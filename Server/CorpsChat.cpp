/*
 * Keeps each corps' chat in a map ordered by send time and hands news of it to one listener. Add
 * and AddView change the map under mMutex, copy the listener while still locked, and call it once
 * the lock is gone. Since reads the same map and passes its lines through Shown, which works on a
 * copy, so the stored message never contains the view count.
 */
#include "Server/CorpsChat.h"

#include "Externals/OstrelLib/LDateTime.h"

#include <cmath>
#include <limits>

namespace TorkaServer {

using Torka::CorpsChatItem;
using Torka::CorpsChatType2;

CorpsChat::CorpsChat(Clock now)
    : mNow(now ? std::move(now) : Clock([] { return OstrelLib::LDateTime::PreciseNow(); }))
{
}

void CorpsChat::SetListener(Listener listener)
{
    std::lock_guard lock(mMutex);
    mListener = std::move(listener);
}

CorpsChatItem CorpsChat::Add(const std::string& corpsId, CorpsChatType2 kind, const std::string& accountId,
                             const std::string& message)
{
    CorpsChatItem item;
    double previous = 0;
    Listener listener;
    {
        std::lock_guard lock(mMutex);
        auto& lines = mChats[corpsId];
        double time = mNow();
        if (!lines.empty()) {
            previous = lines.rbegin()->first;
            // Written as a negation so that a NaN from the clock is replaced too. With a previous
            // line at 100.0 and a clock that says 100.0 or 99.5, the new line gets the next double
            // above 100.0, which keeps the map key unique and the order of arrival intact.
            if (!(time > previous))
                time = std::nextafter(previous, std::numeric_limits<double>::infinity());
        }
        item.SendTime = time;
        item.ChatType = kind;
        item.AccountId = accountId;
        item.Message = message;
        lines.emplace(time, Line{item, 0});
        while (lines.size() > kMaxLines)
            lines.erase(lines.begin());
        listener = mListener;
    }
    if (listener.OnLine)
        listener.OnLine(corpsId, item, previous);
    return item;
}

CorpsChatItem CorpsChat::Shown(const Line& line)
{
    CorpsChatItem item = line.Item;
    if (item.ChatType != CorpsChatType2::ReplayShare || line.Views <= 0)
        return item;
    // "name|description|code": the count goes at the end of the description.
    const std::size_t first = item.Message.find('|');
    const std::size_t second = first == std::string::npos ? first : item.Message.find('|', first + 1);
    if (second == std::string::npos)
        return item;
    // "P1|good game|77" with 3 views becomes "P1|good game(3)|77"; a message with fewer than two
    // bars is shown unchanged.
    item.Message.insert(second, "(" + std::to_string(line.Views) + ")");
    return item;
}

std::vector<CorpsChatItem> CorpsChat::Since(const std::string& corpsId, double timeFrom) const
{
    std::vector<CorpsChatItem> items;
    if (timeFrom < 0 || std::isnan(timeFrom))
        return items;
    std::lock_guard lock(mMutex);
    const auto chat = mChats.find(corpsId);
    if (chat == mChats.end())
        return items;
    // upper_bound leaves out the line at timeFrom itself, so a caller that passes the time of its
    // newest line gets no duplicate.
    for (auto it = chat->second.upper_bound(timeFrom); it != chat->second.end(); ++it)
        items.push_back(Shown(it->second));
    return items;
}

double CorpsChat::LastTime(const std::string& corpsId) const
{
    std::lock_guard lock(mMutex);
    const auto chat = mChats.find(corpsId);
    return chat == mChats.end() || chat->second.empty() ? 0 : chat->second.rbegin()->first;
}

std::optional<int32_t> CorpsChat::AddView(const std::string& corpsId, double chatTime)
{
    int32_t views = 0;
    Listener listener;
    {
        std::lock_guard lock(mMutex);
        const auto chat = mChats.find(corpsId);
        if (chat == mChats.end())
            return std::nullopt;
        const auto line = chat->second.find(chatTime);
        if (line == chat->second.end() || line->second.Item.ChatType != CorpsChatType2::ReplayShare)
            return std::nullopt;
        // The count stops at the int32_t maximum instead of overflowing.
        if (line->second.Views < std::numeric_limits<int32_t>::max())
            ++line->second.Views;
        views = line->second.Views;
        listener = mListener;
    }
    if (listener.OnViews)
        listener.OnViews(corpsId, chatTime, views);
    return views;
}

void CorpsChat::Forget(const std::string& corpsId)
{
    std::lock_guard lock(mMutex);
    mChats.erase(corpsId);
}

}  // namespace TorkaServer
