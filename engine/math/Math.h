/*
 * Supplies the arithmetic that geometry, colour and animation code can share. Binary operators
 * work on copies and return a new value, while the compound ones change the left operand in place.
 * Operands are not checked, so dividing by zero gives infinities or NaN. The vector and colour
 * interpolations call the scalar one for each component, so a change to its formula reaches them
 * all.
 */
#pragma once
// Small value types shared by the engine modules: 2D and 3D vectors, RGBA colours with floats in
// [0, 1] and axis-aligned rectangles. Plain structs with component-wise arithmetic and linear
// interpolation.

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2& operator+=(Vec2 o) { return x += o.x, y += o.y, *this; }
    constexpr Vec2& operator-=(Vec2 o) { return x -= o.x, y -= o.y, *this; }
    // The factor is taken by value, so `v *= v.x` scales both components by the old x.
    constexpr Vec2& operator*=(float s) { return x *= s, y *= s, *this; }
    constexpr Vec2& operator/=(float s) { return x /= s, y /= s, *this; }
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
    // Component-wise product (scaling by a vector).
    friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    // Compares exactly, with no tolerance: results that differ by rounding are unequal, and a
    // vector holding NaN is not equal to itself.
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;

    // (3, 4) gives 5. The squares are formed first, so very large components can overflow to
    // infinity.
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vec2 does not silently become a Vec3 with z = 0; adding one to the other does
    // not compile.
    constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec2 XY() const { return {x, y}; }

    constexpr Vec3& operator+=(Vec3 o) { return x += o.x, y += o.y, z += o.z, *this; }
    constexpr Vec3& operator-=(Vec3 o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
    constexpr Vec3& operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
    constexpr Vec3& operator/=(float s) { return x /= s, y /= s, z /= s, *this; }
    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    // Neither a dot nor a cross product: (1, 2, 3) * (4, 5, 6) gives (4, 10, 18).
    friend constexpr Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend constexpr bool operator==(Vec3 a, Vec3 b) = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// RGBA, each channel a float, normally in [0, 1]. Arithmetic is per channel and does not clamp.
struct Color {
    // The default is opaque white, which leaves a colour unchanged when multiplied with it.
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    friend constexpr Color operator+(Color p, Color q) {
        return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a};
    }
    friend constexpr Color operator-(Color p, Color q) {
        return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a};
    }
    // Alpha is scaled as well: opaque red times 0.5 is a darker red with alpha 0.5.
    friend constexpr Color operator*(Color p, float s) { return {p.r * s, p.g * s, p.b * s, p.a * s}; }
    friend constexpr Color operator*(float s, Color p) { return p * s; }
    // Per-channel product (tinting).
    friend constexpr Color operator*(Color p, Color q) {
        return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
    }
    friend constexpr bool operator==(Color p, Color q) = default;
};

// An axis-aligned rectangle (x, y: its minimum corner).
struct Rect {
    // Sizes are expected not to be negative. With x = 10 and w = -4, Contains would need a point
    // at or above 10 and at or below 6.
    float x = 0, y = 0, w = 0, h = 0;
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + w, y + h}; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // All four edges count as inside, so a point on the border between two touching rectangles is
    // in both.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// Linear interpolation; t is not clamped, so eases that overshoot (back, elastic) carry through.
constexpr float Lerp(float a, float b, float t) {
    // From 10 to 20 with t = 1.2 this gives 22. At t = 1 rounding can miss b: in float, from 1e8
    // to 1 the difference rounds to -1e8 and the result is 0.
    return a + (b - a) * t;
}
// Pass three values of one type: two floats with a double t match both scalar overloads equally
// well and do not compile.
constexpr double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
// Alpha is blended independently of the colour, so halfway from White to Clear is grey at alpha
// 0.5. Fading to White().WithAlpha(0) keeps the white.
constexpr Color Lerp(Color p, Color q, float t) {
    return {Lerp(p.r, q.r, t), Lerp(p.g, q.g, t), Lerp(p.b, q.b, t), Lerp(p.a, q.a, t)};
}

}  // namespace engine
