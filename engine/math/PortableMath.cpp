// PortableMath: series in double on reduced arguments; only IEEE-exact basic operations.
#include "engine/math/PortableMath.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace engine {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kPiOver2 = 1.5707963267948966;
constexpr double kPiOver4 = 0.7853981633974483;
constexpr double kPiOver6 = 0.5235987755982989;
constexpr double kTwoOverPi = 0.6366197723675814;
// pi/2 in three parts, the first two of 30 significant bits: k * part is exact for k below 2^23.
constexpr double kPiOver2Part1 = 1.5707963276654482;
constexpr double kPiOver2Part2 = -8.705515692000731e-10;
constexpr double kPiOver2Part3 = -3.50343439808993e-19;
constexpr double kLn2High = 0.6931471806019545; // 32 significant bits
constexpr double kLn2Low = -4.2009150726810846e-11;
constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kTanPiOver12 = 0.2679491924311227;
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

bool isNan(double x) {
    return x != x;
}

/// Round half to even without the C library (the current rounding mode is never changed).
double roundToInteger(double x) {
    constexpr double kShift = 6755399441055744.0; // 1.5 * 2^52: adding it rounds to an integer
    return std::fabs(x) < 4503599627370496.0 ? (x + kShift) - kShift : x;
}

/// x * 2^n, exact unless the result leaves double's range.
double scaleByPowerOfTwo(double x, int n) {
    while (n > 1000) {
        x *= 0x1p1000;
        n -= 1000;
    }
    while (n < -1000) {
        x *= 0x1p-1000;
        n += 1000;
    }
    std::uint64_t bits = static_cast<std::uint64_t>(n + 1023) << 52;
    double factor;
    std::memcpy(&factor, &bits, sizeof factor);
    return x * factor;
}

/// c[0] + c[1] x + c[2] x^2 + ...: Horner's rule from the highest term down.
template <std::size_t N> double polynomial(const std::array<double, N>& c, double x) {
    double p = 0;
    for (std::size_t k = N; k-- > 0;)
        p = p * x + c[k];
    return p;
}

/// u + u^3 (c[0] + c[1] u^2 + ...): the shape of every odd series here.
template <std::size_t N> double oddSeries(const std::array<double, N>& c, double u) {
    const double u2 = u * u;
    return u + u * u2 * polynomial(c, u2);
}

/// Taylor coefficients (-1)^k / (2k + offset)!, k = 1..N (divided once, at compile time; every
/// factorial up to 20! is exact in double).
template <std::size_t N> constexpr std::array<double, N> alternatingFactorialTerms(int offset) {
    std::array<double, N> c{};
    double factorial = 1.0; // offset! (0! or 1!)
    int n = offset;
    for (std::size_t k = 0; k < N; ++k) {
        factorial *= ++n;
        factorial *= ++n;
        c[k] = (k % 2 == 0 ? -1.0 : 1.0) / factorial;
    }
    return c;
}

/// sin: -1/3!, +1/5!, ... -1/19! (the next term is below 1e-20 for |r| <= pi/4).
constexpr auto kSinCoefficients = alternatingFactorialTerms<9>(1);
/// cos: -1/2!, +1/4!, ... +1/20!.
constexpr auto kCosCoefficients = alternatingFactorialTerms<10>(0);
static_assert(kSinCoefficients[0] == -1.0 / 6.0 && kSinCoefficients[8] == -1.0 / 121645100408832000.0);
static_assert(kCosCoefficients[0] == -0.5 && kCosCoefficients[9] == 1.0 / 2432902008176640000.0);

/// sin(r) for |r| <= pi/4.
double sinKernel(double r) {
    return oddSeries(kSinCoefficients, r);
}

/// cos(r) for |r| <= pi/4.
double cosKernel(double r) {
    const double r2 = r * r;
    return 1.0 + r2 * polynomial(kCosCoefficients, r2);
}

/// x = quadrant * pi/2 + r with |r| <= pi/4 (a little more for huge x); the quadrant mod 4.
int reduce(double x, double& r) {
    const double k = roundToInteger(x * kTwoOverPi);
    r = ((x - k * kPiOver2Part1) - k * kPiOver2Part2) - k * kPiOver2Part3;
    const double m = k - 4.0 * std::floor(k * 0.25);
    return static_cast<int>(m);
}

void sinCosOf(double x, double& s, double& c) {
    double r = 0;
    const int quadrant = reduce(x, r);
    const double sr = sinKernel(r), cr = cosKernel(r);
    switch (quadrant) {
    case 0:
        s = sr, c = cr;
        break;
    case 1:
        s = cr, c = -sr;
        break;
    case 2:
        s = -sr, c = -cr;
        break;
    default:
        s = -cr, c = sr;
        break;
    }
}

/// (-1)^k / (2k + 1), k = 1..17: the odd series' coefficients (divided once, at compile time).
constexpr auto kAtanCoefficients = [] {
    std::array<double, 17> c{};
    for (int k = 1; k <= 17; ++k)
        c[static_cast<std::size_t>(k - 1)] = (k % 2 ? -1.0 : 1.0) / (2 * k + 1);
    return c;
}();

/// atan(u) for |u| <= tan(pi/12): odd series to u^35.
double atanSeries(double u) {
    return oddSeries(kAtanCoefficients, u);
}

/// 1 / (2k + 1), k = 1..12: ln(m) = 2 atanh(s), s = (m - 1) / (m + 1), to s^25.
constexpr auto kLogCoefficients = [] {
    std::array<double, 12> c{};
    for (int k = 1; k <= 12; ++k)
        c[static_cast<std::size_t>(k - 1)] = 1.0 / (2 * k + 1);
    return c;
}();

