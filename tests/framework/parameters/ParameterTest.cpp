/*
 * Checks single parameters and the list that holds them: clamping and reporting, conversion
 * between normalized, inner and plain values, text in both directions, binding, host parts and
 * forwarding. Parameters register with a RecordingOwner, which numbers them in order of
 * construction, logs the changes they report and applies them at once. Many tests set values and
 * then compare the log, where a missing entry shows that nothing was reported.
 */
#include "dsp/math/Mapping.h"
#include "dsp/smoothing/FloatParameterBus.h"
#include "framework/parameters/FloatParamPluginParameter.h"
#include "framework/parameters/ForwardPluginParameter.h"
#include "framework/parameters/ParameterUnits.h"
#include "framework/parameters/PropPluginParameter.h"
#include "tests/framework/parameters/RecordingOwner.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Changes = std::vector<RecordingOwner::Change>;

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

/// A parameter whose plain values run from `low` to `high`.
struct Knob {
    Knob(const FloatPluginParameterUnit* unit, float low, float high) {
        // Only the format gets this range; the parameter itself still runs from 0 to 1, so its
        // value 1 stands for the high end.
        parameter.format.setRange(low, high);
        if (unit)
            parameter.format.setUnit(*unit);
    }

    RecordingOwner owner;
    FloatPluginParameter parameter{owner, "Knob"};
};

TEST(FloatPluginParameter, ClampsAndReportsOnlyRealChanges) {
    RecordingOwner owner;
    const FloatPluginParameter first{owner, "First"};
    FloatPluginParameter parameter{owner, "Second"};

    parameter.setRange(-1, 1, 0.5f);
    parameter.setValue(0.5f + 1e-7f, ChangeFlags::none);
    parameter.setValue(infinity, ChangeFlags::fromHost);
    parameter.setValue(7, ChangeFlags::none);
    parameter.setValue(notANumber, ChangeFlags::none);

    // Taking the default 0.5 is the first change. The step of 1e-7 is too small to count, infinity
    // clamps to 1, 7 then brings nothing new, and NaN falls to the minimum. The index is 1 because
    // another parameter was made first.
    EXPECT_EQ(owner.changes, (Changes{{1, 0.5f}, {1, 1, ChangeFlags::fromHost}, {1, -1}}));
    EXPECT_EQ(parameter.normalize(0.5f), 0.75f);
    EXPECT_EQ(parameter.denormalize(0.25f), -0.5f);
}

TEST(FloatPluginParameter, ConsumersReceiveTheInnerValue) {
    RecordingOwner owner;
    wave::Environment environment{16};
    FloatParameterBus bus{environment, 0, 0, 100};
    Property<float> listener;
    LimitedProperty<float> limited{0, 0, 10};

    FloatParamPluginParameter smoothing{owner, "Smoothing"};
    LimFloatPropPluginParameter limiting{owner, "Limiting"};
    smoothing.addListener(listener);
    smoothing.addTarget(bus);
    limiting.bind(limited);
    for (FloatPluginParameter* parameter : std::initializer_list<FloatPluginParameter*>{&smoothing, &limiting}) {
        // The value curve and the range turn 0.5 into the inner value 20, which the consumers
        // receive; the limited property cuts it off at its own maximum of 10. The plain curve
        // multiplies 20 by 12, so the plain value is 240.
        parameter->format.setValueCurve(curveFromNormalized, curveToNormalized);
        parameter->format.setRange(4, 104);
        parameter->format.setPlainCurve(scaleBy12, scaleByTwelfth);
        parameter->setValue(0.5f, ChangeFlags::none);
    }

    EXPECT_FLOAT_EQ(listener, 20);
    EXPECT_FLOAT_EQ(bus.parameter().target(), 20);
    EXPECT_EQ(limited, 10);
    EXPECT_FLOAT_EQ(smoothing.getPlainValue(), 240);
    EXPECT_NEAR(smoothing.plainToValue(240), 0.5f, 1e-6f);
}

TEST(FloatPluginParameter, LinkedControlsMoveByRatioOrElseByDifference) {
    const Knob knob{nullptr, 0, 10};
    // The ratio 0.4 / 0.2 doubles 0.3 to 0.6. A start at 0 has no ratio, so the difference of 0.4
    // is added instead, giving 0.7.
    EXPECT_FLOAT_EQ(knob.parameter.applyRelativeChange(0.3f, 0.2f, 0.4f), 0.6f);
    EXPECT_FLOAT_EQ(knob.parameter.applyRelativeChange(0.3f, 0, 0.4f), 0.7f);
}

