// The base of scene objects and components: a liveness token that weak references test, so that code
// holding a reference can tell a destroyed object from a live one.
#pragma once

#include <memory>

namespace Host {

class Object
{
public:
    virtual ~Object() = default;

protected:
    Object() = default;
    // A copy is a new object with a life of its own.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }

private:
    template <class T> friend class Ref;
    std::shared_ptr<const bool> mLife = std::make_shared<const bool>(true);
};

// A non-owning reference that reads as none once its object has been destroyed (freed at the end of
// the frame in which it was destroyed).
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(T* object) : mObject(object)  // NOLINT: implicit like a pointer
    {
        if (object != nullptr)
            mLife = static_cast<const Object*>(object)->mLife;
    }
    Ref(T& object) : Ref(&object) {}  // NOLINT

    // The object, or nullptr when it was never set or has been destroyed.
    T* Get() const { return mLife.expired() ? nullptr : mObject; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }

private:
    T* mObject = nullptr;
    std::weak_ptr<const bool> mLife;
};

}  // namespace Host