/// atan(t) for t >= 0 (t may be infinite).
double atanPositive(double t) {
    bool inverted = false;
    if (t > 1.0) {
        t = 1.0 / t;
        inverted = true;
    }
    double a;
    if (t > kTanPiOver12)
        a = kPiOver6 + atanSeries((t * kSqrt3 - 1.0) / (t + kSqrt3));
    else
        a = atanSeries(t);
    return inverted ? kPiOver2 - a : a;
}

double atan2Of(double y, double x) {
    if (isNan(x) || isNan(y)) return x + y;
    const bool negativeY = std::signbit(y);
    const bool negativeX = std::signbit(x);
    double a;
    if (std::isinf(x) && std::isinf(y))
        a = negativeX ? 3.0 * kPiOver4 : kPiOver4;
    else if (y == 0 || std::isinf(x)) // on the x axis, or as good as
        a = negativeX ? kPi : 0.0;
    else if (x == 0 || std::isinf(y)) // on the y axis, or as good as
        a = kPiOver2;
    else {
        a = atanPositive(std::fabs(y) / std::fabs(x));
        if (negativeX) a = kPi - a;
    }
    return negativeY ? -a : a;
}

/// e^x for finite x within double's range.
double expOf(double x) {
    const double k = roundToInteger(x / kLn2High);
    const double r = (x - k * kLn2High) - k * kLn2Low; // |r| <= 0.35
    // 1 + r/1 (1 + r/2 (1 + ... (1 + r/14))): the Taylor series to r^14/14! (the next term is
    // below 1e-19)
    double p = 1.0;
    for (int n = 14; n >= 1; --n)
        p = 1.0 + p * r / n;
    return scaleByPowerOfTwo(p, static_cast<int>(k));
}

/// ln(x) for finite x > 0.
double logOf(double x) {
    int e = 0;
    double m = std::frexp(x, &e); // m in [0.5, 1), exact
    if (m < 0.7071067811865476) {
        m *= 2.0;
        --e;
    }
    const double s = (m - 1.0) / (m + 1.0); // |s| <= 0.1716
    const double logM = 2.0 * oddSeries(kLogCoefficients, s);
    return e * kLn2High + (e * kLn2Low + logM);
}

bool isOddInteger(float y) {
    return std::fabs(y) < 16777216.0f && std::floor(y) == y && static_cast<std::int32_t>(y) % 2 != 0;
}

} // namespace

float PortableMath::sin(float x) {
    if (std::isinf(x)) return kNan;
    // Below 1e-4, x^3/6 is under half an ulp of x: sin(x) rounds to x (and -0 stays -0).
    if (std::fabs(x) < 1e-4f) return x;
    double s = 0, c = 0;
    sinCosOf(x, s, c);
    return static_cast<float>(s);
}

float PortableMath::cos(float x) {
    if (std::isinf(x)) return kNan;
    double s = 0, c = 0;
    sinCosOf(x, s, c);
    return static_cast<float>(c);
}

void PortableMath::sincos(float x, float& s, float& c) {
    if (std::isinf(x) || std::fabs(x) < 1e-4f) {
        s = sin(x);
        c = cos(x);
        return;
    }
    double ds = 0, dc = 0;
    sinCosOf(x, ds, dc);
    s = static_cast<float>(ds);
    c = static_cast<float>(dc);
}

float PortableMath::tan(float x) {
    if (std::isinf(x)) return kNan;
    if (std::fabs(x) < 1e-4f) return x; // as sin
    double s = 0, c = 0;
    sinCosOf(x, s, c);
    return static_cast<float>(s / c);
}

float PortableMath::asin(float x) {
    if (!(std::fabs(x) <= 1.0f)) return kNan;
    const double d = x;
    return static_cast<float>(atan2Of(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float PortableMath::acos(float x) {
    if (!(std::fabs(x) <= 1.0f)) return kNan;
    const double d = x;
    return static_cast<float>(atan2Of(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float PortableMath::atan(float x) {
    if (isNan(x)) return x;
    const double a = atanPositive(std::fabs(static_cast<double>(x)));
    return static_cast<float>(std::signbit(x) ? -a : a);
}

float PortableMath::atan2(float y, float x) {
    return static_cast<float>(atan2Of(y, x));
}

float PortableMath::exp(float x) {
    if (isNan(x)) return x;
    if (x > 89.0f) return std::numeric_limits<float>::infinity();
    if (x < -104.0f) return 0.0f;
    return static_cast<float>(expOf(x));
}

float PortableMath::pow(float x, float y) {
    if (y == 0.0f || x == 1.0f) return 1.0f;
    if (isNan(x) || isNan(y)) return kNan;
    const bool oddPower = isOddInteger(y);
    if (x == 0.0f) {
        if (y > 0) return oddPower ? x : 0.0f;
        return oddPower && std::signbit(x) ? -std::numeric_limits<float>::infinity()
                                           : std::numeric_limits<float>::infinity();
    }
    if (std::isinf(y)) {
        const float a = std::fabs(x);
        if (a == 1.0f) return 1.0f;
        return (a > 1.0f) == (y > 0) ? std::numeric_limits<float>::infinity() : 0.0f;
    }
    double sign = 1.0;
    double base = x;
    if (x < 0.0f) {
        if (std::floor(y) != y) return kNan;
        sign = oddPower ? -1.0 : 1.0;
        base = -base;
    }
    if (std::isinf(base)) return static_cast<float>(sign * (y > 0 ? base : 0.0));
    const double exponent = static_cast<double>(y) * logOf(base);
    if (exponent > 89.0) return static_cast<float>(sign * std::numeric_limits<double>::infinity());
    if (exponent < -104.0) return static_cast<float>(sign * 0.0);
    return static_cast<float>(sign * expOf(exponent));
}

} // namespace engine