TEST(ValueText, EachUnitPrintsInItsOwnWay) {
    struct Case {
        const FloatPluginParameterUnit* unit;
        float inner;
        const char* text;
    };
    // Some units convert as they print: 7 becomes 2^7 = 128 Hz, and 2 octaves become 24 semitones.
    for (const auto& [unit, inner, text] : {
             Case{nullptr, 0.25f, "0.250"},
             {&HzParameterUnit::instance(), 1000, "1000.0 Hz"},
             {&ExpFreqParameterUnit::instance(), 7, "128.00 Hz"},
             {&MsParameterUnit::instance(), 2, "2.000 ms"},
             {&DBParameterUnit::instance(), 6, "+6.00 dB"},
             {&DBParameterUnit::instance(), -180, "-INF dB"},
             {&DBRangeParameterUnit::instance(), 30, "30.00 dB"},
             {&OctavesParameterUnit::instance(), 2, "24.000 semitones"},
             {&PercentParameterUnit::instance(), 50, "50.00%"},
             {&RatioParameterUnit::instance(), 4, "4.00:1"},
             {&SlopeParameterUnit::instance(), 12, "12.0 dB/oct"},
         }) {
        // The range ends at the inner value, so the parameter's value 1 prints that number. For
        // -180 the range runs downwards.
        const Knob knob{unit, 0, inner};
        EXPECT_EQ(knob.parameter.valueToString(1), text);
        EXPECT_EQ(knob.parameter.valueToText(1, 3), std::string(text, 3));
    }
}

TEST(ValueText, TypedTextsAreReadInPlainUnits) {
    const auto* hz = &HzParameterUnit::instance();
    const auto* db = &DBParameterUnit::instance();
    struct Case {
        const FloatPluginParameterUnit* unit;
        float low, high;
        const char* text;
        float plain;
    };
    // A comma counts as a decimal point, and case does not matter. 1e39 is beyond float and ends
    // at the maximum. A factor of 0.5 is 20 * log10(0.5) dB, and 75 % is a share of the range: -36
    // + 0.75 * 72 = 18. Where the range ends at 0 dB, a bare 20 is read as -20.
    for (const auto& [unit, low, high, text, plain] : {
             Case{nullptr, 0, 1, " 0,75", 0.75f},
             {hz, 5, 30000, "2 kHz", 2000},
             {hz, 5, 30000, "2K", 2000},
             {hz, 5, 30000, "A4", 440},
             {hz, 5, 30000, "1e39", 30000},
             {&ExpFreqParameterUnit::instance(), 2, 15, "c5", 523.25f},
             {&MsParameterUnit::instance(), 0, 5000, "1,5 s", 1500},
             {&SecParameterUnit::instance(), 0, 5, "250 ms", 0.25f},
             {&OctavesParameterUnit::instance(), -2, 2, "-1 oct", -12},
             {&RatioParameterUnit::instance(), 1, 100, "4:1", 4},
             {db, -36, 36, "0.5 x", -6.0206f},
             {db, -36, 36, "75 %", 18},
             {db, -36, 36, "-INF dB", -36},
             {db, -60, 0, "20", -20},
             {db, -60, 0, "-20 DB", -20},
         }) {
        SCOPED_TRACE(text);
        const Knob knob{unit, low, high};
        const float value = knob.parameter.textToValue(text).value_or(notANumber);
        EXPECT_NEAR(knob.parameter.valueToPlain(value), plain, std::abs(plain) * 1e-4f);
    }
}

TEST(ValueText, NonsenseIsRefused) {
    const Knob frequency{&HzParameterUnit::instance(), 5, 30000};
    const Knob bare{nullptr, 0, 1};
    // Words that a C number parser would take, such as nan, are refused like blank text, misspelt
    // units and a percent sign without a number.
    for (const char* text : {"", "  ", "loud", "nan", "-NaN Hz", "2 kiloherz", "%"}) {
        EXPECT_EQ(frequency.parameter.textToValue(text), std::nullopt) << text;
        EXPECT_EQ(bare.parameter.textToValue(text), std::nullopt) << text;
    }
}

