// A small multicast event: handlers are added (each gets a token), removed by token, and raised in the
// order they were added.
//
// Raising is safe while handlers change the event: a handler removed during a raise (by itself or by
// another handler) does not run afterwards in that raise; a handler added during a raise runs from the
// next raise on. A raise inside a raise runs the handlers present when the inner raise starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace OstrelLib {

template <class... Args> class LEvent
{
public:
    using Handler = std::function<void(Args...)>;
    // Identifies one added handler; 0 is never handed out, so it may stand for "none".
    using Token = uint64_t;

    LEvent() = default;
    // Handlers belong to their owner's event: copying one would run them twice.
    LEvent(const LEvent&) = delete;
    LEvent& operator=(const LEvent&) = delete;
    LEvent(LEvent&&) = default;
    LEvent& operator=(LEvent&&) = default;

    // Adds a handler at the end of the order and returns its token. An empty handler is added too and
    // does nothing when raised.
    Token Add(Handler handler)
    {
        const Token token = ++mLastToken;
        mEntries.push_back({token, std::make_shared<Handler>(std::move(handler))});
        ++mCount;
        return token;
    }

    // Removes the handler of `token`; false when no handler of that token is present (never added,
    // already removed, or cleared).
    bool Remove(Token token)
    {
        if (token == 0)
            return false;
        for (std::size_t i = 0; i < mEntries.size(); ++i) {
            if (mEntries[i].token != token)
                continue;
            Drop(i);
            return true;
        }
        return false;
    }

    // Calls the present handlers with the arguments, in order of adding.
    void Raise(Args... args)
    {
        const std::size_t end = mEntries.size();
        ++mRaising;
        try {
            for (std::size_t i = 0; i < end; ++i) {
                if (mEntries[i].token == 0)
                    continue;
                // Held by its own reference: the handler may remove itself, or add handlers that move
                // the entries.
                const std::shared_ptr<Handler> handler = mEntries[i].handler;
                if (*handler)
                    (*handler)(args...);
            }
        } catch (...) {
            EndRaise();
            throw;
        }
        EndRaise();
    }

    // Removes every handler.
    void Clear()
    {
        mCount = 0;
        if (mRaising == 0) {
            mEntries.clear();
            return;
        }
        for (Entry& entry : mEntries)
            entry.token = 0;
    }

    // Handlers present.
    std::size_t Count() const { return mCount; }
    bool Empty() const { return mCount == 0; }

private:
    struct Entry
    {
        Token token = 0;  // 0: removed during a raise, swept when the outermost raise ends
        std::shared_ptr<Handler> handler;
    };

    // Removes entry i at once, or, while a raise walks the entries, marks it removed so that the walk's
    // positions stay valid.
    void Drop(std::size_t i)
    {
        --mCount;
        if (mRaising > 0) {
            mEntries[i].token = 0;
            return;
        }
        mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(i));
    }

    void EndRaise()
    {
        if (--mRaising > 0 || mCount == mEntries.size())
            return;
        std::erase_if(mEntries, [](const Entry& entry) { return entry.token == 0; });
    }

    std::vector<Entry> mEntries;
    std::size_t mCount = 0;
    Token mLastToken = 0;
    int32_t mRaising = 0;
};

}  // namespace OstrelLib
