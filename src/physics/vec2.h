#pragma once

#include <cmath>
#include <cstdint>

namespace tandem {

// The game's own value of pi; every degree/radian conversion uses it.
inline constexpr double kPi = 3.1415926535;

struct Vec2 {
  double x = 0.0;
  double y = 0.0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
inline Vec2 operator/(Vec2 a, double s) { return {a.x / s, a.y / s}; }
inline Vec2& operator+=(Vec2& a, Vec2 b) { a.x += b.x; a.y += b.y; return a; }
inline Vec2& operator-=(Vec2& a, Vec2 b) { a.x -= b.x; a.y -= b.y; return a; }
inline bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

// Rounds a 64-bit value to the nearest 32-bit float and widens it back. The empty asm keeps
// GCC 12's SLP vectorizer from dropping the round trip when it pairs x and y computations.
inline double F32(double v) {
  float f = static_cast<float>(v);
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm("" : "+x"(f));
#endif
  return static_cast<double>(f);
}

// Nearest integer, halves to even (the processor's default rounding mode).
inline double RoundEven(double v) { return std::nearbyint(v); }
inline int32_t RoundToInt(double v) {
  double r = std::nearbyint(v);
  if (!(r == r)) return 0;
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(r);
}

inline double Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Divides v by its length; a zero vector is left unchanged.
inline Vec2 Normalize(Vec2 v) {
  double len = Length(v);
  if (len == 0.0) return v;
  return {v.x / len, v.y / len};
}

// Negative when the intervals overlap, 0 when they touch.
inline double IntervalDistance(double minA, double maxA, double minB, double maxB) {
  if (minA < minB) return minB - maxA;
  return minA - maxB;
}

// True when the rectangles overlap on both axes (touching does not count).
inline bool RectsOverlap(double minxA, double minyA, double maxxA, double maxyA, double minxB,
                         double minyB, double maxxB, double maxyB) {
  return IntervalDistance(minxA, maxxA, minxB, maxxB) < 0.0 &&
         IntervalDistance(minyA, maxyA, minyB, maxyB) < 0.0;
}

// Signed distance of (px, py) from the line (x1, y1)-(x2, y2) as a 32-bit float, positive on the
// right-hand side of the direction on screen. With a reference point other than (0, 0) whose own
// distance is negative, the result is negated so that it is positive on the reference's side.
float SideOfLine(float x1, float y1, float x2, float y2, float px, float py, int32_t rx = 0,
                 int32_t ry = 0);

}  // namespace tandem
