/*
 * Pins down the core library's text and number helpers with small tables of inputs and exact
 * results, from shortening names to solving quadratics. The helpers are called directly, and no
 * test shares state with another. The edge rows carry the weight: NaN, infinities, values that
 * round to zero, and text that must be refused.
 */
#include "core/math/Quadratic.h"
#include "core/math/Rounding.h"
#include "core/text/NumberText.h"
#include "core/text/Strings.h"
#include "core/version/VersionNumber.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Strings, AbbreviatesNoFurtherThanNeeded) {
    struct Case {
        const char* name;
        int limit;
        const char* expected;
    };
    // Only the first row names Case: the list's element type is deduced from it and the other rows
    // convert to it. A limit of 0 leaves the name whole. "HiPass Frequency" as HPFreq would have
    // six characters, so at a limit of 5 a vowel goes as well.
    for (const auto [name, limit, expected] : {Case{"Side Chain Frequency", 0, "Side Chain Frequency"},
                                               {"Side Chain Frequency", 8, "SCFreq"},
                                               {"High Cut Frequency", 6, "HCFreq"},
                                               {"HiPass Frequency", 5, "HPFrq"},
                                               {"Threshold", 5, "Thrsh"},
                                               {"Release", 4, "Rel"},
                                               {"Band 1 Gain", 5, "1Gain"},
                                               {"Output Level (dB)", 8, "OL(dB)"},
                                               {"Mid/Side Mode", 6, "MMode"},
                                               {"x2range", 4, "2rng"},
                                               {"Knee", 2, "Kn"}})
        EXPECT_EQ(abbreviateName(name, limit), expected);
}

TEST(Strings, CompareSplitAndReplace) {
    EXPECT_EQ(compareNoCase("abc", "ABD"), -1);
    EXPECT_EQ(compareNoCase("ab", "AB"), 0);
    EXPECT_EQ(compareNoCase("abc", "ab"), 1);
    EXPECT_EQ(splitAtCommas("a,, b,"), (std::vector<std::string>{"a", "", " b", ""}));
    // Replaced text is not searched again; otherwise each new "a" would match and the replacement
    // would never end.
    EXPECT_EQ(replaceAll("a-a", "a", "aa"), "aa-aa");
    EXPECT_EQ(trim(" \t"), "");
}

TEST(NumberText, Formats) {
    struct Case {
        double value;
        const char* format;
        const char* expected;
    };
    // "*3f" keeps four digits in all, counted after rounding: 9.9994 gives 9.999, but 9.9996
    // becomes 10.00 rather than 10.000. A value that rounds to zero loses its sign, minus or plus.
    for (const auto [value, format, expected] : {Case{9.9994, "*3f", "9.999"},
                                                 {9.9996, "*3f", "10.00"},
                                                 {123.456, "*+3f", "+123.5"},
                                                 {-1234.4, "*3f", "-1234"},
                                                 {-0.0004, "*3f", "0.000"},
                                                 {1e-9, "%+.2f", "0.00"},
                                                 {12.5, "at %.1f%%", "at 12.5%"},
                                                 {0.1, "%.15g", "0.1"},
                                                 {1e300, "%.15g", "1e+300"},
                                                 {INFINITY, "%.2f", "INF"},
                                                 {NAN, "%.2f", "-INF"}})
        EXPECT_EQ(formatNumber(value, format), expected);

    // One minus sign, 309 digits, a point and two decimals make 313 characters.
    EXPECT_EQ(formatNumber(-1e308, "%.2f").size(), 313u);
    EXPECT_EQ(formatFrequency(99.99f) + formatFrequency(100) + formatFrequency(20000), "99.990"
                                                                                       "100.00"
                                                                                       "20000");
    EXPECT_EQ(formatDecibelsSigned(-179.9f), "-INF");
    EXPECT_EQ(formatDecibelsWhole(0.6f) + formatDecibelsWhole(0.4f) + formatDecibelsWhole(-3.5f), "+1"
                                                                                                  "0"
                                                                                                  "-4");
    // A level that is no number is not silence.
    EXPECT_EQ(formatDecibelsSigned(NAN), "0.00");
    EXPECT_EQ(formatDecibelsWhole(NAN), "0");
}

TEST(NumberText, ReadsNotes) {
    struct Case {
        const char* text;
        double hz;
    };
    // The parser returns the base-2 logarithm of the frequency. The number after the note is in
    // cents: 440 * 2^(50/1200) is 452.893. A missing octave reads as 4, and an offset of nan or
    // inf is ignored. A refused text would become 2^0 = 1 Hz and miss the wanted value.
    for (const auto [text, hz] : {Case{"A4", 440},
                                  {" f#2", 92.499},
                                  {"Bb", 466.164},
                                  {"C-1", 8.176},
                                  {"A4 +50", 452.893},
                                  {"A4 nan", 440},
                                  {"A4inf", 440}})
        EXPECT_NEAR(std::exp2(parseNoteName(text).value_or(0)), hz, 0.001) << text;
    EXPECT_FALSE(parseNoteName("H4"));
    EXPECT_FALSE(parseNoteName(" "));
}

TEST(VersionNumber, SurvivesItsText) {
    for (const char* text : {"1.00", "1.12 beta 3", "2.00 (press preview)"}) {
        VersionNumber version;
        EXPECT_TRUE(parseVersion(text, version));
        EXPECT_EQ(formatVersion(version), text);
    }
    // The odd starting value shows that a failed parse leaves its target untouched.
    VersionNumber version{7, 7, 7};
    for (const char* text : {"0.99", "x.12", "1.x2", ""})
        EXPECT_FALSE(parseVersion(text, version)) << text;
    EXPECT_EQ(version, (VersionNumber{7, 7, 7}));
    EXPECT_TRUE(parseVersion("1.1", version));
    EXPECT_EQ(formatVersion(version), "1.00");
}

TEST(Maths, RoundingSaturates) {
    EXPECT_EQ(roundToInt(2.5f), 3);
    EXPECT_EQ(roundToInt(-2.5f), -3);
    // Converting a float outside the range of int, or NaN, is undefined in C++, so these inputs
    // need cases of their own.
    EXPECT_EQ(roundToInt(1e20f), INT32_MAX);
    EXPECT_EQ(roundToInt(-INFINITY), INT32_MIN);
    EXPECT_EQ(roundToInt(NAN), 0);
}

TEST(Maths, QuadraticRootsSolveTheEquation) {
    const std::complex<double> b(1, -3);
    for (const auto x : solveQuadraticComplex(2, b, 5))
        EXPECT_LT(std::abs(2.0 * x * x + b * x + 5.0), 1e-12);
    // x^2 - x + 1 has the roots 0.5 + 0.866i and 0.5 - 0.866i, and the one above the real axis
    // must come first.
    EXPECT_GT(solveQuadraticComplex(1, {-1, 0}, 1)[0].imag(), 0);
}

} // namespace
