// LStackPool: a reuse pool. Hands out the object returned last (last in, first out), makes a new one
// with its creator when the stack is empty, and calls optional hooks on every hand-out and return.
//
// The pool owns only the objects on its stack; an object handed out belongs to the caller until it is
// returned. Not safe for use by several threads at once.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace OstrelLib {

template <class T> class LStackPool
{
public:
    using Creator = std::function<T()>;
    using Hook = std::function<void(T&)>;

    // Makes `initCount` objects with the creator (none when <= 0) and stacks them in the order made.
    // An absent creator makes a T with its parameterless constructor.
    explicit LStackPool(int initCount = 0, Creator creator = nullptr, Hook onAcquire = nullptr,
                        Hook onRelease = nullptr)
        : mCreator(creator ? std::move(creator) : DefaultCreator()), mOnAcquire(std::move(onAcquire)),
          mOnRelease(std::move(onRelease))
    {
        for (int i = 0; i < initCount; ++i)
            mPool.push_back(mCreator());
    }

    // Pops the top object, or makes one when the stack is empty; then the acquire hook sees it. A
    // failing hook has already taken the object off the stack.
    T Acquire()
    {
        T obj = Pop();
        if (mOnAcquire)
            mOnAcquire(obj);
        return obj;
    }

    // The release hook sees `obj`, then it goes on top of the stack (not when the hook fails).
    void Release(T obj)
    {
        if (mOnRelease)
            mOnRelease(obj);
        mPool.push_back(std::move(obj));
    }

private:
    static const Creator& DefaultCreator()
    {
        static const Creator creator = [] { return T(); };
        return creator;
    }

    T Pop()
    {
        if (mPool.empty())
            return mCreator();
        T obj = std::move(mPool.back());
        mPool.pop_back();
        return obj;
    }

    std::vector<T> mPool;
    Creator mCreator;
    Hook mOnAcquire;
    Hook mOnRelease;
};

}  // namespace OstrelLib
