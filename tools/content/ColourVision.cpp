#include "tools/content/ColourVision.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
    return m;
}

Matrix Inverse(const Matrix& m) {
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            r[i][j] = (m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1]) / det;
        }
    return r;
}

std::array<double, 3> Apply(const Matrix& m, const std::array<double, 3>& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// Cone responses (Smith & Pokorny fundamentals) of linear RGB, as Viénot et al. give them.
constexpr Matrix LMS_FROM_RGB = {
    {{17.8824, 43.5161, 4.11935}, {3.45565, 27.1554, 3.86714}, {0.0299566, 0.184309, 1.46709}}};

// The dichromat's colour in linear RGB for a missing L (0) or M (1) cone: its response becomes
// a·(other of L, M) + b·S, with a and b chosen so that white and the blue primary look the same
// to the dichromat as to everyone.
Matrix VienotReduction(int missing) {
    const int other = 1 - missing;
    const auto white = Apply(LMS_FROM_RGB, {1, 1, 1}), blue = Apply(LMS_FROM_RGB, {0, 0, 1});
    // a·white[other] + b·white[S] = white[missing]; the same for blue
    const double det = white[other] * blue[2] - white[2] * blue[other];
    const double a = (white[missing] * blue[2] - white[2] * blue[missing]) / det;
    const double b = (white[other] * blue[missing] - white[missing] * blue[other]) / det;
    Matrix reduce = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    reduce[missing] = {0, 0, 0};
    reduce[missing][other] = a;
    reduce[missing][2] = b;
    return Multiply(Inverse(LMS_FROM_RGB), Multiply(reduce, LMS_FROM_RGB));
}

const Matrix& Protan() {
    static const Matrix m = VienotReduction(0);
    return m;
}
const Matrix& Deutan() {
    static const Matrix m = VienotReduction(1);
    return m;
}

// Brettel et al.'s tritan half-planes expressed in linear RGB, and the plane (through the neutral
// axis) that separates the colours each one applies to.
constexpr Matrix TRITAN_485 = {
    {{1.01277, 0.13548, -0.14826}, {-0.01243, 0.86812, 0.14431}, {0.07589, 0.80500, 0.11911}}};
constexpr Matrix TRITAN_660 = {
    {{0.93678, 0.18979, -0.12657}, {0.06154, 0.81526, 0.12320}, {-0.37562, 1.12767, 0.24796}}};
constexpr std::array<double, 3> TRITAN_SEPARATION = {0.03901, -0.02788, -0.01113};

}  // namespace

const char* VisionName(Vision v) {
    switch (v) {
        case Vision::Normal:
            return "normal vision";
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
    }
    return "?";
}

LinearRGB Simulate(Vision v, LinearRGB c) {
    const std::array<double, 3> in = {c.r, c.g, c.b};
    std::array<double, 3> out = in;
    switch (v) {
        case Vision::Normal:
            return c;
        case Vision::Protanopia:
            out = Apply(Protan(), in);
            break;
        case Vision::Deuteranopia:
            out = Apply(Deutan(), in);
            break;
        case Vision::Tritanopia: {
            const double side =
                TRITAN_SEPARATION[0] * in[0] + TRITAN_SEPARATION[1] * in[1] + TRITAN_SEPARATION[2] * in[2];
            out = Apply(side >= 0 ? TRITAN_485 : TRITAN_660, in);
            break;
        }
    }
    return {std::clamp(out[0], 0.0, 1.0), std::clamp(out[1], 0.0, 1.0), std::clamp(out[2], 0.0, 1.0)};
}

Lab ToLab(RGB c, Vision v) {
    LinearRGB s = Simulate(v, {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)});
    return LinearToLab(s.r, s.g, s.b);
}

Lab PixelToLab(std::uint32_t argb, Vision v) {
    if (v == Vision::Normal) return PixelToLab(argb);
    LinearRGB s = Simulate(v, {ByteToLinear(argb >> 16), ByteToLinear(argb >> 8), ByteToLinear(argb)});
    return LinearToLab(s.r, s.g, s.b);
}

}  // namespace content