TEST(ValueText, UnitsByNameAndPrefixes) {
    Knob knob{nullptr, 0, 1};
    FloatParameterFormat& format = knob.parameter.format;

    format.setUnitByName("SEMITONES");
    EXPECT_EQ(format.getUnit(), &OctavesParameterUnit::instance());
    // A unit chosen by name keeps the spelling given and takes the number as already in semitones,
    // so 1 is not turned into 12.
    EXPECT_EQ(knob.parameter.valueToString(1), "1.000 SEMITONES");

    format.setUnitByName("dB/oct");
    format.prefix = "Q";
    // No unit object is found for this name, but the typed suffix is still accepted in another
    // case, as is the prefix in front.
    EXPECT_EQ(format.getUnit(), nullptr);
    EXPECT_EQ(knob.parameter.textToValue(" Q 0.5 db/OCT"), 0.5f);
}

TEST(IndexedPluginParameter, TruncatesAndClampsAnyFloat) {
    RecordingOwner owner;
    IndexedPluginParameter<int> count{owner, "Count"};
    count.setRange(5, 2);
    EXPECT_TRUE(owner.changes.empty());

    for (const float value : {2.9f, 1.9f, 1e30f, infinity, notANumber, -3.0f})
        count.setValue(value, ChangeFlags::none);
    // The default 2 was taken without a report, and 2.9 truncates to that same 2. Then 1.9 gives
    // 1, 1e30 clamps to 5 and infinity adds nothing; NaN gives 0, where -3 ends as well.
    EXPECT_EQ(owner.changes, (Changes{{0, 1}, {0, 5}, {0, 0}}));

    count.setRange(2, 0);
    // Normalized values are rounded, not truncated: with a maximum of 2, 0.25 gives 0.5 and so 1,
    // while 0.24 gives 0.48 and so 0.
    for (const auto& [normalized, value] :
         {std::pair{0.24f, 0.0f}, {0.25f, 1}, {0.74f, 1}, {1.2f, 2}, {1e30f, 2}, {-infinity, 0}, {notANumber, 0}})
        EXPECT_EQ(count.denormalize(normalized), value) << normalized;

    // With 0 as the only position the range has no width to divide by, so both directions give 0.
    count.setRange(0, 0);
    EXPECT_EQ(count.normalize(0), 0);
    EXPECT_EQ(count.denormalize(1), 0);
}

TEST(IndexedPluginParameter, AValueListMapsPositionsToRawValues) {
    enum class Operation { multiply = 3, divide = 5, maximize = 7, minimize = 8 };
    RecordingOwner owner;
    Property<Operation> bound;
    PropPluginParameter<Operation> operation{owner, "Operation"};
    // Positions follow this order, not the enum's values: 0 is maximize, 1 minimize, 2 multiply
    // and 3 divide. The range and default are given as raw values but come back as positions.
    operation.setValueList({Operation::maximize, Operation::minimize, Operation::multiply, Operation::divide});
    operation.setRange(Operation::multiply, Operation::minimize, Operation::minimize);
    operation.bind(bound);

    EXPECT_EQ(operation.getMax(), 3);
    EXPECT_EQ(operation.getDefault(), 1);
    EXPECT_EQ(operation.valueToString(3), "5");
    operation.setValue(2, ChangeFlags::none);
    EXPECT_EQ(bound, Operation::multiply);

    operation.unbind(bound);
    operation.setRawValue(Operation::divide);
    EXPECT_EQ(operation.getValue(), 3);
    EXPECT_EQ(bound, Operation::multiply);
}

TEST(IndexedPluginParameter, NamesAreShownAbbreviatedAndRead) {
    RecordingOwner owner;
    IndexedPluginParameter<int> mode{owner, "Mode"};
    mode.setRange(1, 3, 1);
    EXPECT_TRUE(mode.isContinuous());
    // Two names differ only in case, so an exact match has to win: Peak is 2, while PEAK matches
    // neither exactly and takes the first, 1.
    mode.setValueNames("peak,Peak,Side Chain Frequency");

    EXPECT_FALSE(mode.isContinuous());
    // Showing clamps 99 to the last name, whereas reading the number 4 below is refused instead of
    // clamped.
    EXPECT_EQ(mode.valueToString(99), "Side Chain Frequency");
    EXPECT_EQ(mode.valueToText(3, 8), "SCFreq");
    EXPECT_EQ(mode.textToValue("Peak"), 2);
    EXPECT_EQ(mode.textToValue("PEAK"), 1);
    EXPECT_EQ(mode.textToValue("3"), 3);
    EXPECT_EQ(mode.textToValue("4"), std::nullopt);
    EXPECT_EQ(mode.textToValue("RMS"), std::nullopt);
}

