/*
 * Keeps a local pose and derives the world matrix and rotation from it on demand, walking the
 * hierarchy through the owning SceneObject. Local setters mark the transform and everything below
 * it dirty; the next world read recomputes it and any dirty ancestors. World setters convert into
 * the parent's space and go through the local ones.
 */
#include "Host/Transform.h"

#include "Host/SceneObject.h"

#include <cmath>

namespace Host {

Transform* Transform::Parent() const
{
    SceneObject* parent = mOwner->Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

int32_t Transform::ChildCount() const
{
    return mOwner->ChildCount();
}

Transform& Transform::GetChild(int32_t index) const
{
    return mOwner->GetChild(index).GetTransform();
}

Transform* Transform::Find(std::string_view path) const
{
    SceneObject* found = mOwner->Find(path);
    return found != nullptr ? &found->GetTransform() : nullptr;
}

void Transform::SetLocalPosition(Vector3 p)
{
    mLocalPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q)
{
    mLocalRotation = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s)
{
    mLocalScale = s;
    MarkDirty();
}

void Transform::SetPosition(Vector3 p)
{
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const
{
    // Called for its side effect: it brings mRotation up to date.
    LocalToWorldMatrix();
    return mRotation;
}

void Transform::SetRotation(Quaternion q)
{
    const Transform* parent = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent != nullptr ? Quaternion::Inverse(parent->Rotation()) * q : q);
}

Vector3 Transform::LossyScale() const
{
    // The world matrix with the world rotation taken out: its diagonal is the scale.
    const Matrix4x4 m = Matrix4x4::Rotate(Quaternion::Inverse(Rotation())) * LocalToWorldMatrix();
    return {m(0, 0), m(1, 1), m(2, 2)};
}

const Matrix4x4& Transform::LocalToWorldMatrix() const
{
    if (!mDirty)
        return mLocalToWorld;
    const Matrix4x4 local = Matrix4x4::TRS(mLocalPosition, mLocalRotation, mLocalScale);
    if (const Transform* parent = Parent(); parent != nullptr) {
        // Reading the parent cleans it first, which keeps the rule MarkDirty relies on: a clean
        // transform has only clean ancestors.
        mLocalToWorld = parent->LocalToWorldMatrix() * local;
        mRotation = (parent->Rotation() * mLocalRotation).Normalized();
    } else {
        mLocalToWorld = local;
        mRotation = mLocalRotation;
    }
    mDirty = false;
    return mLocalToWorld;
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp)
{
    const Vector3 forward = worldPosition - Position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays.
    if (forward.SqrMagnitude() < 1e-12f)
        return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::MarkDirty()
{
    if (mDirty)
        return;  // everything below is dirty already: a clean child never sits under a dirty parent
    mDirty = true;
    for (int32_t i = 0; i < mOwner->ChildCount(); ++i)
        mOwner->GetChild(i).GetTransform().MarkDirty();
}

}  // namespace Host
