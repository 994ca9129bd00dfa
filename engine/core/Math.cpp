#include "engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::Quat {

Quaternion Euler(const Vector3& d) {
  Quaternion qx = glm::angleAxis(d.x * Mathf::Deg2Rad, Vector3(1, 0, 0));
  Quaternion qy = glm::angleAxis(d.y * Mathf::Deg2Rad, Vector3(0, 1, 0));
  Quaternion qz = glm::angleAxis(d.z * Mathf::Deg2Rad, Vector3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

Vector3 ToEuler(const Quaternion& qIn) {
  Quaternion q = glm::normalize(qIn);
  // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its entries.
  glm::mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row].
  float sinX = -m[2][1];
  sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  if (std::fabs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold roll into yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    if (deg >= 359.9999f) deg = 0.0f;
    return deg;
  };
  return {wrap(x * Mathf::Rad2Deg), wrap(y * Mathf::Rad2Deg), wrap(z * Mathf::Rad2Deg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  Vector3 a = Vec3::Normalized(axis);
  if (a == Vector3(0)) return identity;
  return glm::angleAxis(degrees * Mathf::Deg2Rad, a);
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
  Vector3 f = Vec3::Normalized(forwardIn);
  if (f == Vector3(0)) return identity;
  Vector3 u = Vec3::Normalized(upIn);
  if (u == Vector3(0) || std::fabs(glm::dot(f, u)) > 0.9999f) {
    u = std::fabs(f.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
  }
  Vector3 r = glm::normalize(glm::cross(u, f));
  u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

float Angle(const Quaternion& a, const Quaternion& b) {
  // atan2 of the relative rotation stays precise for tiny angles, where acos of a dot product does not.
  Quaternion r = glm::inverse(glm::normalize(a)) * glm::normalize(b);
  float s = glm::length(Vector3(r.x, r.y, r.z));
  return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::Rad2Deg;
}

}  // namespace engine::Quat
