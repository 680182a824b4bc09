/*
 * Compares, trims, splits, replaces and shortens text byte by byte. The trimming functions return
 * views into the caller's characters, which must outlive them, while the others that return text
 * build new strings. abbreviateName combines several helpers into steps that cost more and more of
 * the name, and skips those still ahead once it fits.
 */
#include "core/text/Strings.h"

#include <algorithm>
#include <span>

namespace {

constexpr std::string_view whiteSpace = " \t\n\v\f\r";

struct Abbreviation {
    std::string_view word;
    std::string_view shortForm;
};

// The blank belongs to the word, so "High Pass" closes up to "HiPass", which the next table turns
// into "HP". The order of the rounds matters for that.
constexpr Abbreviation bandWords[] = {{"High ", "Hi"}, {"Low ", "Lo"}};
constexpr Abbreviation filterWords[] = {{"HiPass", "HP"},  {"HiShelf", "HS"}, {"HiCut", "HC"},   {"LoPass", "LP"},
                                        {"LoShelf", "LS"}, {"LoCut", "LC"},   {"BandPass", "BP"}};
constexpr Abbreviation longWords[] = {
    {"Frequency", "Freq"}, {"Threshold", "Thresh"}, {"Release", "Rel"}, {"Attack", "Att"}, {"Crossover", "Cross"}};

/// Each round is tried only while the name is still too long.
constexpr std::span<const Abbreviation> abbreviationRounds[] = {bandWords, filterWords, longWords};

/// Of each word that a blank ends: its first character and the digits and capitals right behind it.
std::string initialsOf(std::string_view words) {
    std::string initials;
    for (auto blank = words.find(' '); blank != std::string_view::npos; blank = words.find(' ')) {
        for (std::size_t i = 0; i < blank && (i == 0 || isAsciiDigit(words[i]) || isAsciiUpper(words[i])); ++i)
            initials += words[i];
        words.remove_prefix(blank + 1);
    }
    return initials;
}

} // namespace

int compareNoCase(std::string_view a, std::string_view b) {
    const auto order =
        std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // Bytes outside ASCII are negative as signed char and so sort before the ASCII ones,
            // whether plain char is signed or not.
            return static_cast<signed char>(toAsciiLower(x)) <=> static_cast<signed char>(toAsciiLower(y));
        });
    return static_cast<int>(std::is_gt(order)) - static_cast<int>(std::is_lt(order));
}

std::string_view trimStart(std::string_view text) {
    // Text of nothing but white space gives npos; the minimum turns that into the end, where
    // substr returns an empty view instead of throwing.
    return text.substr(std::min(text.find_first_not_of(whiteSpace), text.size()));
}

std::string_view trim(std::string_view text) {
    text = trimStart(text);
    // When nothing is left, npos + 1 wraps to 0 and the view is empty.
    return text.substr(0, text.find_last_not_of(whiteSpace) + 1);
}

std::vector<std::string> splitAtCommas(std::string_view text) {
    std::vector<std::string> pieces;
    for (auto comma = text.find(','); comma != std::string_view::npos; comma = text.find(',')) {
        pieces.emplace_back(text.substr(0, comma));
        text.remove_prefix(comma + 1);
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string replaceAll(std::string text, std::string_view search, std::string_view replacement) {
    // An empty search text is found at every position, so the loop below would not end.
    if (search.empty())
        return text;
    // Going on behind the replacement turns "%%%%" into "%%" when "%%" becomes "%", and ends even
    // if the replacement contains the search text.
    for (auto at = text.find(search); at != std::string::npos; at = text.find(search, at + replacement.size()))
        text.replace(at, search.size(), replacement);
    return text;
}

std::string abbreviateName(std::string name, int maxLength) {
    if (maxLength <= 0)
        return name;
    const auto limit = static_cast<std::size_t>(maxLength);

    for (const auto round : abbreviationRounds) {
        if (name.size() <= limit)
            return name;
        for (const auto& [word, shortForm] : round)
            name = replaceAll(std::move(name), word, shortForm);
    }
    if (name.size() <= limit)
        return name;

    // Without a blank, npos + 1 is 0 and the whole name counts as the last word. "Side Chain Freq"
    // has the initials "SC" and becomes "SCFreq".
    std::size_t lastWordStart = name.rfind(' ') + 1;
    const std::string initials = initialsOf(name);
    name.replace(0, lastWordStart, initials);
    lastWordStart = initials.size();

    // In "B1Gain" the number says more than the letter.
    if (name.size() > limit && name.size() > 2 && !isAsciiDigit(name[0]) && isAsciiDigit(name[1])) {
        name.erase(0, 1);
        // Keeps the index on the same character after the erase. For a single word it is already
        // 0, and subtracting 1 would wrap around.
        lastWordStart -= std::min<std::size_t>(lastWordStart, 1);
    }

    if (name.size() > limit) {
        const auto dispensable = [](char c) { return std::string_view("eyuioa()-").find(c) != std::string_view::npos; };
        const auto lastWord = name.begin() + static_cast<std::ptrdiff_t>(lastWordStart);
        // Only the last word is thinned out, and capitals stay: with a limit of 4, "1Gain" becomes
        // "1Gn".
        name.erase(std::remove_if(lastWord, name.end(), dispensable), name.end());
    }
    return name.substr(0, limit);
}
