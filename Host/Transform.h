// The pose of a scene object: local position, rotation and scale relative to its parent, the world
// pose derived from them, and a cached local-to-world matrix that a change anywhere above invalidates.
#pragma once

#include <cstdint>
#include <string_view>

#include "Host/HostMath.h"

namespace Host {

class SceneObject;

class Transform
{
public:
    explicit Transform(SceneObject& owner) : mOwner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return *mOwner; }
    // The parent's transform, or nullptr for a root.
    Transform* Parent() const;
    int32_t ChildCount() const;
    Transform& GetChild(int32_t index) const;
    // The transform at a slash path of child names below this one (an empty path is this one), or nullptr.
    Transform* Find(std::string_view path) const;

    Vector3 LocalPosition() const { return mLocalPosition; }
    void SetLocalPosition(Vector3 p);
    Quaternion LocalRotation() const { return mLocalRotation; }
    void SetLocalRotation(Quaternion q);
    Vector3 LocalScale() const { return mLocalScale; }
    void SetLocalScale(Vector3 s);
    Vector3 LocalEulerAngles() const { return mLocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Position() const { return LocalToWorldMatrix().GetPosition(); }
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The world scale, exact without rotation and approximate under skewing parents.
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
    // Rotation only: unaffected by scale and position.
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
    // Rotation and scale, no position.
    Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const { return WorldToLocalMatrix().MultiplyVector(v); }

    // Turns the forward axis towards a world point, the up axis as near `worldUp` as it can.
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::Up());

private:
    friend class SceneObject;
    // Invalidates the cached matrices of this transform and every transform below it.
    void MarkDirty();

    SceneObject* mOwner;
    Vector3 mLocalPosition;
    Quaternion mLocalRotation;
    Vector3 mLocalScale = Vector3::One();
    mutable Matrix4x4 mLocalToWorld = Matrix4x4::Identity();
    mutable Quaternion mRotation;
    mutable bool mDirty = true;
};

}  // namespace Host
