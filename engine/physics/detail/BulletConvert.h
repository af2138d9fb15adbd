// Conversions between the engine's math types and Bullet's (internal to engine/physics).
#pragma once

#include "engine/math/Types.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine {

// Converts vectors, quaternions and poses by value between the two math libraries, casting
// Bullet's btScalar components to float on the way back.
inline btVector3 toBullet(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion toBullet(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform toBullet(const Vec3& position, const Quat& rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}

inline Vec3 fromBullet(const btVector3& v) {
    return Vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
// Quat takes w first here, while btQuaternion takes it last; mixing up the orders still compiles
// but gives another rotation.
inline Quat fromBullet(const btQuaternion& q) {
    return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                static_cast<float>(q.z()));
}

} // namespace engine