TEST(IndexedPluginParameter, EachPositionTravelsOnExactlyOneHostPart) {
    RecordingOwner owner;
    IndexedPluginParameter<int> style{owner, "Style"};
    style.setRange(7, 0);
    // Positions 0 to 3 travel on part 0 and 4 to 7 on part 1. On part 1 zero means that the
    // position is elsewhere, so its four positions lie on quarters: 5 is the second and gives 2 /
    // 4.
    style.addHostPart(3, 0);

    EXPECT_EQ(style.valueForKey(0), 3);
    EXPECT_EQ(style.valueForKey(1), std::nullopt);
    EXPECT_EQ(style.normalizeForHost(5, 1), 0.5f);
    EXPECT_EQ(style.hostToValue(0, 1), std::nullopt);
    for (int position = 0; position <= 7; ++position) {
        const auto value = static_cast<float>(position);
        const int part = position <= 3 ? 0 : 1;
        EXPECT_EQ(style.hostToValue(style.normalizeForHost(value, part), part), value);
        // The part that does not carry the position gets 0. Position 0 puts 0 on both parts, and
        // only part 0 reads that as a value.
        EXPECT_EQ(style.normalizeForHost(value, 1 - part), 0);
    }
}

TEST(ForwardPluginParameter, HandsOnItsStoredValueEvenWithoutAChange) {
    RecordingOwner owner;
    ForwardPluginParameter<FloatParamPluginParameter> knob{owner, "Knob"};
    FloatPluginParameter target{owner, "Target"};
    target.setRange(0, 10, 0);
    knob.setForwardTarget(&target);

    knob.setValue(5, ChangeFlags::fromHost);
    target.setValue(3, ChangeFlags::none);
    knob.setValue(1, ChangeFlags::none);

    // The knob clamps 5 to 1 and hands on the stored 1. The last call changes nothing on the knob,
    // so index 0 has no entry for it, yet it brings the target back from 3 to 1.
    EXPECT_EQ(owner.changes, (Changes{{0, 1, ChangeFlags::fromHost}, {1, 1, ChangeFlags::fromHost}, {1, 3}, {1, 1}}));
}

TEST(AbstractPluginParameter, RenamingDoesNotAllocate) {
    RecordingOwner owner;
    FloatPluginParameter parameter{owner, "Left Side Chain Level"};

    const AllocationCounter allocations;
    parameter.setName("A name too long for any string's own storage");
    // This view is compared only after the old name is back, so it must not rest on storage that
    // restoring overwrites.
    const std::string_view renamed = parameter.getName();
    parameter.restoreName();

    EXPECT_EQ(allocations.count(), 0);
    EXPECT_EQ(renamed, "A name too long for any string's own storage");
    EXPECT_EQ(parameter.getName(), "Left Side Chain Level");
}

TEST(ParameterList, ActsAsAVectorOfValues) {
    RecordingOwner owner;
    EXPECT_TRUE(owner.parameters.valuesEqual({}));
    const FloatPluginParameter level{owner, "Level"};
    const IndexedPluginParameter<bool> enabled{owner, "Enabled"};

    // The third value has no parameter and is dropped, and the bool clamps 5 to 1. The shorter
    // vector then changes the first value only.
    owner.parameters.setValues(std::vector{0.25f, 5.0f, 9.0f}, ChangeFlags::none);
    owner.parameters.setValues(std::vector{0.5f}, ChangeFlags::none);

    EXPECT_EQ(owner.parameters.getValues(), (std::vector{0.5f, 1.0f}));
    // Equality allows a difference of 1e-7 but needs the same length, and NaN equals nothing.
    EXPECT_TRUE(owner.parameters.valuesEqual(std::vector{0.5f + 1e-7f, 1.0f}));
    EXPECT_FALSE(owner.parameters.valuesEqual(std::vector{0.5f}));
    EXPECT_FALSE(owner.parameters.valuesEqual(std::vector{notANumber, 1.0f}));
}

} // namespace
