/*
 * Checks how a parameter with a long list of choices appears to a host as several, and how a
 * module's path selects its variant. The map tests lay a HostParameterMap over a product, send
 * host values or texts through it and compare the parameter behind them. The map remembers what a
 * host parameter last got, so the order of the steps decides the results.
 */
#include "hosts/HostParameterMap.h"

#include "framework/parameters/PropPluginParameter.h"
#include "hosts/ModuleVariant.h"
#include "product/NoctaPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Style = NoctaParameters::ExpanderStyle;

constexpr int style = 5;
constexpr int exStyle = 34;

/// A list that grew twice, and a switch that was added with its first growth.
struct GrownProduct : GenericPluginBase {
    GrownProduct() : GenericPluginBase(2) {
        // The values 0 to 6 split into 0 to 2, 3 to 4 and 5 to 6. The two later parts have one
        // more position, for a value outside them, so all three count two steps.
        mode.setRange(0, 6, 0);
        mode.addHostPart(2, 0);
        mode.addHostPart(4, 1);
        appendParameterNumber(mode);
        appendParameterNumber(added);
    }

    void beginParameterChange() override {}
    void endParameterChange() override {}
    void parameterChanged(int, float, ChangeFlags) override {}

    PropPluginParameter<int> mode{*this, "Mode"};
    PropPluginParameter<bool> added{*this, "Added"};
};

TEST(HostParameterMap, GrowthOnlyAppends) {
    GrownProduct product;
    HostParameterMap map(product);

    std::vector<std::pair<std::string_view, int>> entries;
    entries.reserve(map.size());
    for (int hostIndex = 0; hostIndex < map.size(); ++hostIndex)
        entries.emplace_back(map.getName(hostIndex), map.getStepCount(hostIndex));
    // The extra parentheses keep the commas within the braces from splitting the macro's
    // arguments. Added stays second, and both later parts follow it.
    EXPECT_EQ(entries, (decltype(entries){{"Mode", 2}, {"Added", 1}, {"Ex Mode", 2}, {"Ex2 Mode", 2}}));

    // Neighbours in this list lie in different parts, so each step moves the value across a
    // boundary.
    for (const float value : {6.0f, 3.0f, 5.0f, 1.0f, 4.0f, 0.0f}) {
        map.forEachHostValue(0, value, [&](int hostIndex, float hostValue) { map.setValue(hostIndex, hostValue); });
        EXPECT_EQ(product.mode.getValue(), value);
    }
}

TEST(HostParameterMap, TheLaterPartHoldsTheStyleUntilItLetsGo) {
    NoctaPlugin plugin(2);
    HostParameterMap map(plugin);

    struct Step {
        int hostIndex;
        float hostValue;
        Style expected;
    };
    // The steps build on each other. While exStyle is at 1, the 0.25 for style has no effect yet
    // but is kept, so letting go gives clean. NAN is ignored, and 7 is limited to 1, the last
    // choice of the first part.
    for (const auto [hostIndex, hostValue, expected] : {Step{style, 0.5f, Style::vocal},
                                                        {exStyle, 0.0f, Style::vocal},
                                                        {exStyle, 1.0f, Style::ducking},
                                                        {style, 0.25f, Style::ducking},
                                                        {exStyle, 0.0f, Style::clean},
                                                        {style, NAN, Style::clean},
                                                        {style, 7.0f, Style::upward}}) {
        map.setValue(hostIndex, hostValue);
        EXPECT_EQ(plugin.style.getRawValue(), expected) << hostIndex << " = " << hostValue;
    }
    EXPECT_EQ(map.getCachedValue(style), 1.0f);
    EXPECT_EQ(map.getDisplayText(exStyle), "(Other)");

    plugin.style.setValue(static_cast<float>(Style::ducking), ChangeFlags::none);
    std::vector<int> changed;
    // The first call reports both host parameters, and the second adds nothing because nothing
    // changed in between.
    map.collectChanges(&changed);
    map.collectChanges(&changed);
    EXPECT_EQ(changed, (std::vector{style, exStyle}));
}

TEST(HostParameterMap, ATextOfAnotherPartIsRefused) {
    NoctaPlugin plugin(2);
    const HostParameterMap map(plugin);

    EXPECT_EQ(map.parseText(style, "Clean"), 0.25f);
    EXPECT_EQ(map.parseText(exStyle, "Ducking"), 1.0f);
    EXPECT_EQ(map.parseText(exStyle, "(Other)"), 0.0f);
    EXPECT_FALSE(map.parseText(style, "Ducking"));
    EXPECT_FALSE(map.parseText(exStyle, "Clean"));
    EXPECT_FALSE(map.parseText(style, "(Other)"));
}

TEST(ModuleVariant, ComesFromTheLastBracketOfThePath) {
    struct Case {
        const char* path;
        VariantFlags flags;
        const char* stripped;
    };
    // Mono counts 1 and SC 2, so both give 3. The lower-case mono sets no flag, yet its bracket
    // goes, along with the spaces around it. An unclosed last bracket leaves the name as it is,
    // and a folder's bracket counts when the file name has none.
    for (const auto& [path, flags, stripped] : {Case{"Nocta.dll", 0, "Nocta.dll"},
                                                {"Nocta  (SC Mono) .dll", 3, "Nocta.dll"},
                                                {"Nocta (mono).dll", 0, "Nocta.dll"},
                                                {R"(Plugins (Mono)\Nocta.dll)", 1, R"(Plugins\Nocta.dll)"},
                                                {R"(A (Mono)\Nocta (SC).dll)", 2, R"(A (Mono)\Nocta.dll)"},
                                                {"(Mono) Nocta (.dll", 0, "(Mono) Nocta (.dll"},
                                                {" (SC) ", 2, ""}}) {
        const ModuleVariant variant = parseVariantFromModuleName(path);
        EXPECT_EQ(variant.flags, flags) << path;
        EXPECT_EQ(variant.strippedName, stripped);
    }
}

} // namespace
