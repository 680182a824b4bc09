#pragma once

#include <optional>
#include <string>
#include <string_view>

// Numbers as text and back, the same under any locale that the host sets.

/// Levels at or below this many decibels read "-INF".
inline constexpr float silentTextDb = -179.9f;

/// Prints one number by a printf format ("%.2f", "%+.2f", "%.15g"), or to a number of significant digits: "*3f" has
/// three decimals below 10 and one fewer for each further digit, and "*+3f" always shows the sign.
///
/// A printed zero has no sign. Plus infinity gives "INF"; minus infinity and NaN give "-INF".
std::string formatNumber(double value, std::string_view format);

/// Five significant digits from 10 Hz up, without a unit.
std::string formatFrequency(float hz);
/// "+1.50", "0.00" or "-INF". NaN gives "0.00".
std::string formatDecibelsSigned(float db);
/// "+2", "0" or "-INF". NaN gives "0".
std::string formatDecibelsWhole(float db);
std::string formatInt(int value);

/// Reads a decimal number from the start of `text`, after white space and an optional sign, and removes it from
/// `text`. Leaves `text` alone when there is none, or it is out of range. "inf" and "nan" read as what they say.
std::optional<double> consumeDouble(std::string_view& text);
std::optional<int> consumeInt(std::string_view& text);

/// The integer at the start of `text`; whatever follows it is ignored.
inline std::optional<int> parseInt(std::string_view text) {
    return consumeInt(text);
}

/// Reads a note such as "A4", "f#2", "Bb" or "C3 +50" (cents) as the base-2 logarithm of its frequency in Hz.
std::optional<float> parseNoteName(std::string_view text);
