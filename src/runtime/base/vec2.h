// Float vectors and matrices of screen, text, sprite and sound positions.
#pragma once

struct Vec2 {
  float x, y;  // left unset by the default constructor, as the engine expects

  Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}
  explicit constexpr Vec2(const float (&v)[2]) : x(v[0]), y(v[1]) {}

  constexpr Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
  static constexpr void Add(const Vec2& a, const Vec2& b, Vec2& out) { out = Vec2(a.x + b.x, a.y + b.y); }
  void MulMtx22(const struct Mtx22& m, Vec2& out) const;
};

// Row-major, row vectors from the left.
struct Mtx22 {
  float m00, m01, m10, m11;

  void Concat(const Mtx22& b, Mtx22& out) const {
    const Mtx22 a = *this;
    out.m00 = a.m00 * b.m00 + a.m01 * b.m10;
    out.m01 = a.m00 * b.m01 + a.m01 * b.m11;
    out.m10 = a.m10 * b.m00 + a.m11 * b.m10;
    out.m11 = a.m10 * b.m01 + a.m11 * b.m11;
  }
  static Mtx22 Multiply(const Mtx22& a, const Mtx22& b) {
    Mtx22 out;
    a.Concat(b, out);
    return out;
  }
};

inline void Vec2::MulMtx22(const Mtx22& m, Vec2& out) const {
  const Vec2 v = *this;
  out.x = v.x * m.m00 + v.y * m.m10;
  out.y = v.x * m.m01 + v.y * m.m11;
}

struct Vec3 {
  float x, y, z;

  Vec3() = default;
  constexpr Vec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
  constexpr Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
};

// The renderer's world matrix: the 3x3 part row by row (m[0..8]), then the translation (m[9..11]).
struct Mtx43 {
  float m[12];

  void SetIdentity() {
    for (float& v : m) v = 0.0f;
    m[0] = m[4] = m[8] = 1.0f;
  }
  static Mtx43 FromMtx22(const Mtx22& a) {
    Mtx43 r;
    r.SetIdentity();
    r.m[0] = a.m00;
    r.m[1] = a.m01;
    r.m[3] = a.m10;
    r.m[4] = a.m11;
    return r;
  }
  static Mtx43 From33(const float (&a)[9]) {
    Mtx43 r;
    for (int i = 0; i < 9; ++i) r.m[i] = a[i];
    r.m[9] = r.m[10] = r.m[11] = 0.0f;
    return r;
  }
  // The 4x4 row-major matrix the device takes.
  void To44(float (&out)[16]) const {
    const float rows[16] = {m[0], m[1], m[2], 0.0f, m[3], m[4],  m[5],  0.0f,
                            m[6], m[7], m[8], 0.0f, m[9], m[10], m[11], 1.0f};
    for (int i = 0; i < 16; ++i) out[i] = rows[i];
  }
};
