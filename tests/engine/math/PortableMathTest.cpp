// PortableMath: within an ulp of the exact value over the simulation's ranges, and C's special cases.
#include "engine/math/PortableMath.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using engine::PortableMath;

namespace {

/// How many floats lie between the result and the exact value (long double, glibc's accurate ones).
double ulpsFrom(float result, long double exact) {
    const float nearest = static_cast<float>(exact);
    // The size of one ulp at the exact value: the gap from its nearest float to the next one up,
    // about 1.19e-7 at 1.0. Taking magnitudes first makes it the same for negative values, and at
    // zero the gap is the smallest subnormal.
    const float ulp =
        std::nextafter(std::fabs(nearest), std::numeric_limits<float>::infinity()) - std::fabs(nearest);
    // The difference is taken in long double; in float the subtraction could round away the very
    // error being measured. A correctly rounded result comes out at about half an ulp or less.
    return static_cast<double>(std::fabs(static_cast<long double>(result) - exact) / ulp);
}

/// Arguments spread over [lo, hi], with every sign and magnitude in it.
template <class F> void sweep(float lo, float hi, int steps, F&& check) {
    // Runs up to and including steps, so both ends of the range are checked too.
    for (int i = 0; i <= steps; ++i)
        check(lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(steps));
}

// Up to one ulp lets a result be a float next to the exact value on either side, though not always
// the nearer one.
constexpr double kMaxUlps = 1.0;

} // namespace

TEST(PortableMath, SinCosTanWithinAnUlp) {
    double worst = 0;
    // 400000 steps over 4000 put the arguments 0.01 apart, through many periods in both
    // directions.
    sweep(-2000.0f, 2000.0f, 400000, [&](float x) {
        worst = std::max(worst, ulpsFrom(PortableMath::sin(x), std::sin(static_cast<long double>(x))));
        worst = std::max(worst, ulpsFrom(PortableMath::cos(x), std::cos(static_cast<long double>(x))));
        float s = 0, c = 0;
        PortableMath::sincos(x, s, c);
        // Exact equality, not a tolerance: code that takes both values at once must get the same
        // bits as code that calls sin and cos separately.
        EXPECT_EQ(s, PortableMath::sin(x));
        EXPECT_EQ(c, PortableMath::cos(x));
    });
    // Stays short of the poles at about 1.5708 on either side, where the tangent grows without
    // bound.
    sweep(-1.5f, 1.5f, 100000, [&](float x) {
        worst = std::max(worst, ulpsFrom(PortableMath::tan(x), std::tan(static_cast<long double>(x))));
    });
    // The wide sweep has almost no arguments this close to zero. The sine is tiny there and so is
    // its ulp, so a small absolute error that passes elsewhere would show.
    sweep(-1e-3f, 1e-3f, 10000, [&](float x) {
        worst = std::max(worst, ulpsFrom(PortableMath::sin(x), std::sin(static_cast<long double>(x))));
    });
    EXPECT_LE(worst, kMaxUlps);
}

TEST(PortableMath, InverseTrigWithinAnUlp) {
    double worst = 0;
    // The whole domain with both ends; arguments outside it give NaN and are checked with the
    // special cases.
    sweep(-1.0f, 1.0f, 200000, [&](float x) {
        worst = std::max(worst, ulpsFrom(PortableMath::asin(x), std::asin(static_cast<long double>(x))));
        worst = std::max(worst, ulpsFrom(PortableMath::acos(x), std::acos(static_cast<long double>(x))));
    });
    sweep(-100.0f, 100.0f, 200000, [&](float x) {
        worst = std::max(worst, ulpsFrom(PortableMath::atan(x), std::atan(static_cast<long double>(x))));
    });
    // Values of y with both signs, against an x that runs from -50 to 50 through zero, reach all
    // four quadrants and the vertical axis.
    for (float y : {-7.5f, -1.0f, -1e-3f, 0.3f, 2.0f, 1e4f})
        sweep(-50.0f, 50.0f, 20000, [&](float x) {
            const long double exact = std::atan2(static_cast<long double>(y), static_cast<long double>(x));
            worst = std::max(worst, ulpsFrom(PortableMath::atan2(y, x), exact));
        });
    EXPECT_LE(worst, kMaxUlps);
}

TEST(PortableMath, ExpAndPowWithinAnUlp) {
    double worst = 0;
    // Keeps to results that are normal floats: e^88 is about 1.65e38, below the largest float, and
    // e^-87 about 1.6e-38, just above the smallest normal one. Overflow and underflow are left to
    // the special cases.
    sweep(-87.0f, 88.0f, 200000, [&](float x) {
        worst = std::max(worst, ulpsFrom(PortableMath::exp(x), std::exp(static_cast<long double>(x))));
    });
    // Bases on both sides of 1, where the result falls or grows with y. The extremes, 0.001 to the
    // power of 8 or -8, give 1e-24 and 1e24, well inside the range of a float.
    for (float base : {0.001f, 0.5f, 0.9f, 0.99f, 1.5f, 2.0f, 10.0f, 123.25f})
        sweep(-8.0f, 8.0f, 20000, [&](float y) {
            const long double exact = std::pow(static_cast<long double>(base), static_cast<long double>(y));
            worst = std::max(worst, ulpsFrom(PortableMath::pow(base, y), exact));
        });
    EXPECT_LE(worst, kMaxUlps);
}

