/*
 * Prints floating-point numbers with std::to_chars and reads numbers with std::from_chars, neither
 * of which looks at the locale. formatNumber cuts its format into leading text, flags, precision,
 * conversion and trailing text, and printNumber does the printing; the frequency and decibel
 * functions mostly pick a format. Reading works on a view that shrinks as parts are consumed, and
 * formatNumber takes its own format apart in the same way.
 */
#include "core/text/NumberText.h"

#include "core/math/Rounding.h"
#include "core/text/Strings.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool consume(std::string_view& text, char wanted) {
    if (!text.starts_with(wanted))
        return false;
    text.remove_prefix(1);
    return true;
}

template <typename Number>
std::optional<Number> consumeNumber(std::string_view& text) {
    std::string_view digits = trimStart(text);
    // std::from_chars accepts a minus but no plus, so the plus is taken off here. Without the
    // second test, "+-5" would read as -5.
    if (consume(digits, '+') && digits.starts_with('-'))
        return std::nullopt;
    Number value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc())
        return std::nullopt;
    // Both pointers lie in the same characters, so the difference also covers the skipped white
    // space and plus: "  +5 x" loses 4 characters and leaves " x".
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

/// The decimals that leave `digits` + 1 significant ones, also where rounding carries into a new digit.
int decimalsForDigits(double value, int digits) {
    // The smallest value that rounds up to 10 at this many decimals. For 3 digits it is 9.9995, so
    // 9.9996 gets 2 decimals and prints "10.00" instead of "10.000".
    const float carryLimit = 10.0f - 0.5f / std::pow(10.0f, static_cast<float>(digits));
    double magnitude = std::abs(value);
    while (digits > 0 && magnitude >= carryLimit) {
        magnitude *= 0.1;
        --digits;
    }
    return digits;
}

std::string printNumber(double value, char conversion, int precision, bool showPlus) {
    constexpr int longestWholePart = std::numeric_limits<double>::max_exponent10 + 3; // with sign and point
    const auto style = conversion == 'g'   ? std::chars_format::general
                       : conversion == 'e' ? std::chars_format::scientific
                                           : std::chars_format::fixed;
    // The largest double has 309 digits before the point, and the precision is added for those
    // behind it, so a finite value fits in any of the styles.
    std::string digits(static_cast<std::size_t>(longestWholePart + precision), '\0');
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), std::abs(value), style, precision).ptr;
    digits.resize(static_cast<std::size_t>(end - digits.data()));

    // Judged by the printed digits, not by the value: -0.001 with two decimals prints "0.00" and
    // must get neither a minus nor a plus.
    if (digits.find_first_of("123456789") == std::string::npos)
        return digits;
    return (value < 0 ? "-" : showPlus ? "+" : "") + digits;
}

} // namespace

std::string formatNumber(double value, std::string_view format) {
    if (!std::isfinite(value))
        return value > 0 ? "INF" : "-INF";

    const bool significant = consume(format, '*');
    std::string before;
    if (!significant) {
        const auto percent = format.find('%');
        if (percent == std::string_view::npos)
            return std::string(format);
        before = format.substr(0, percent);
        format.remove_prefix(percent + 1);
    }

    constexpr int defaultPrecision = 6;
    const bool showPlus = consume(format, '+');
    int precision = defaultPrecision;
    // Reading the number also removes it, which leaves the conversion letter in front. A point
    // without a number means 0 decimals, as in printf.
    if (significant || consume(format, '.'))
        precision = std::max(consumeInt(format).value_or(0), 0);
    if (significant)
        precision = decimalsForDigits(value, precision);

    const char conversion = format.empty() ? 'f' : format.front();
    // substr throws when it starts past the end, so a used-up format starts at 0. For "%+.1f%%"
    // and 2.5 the rest is "%%", and the result is "+2.5%".
    const std::string after(format.substr(std::min<std::size_t>(format.size(), 1)));
    return before + printNumber(value, conversion, precision, showPlus) + replaceAll(after, "%%", "%");
}

std::string formatFrequency(float hz) {
    // The limits lie where rounding would add a digit: 99.9996 prints as "100.00", not as
    // "100.000".
    return formatNumber(hz, hz > 9999.95f ? "%.0f" : hz > 999.995f ? "%.1f" : hz > 99.9995f ? "%.2f" : "%.3f");
}

// A value that is no number is not silence: only a level at or below the silent one reads "-INF".
std::string formatDecibelsSigned(float db) {
    // Negated because a comparison with NaN is false; this way NaN ends up here too.
    if (!(std::abs(db) > FLT_EPSILON))
        return "0.00";
    return db > silentTextDb ? formatNumber(db, "%+.2f") : "-INF";
}

std::string formatDecibelsWhole(float db) {
    return db <= silentTextDb ? "-INF" : formatNumber(roundToInt(db), "%+.0f");
}

std::string formatInt(int value) {
    return std::to_string(value);
}

std::optional<double> consumeDouble(std::string_view& text) {
    return consumeNumber<double>(text);
}

std::optional<int> consumeInt(std::string_view& text) {
    return consumeNumber<int>(text);
}

std::optional<float> parseNoteName(std::string_view text) {
    constexpr int semitonesFromC[] = {9, 11, 0, 2, 4, 5, 7}; // A to G
    constexpr int middleOctave = 4;
    constexpr double concertHz = 440;
    constexpr int concertNote = 69;
    constexpr int semitonesPerOctave = 12;
    constexpr double semitonesPerCent = 0.01;

    text = trimStart(text);
    const char letter = text.empty() ? '\0' : toAsciiLower(text.front());
    if (letter < 'a' || letter > 'g')
        return std::nullopt;
    text.remove_prefix(1);

    double semitone = semitonesFromC[letter - 'a'];
    // The letter of the note is already gone, so a b here is a flat: "Bb" gives 11 - 1 = 10.
    if (consume(text, '#'))
        ++semitone;
    else if (consume(text, 'b') || consume(text, 'B'))
        --semitone;

    const auto octave = consumeInt(text);
    // Cents count only after an octave: "C3 +50" adds 0.5. The test drops "inf" and "nan", which
    // consumeDouble accepts.
    if (const auto cents = octave ? consumeDouble(text) : std::nullopt;
        cents && std::isfinite(static_cast<float>(*cents)))
        semitone += *cents * semitonesPerCent;

    // Octave -1 starts at note 0, so "A4" gives (4 + 1) * 12 + 9 = 69 and the result is exactly
    // the logarithm of 440. Adding 1.0 instead of 1 moves the sum to double, where an octave near
    // the limit of int can't overflow.
    const double note = (octave.value_or(middleOctave) + 1.0) * semitonesPerOctave + semitone;
    return static_cast<float>(std::log2(concertHz) + (note - concertNote) / semitonesPerOctave);
}