TEST(PortableMath, SpecialCasesAsTheCLibraryGivesThem) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float got, want;
    };
    // Some rows look odd but follow the C standard: pow(x, 0) and pow(1, y) are 1 even when the
    // other argument is NaN, and a negative base has a result for whole exponents, whose parity
    // decides the sign. The exp rows pass the range of a float: e^100 is about 2.7e43, and e^-200
    // is far below the smallest subnormal.
    const Case cases[] = {
        {"sin(0)", PortableMath::sin(0.0f), 0.0f},
        {"cos(0)", PortableMath::cos(0.0f), 1.0f},
        {"atan2(0, -1)", PortableMath::atan2(0.0f, -1.0f), std::atan2(0.0f, -1.0f)},
        {"atan2(-0, -1)", PortableMath::atan2(-0.0f, -1.0f), std::atan2(-0.0f, -1.0f)},
        {"atan2(1, 0)", PortableMath::atan2(1.0f, 0.0f), std::atan2(1.0f, 0.0f)},
        {"atan2(-inf, inf)", PortableMath::atan2(-inf, inf), std::atan2(-inf, inf)},
        {"atan2(inf, -inf)", PortableMath::atan2(inf, -inf), std::atan2(inf, -inf)},
        {"atan2(2, -inf)", PortableMath::atan2(2.0f, -inf), std::atan2(2.0f, -inf)},
        {"atan(inf)", PortableMath::atan(inf), std::atan(inf)},
        {"asin(1)", PortableMath::asin(1.0f), std::asin(1.0f)},
        {"acos(-1)", PortableMath::acos(-1.0f), std::acos(-1.0f)},
        {"acos(1)", PortableMath::acos(1.0f), 0.0f},
        {"exp(0)", PortableMath::exp(0.0f), 1.0f},
        {"exp(100)", PortableMath::exp(100.0f), inf},
        {"exp(-200)", PortableMath::exp(-200.0f), 0.0f},
        {"exp(-inf)", PortableMath::exp(-inf), 0.0f},
        {"pow(x, 0)", PortableMath::pow(nan, 0.0f), 1.0f},
        {"pow(1, y)", PortableMath::pow(1.0f, nan), 1.0f},
        {"pow(-2, 3)", PortableMath::pow(-2.0f, 3.0f), -8.0f},
        {"pow(-2, 2)", PortableMath::pow(-2.0f, 2.0f), 4.0f},
        {"pow(0, -1)", PortableMath::pow(0.0f, -1.0f), inf},
        {"pow(-0, -1)", PortableMath::pow(-0.0f, -1.0f), -inf},
        {"pow(0, 2)", PortableMath::pow(0.0f, 2.0f), 0.0f},
        {"pow(0.5, inf)", PortableMath::pow(0.5f, inf), 0.0f},
        {"pow(2, inf)", PortableMath::pow(2.0f, inf), inf},
        {"pow(-1, inf)", PortableMath::pow(-1.0f, inf), 1.0f},
        {"pow(inf, -1)", PortableMath::pow(inf, -1.0f), 0.0f},
        {"pow(-inf, 3)", PortableMath::pow(-inf, 3.0f), -inf},
        {"pow(2, 200)", PortableMath::pow(2.0f, 200.0f), inf},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what;
        // Zero and negative zero compare equal, so the line above cannot tell them apart and the
        // sign is checked by itself.
        EXPECT_EQ(std::signbit(c.got), std::signbit(c.want)) << c.what;
    }
    // NaN is not equal even to itself, so these cases cannot go into the table above and need
    // isnan().
    for (float nanResult :
         {PortableMath::sin(inf), PortableMath::cos(-inf), PortableMath::tan(inf), PortableMath::asin(1.5f),
          PortableMath::acos(-2.0f), PortableMath::pow(-2.0f, 0.5f), PortableMath::atan2(nan, 1.0f),
          PortableMath::exp(nan), PortableMath::sin(nan)})
        EXPECT_TRUE(std::isnan(nanResult));
    // The sine of negative zero keeps its sign, which the table's row for positive zero does not
    // show.
    EXPECT_EQ(std::signbit(PortableMath::sin(-0.0f)), true);
}

TEST(PortableMath, TheCLibraryNamesReachIt) {
    // The game's executables bind sinf and the others to PortableMath (Bullet's calls go there too).
    volatile float x = 0.7853982f; // volatile: a call at run time, not a folded constant
    // Equal to the last bit. Two implementations can also agree by chance on one argument, so the
    // next test compares addresses instead of results.
    EXPECT_EQ(sinf(x), PortableMath::sin(x));
    EXPECT_EQ(atan2f(x, 3.0f), PortableMath::atan2(x, 3.0f));
    EXPECT_EQ(powf(x, 1.0f / 60.0f), PortableMath::pow(x, 1.0f / 60.0f));
}

TEST(PortableMath, SharedLibrariesLookingUpTheNamesFindItToo) {
    // A shared library (Bullet on the desktop) binds sinf through the process's global scope: the
    // executable must export its definitions, or Bullet keeps the C library's and a session
    // recorded in the browser stops verifying on the server.
    for (const char* name : {"sinf", "cosf", "sincosf", "acosf", "atan2f", "powf"}) {
        SCOPED_TRACE(name);
        // RTLD_DEFAULT searches in the order the dynamic linker uses for global symbols, which
        // begins with the executable, so this finds what a shared library would be bound to.
        void* const global = dlsym(RTLD_DEFAULT, name);
        // RTLD_NOLOAD gives a handle to the library already in the process and loads nothing. A
        // lookup through that handle passes by the executable, so it finds the C library's own
        // definition to compare with.
        void* const libm = dlsym(dlopen("libm.so.6", RTLD_LAZY | RTLD_NOLOAD), name);
        ASSERT_NE(global, nullptr);
        EXPECT_NE(global, libm) << "the C library's own comes first";
    }
    // The address found by name must also be the one this code itself calls, or the executable and
    // its libraries would use different functions.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "sinf"), reinterpret_cast<void*>(&sinf));
}
