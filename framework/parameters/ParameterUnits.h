#pragma once

#include "framework/parameters/FloatPluginParameterUnit.h"

/// Gives a unit class its one process-wide object.
template <typename Unit, typename Base = FloatPluginParameterUnit>
class SharedParameterUnit : public Base {
public:
    static const Unit& instance() {
        static const Unit unit;
        return unit;
    }

protected:
    using Base::Base;
    ~SharedParameterUnit() = default;
};

/// Shows Hz; also reads "kHz", "k" and note names.
class FreqParameterUnit : public FloatPluginParameterUnit {
public:
    std::optional<float> parseSpecialText(std::string_view text) const override;
    void configureFormat(FloatParameterFormat& format) const override;

protected:
    FreqParameterUnit();
    ~FreqParameterUnit() = default;
};

/// Shows dB; also reads gain factors, as in "0.5 x" or "2*".
class DBParameterUnitBase : public FloatPluginParameterUnit {
protected:
    DBParameterUnitBase();
    ~DBParameterUnitBase() = default;
};

/// A frequency whose plain value is in Hz.
class HzParameterUnit final : public SharedParameterUnit<HzParameterUnit, FreqParameterUnit> {};

/// A frequency whose inner value is the base-2 logarithm of the Hz shown.
class ExpFreqParameterUnit final : public SharedParameterUnit<ExpFreqParameterUnit, FreqParameterUnit> {
public:
    void configureFormat(FloatParameterFormat& format) const override;
};

/// Milliseconds; also reads "s" and "sec".
class MsParameterUnit final : public SharedParameterUnit<MsParameterUnit> {
public:
    MsParameterUnit();
};

/// Seconds; also reads "s" and "ms".
class SecParameterUnit final : public SharedParameterUnit<SecParameterUnit> {
public:
    SecParameterUnit();
};

/// A level, shown with its sign: "+6.00 dB", "-INF dB".
class DBParameterUnit final : public SharedParameterUnit<DBParameterUnit, DBParameterUnitBase> {
public:
    void configureFormat(FloatParameterFormat& format) const override;
};

/// A distance between levels: "30.00 dB".
class DBRangeParameterUnit final : public SharedParameterUnit<DBRangeParameterUnit, DBParameterUnitBase> {
public:
    void configureFormat(FloatParameterFormat& format) const override;
};

/// An interval whose inner value is in octaves, shown in semitones; also reads octaves and cents.
class OctavesParameterUnit final : public SharedParameterUnit<OctavesParameterUnit> {
public:
    OctavesParameterUnit();
    void configureFormat(FloatParameterFormat& format) const override;
};

/// "50.00%".
class PercentParameterUnit final : public SharedParameterUnit<PercentParameterUnit> {
public:
    PercentParameterUnit();
    void configureFormat(FloatParameterFormat& format) const override;
};

/// "4.00:1".
class RatioParameterUnit final : public SharedParameterUnit<RatioParameterUnit> {
public:
    RatioParameterUnit();
    void configureFormat(FloatParameterFormat& format) const override;
};

/// "12.0 dB/oct".
class SlopeParameterUnit final : public SharedParameterUnit<SlopeParameterUnit> {
public:
    SlopeParameterUnit();
    void configureFormat(FloatParameterFormat& format) const override;
};

/// The units that can be found by name; "Hz", "ms", "sec", "dB", "semitones" and "%" are there from the start.
std::span<const FloatPluginParameterUnit* const> parameterUnitList();

/// Adds a unit to the list. For start-up, before any other thread looks a unit up; the unit must never go away.
void registerParameterUnit(const FloatPluginParameterUnit& unit);

/// The first listed unit whose primary label is `name` in any case, or null.
const FloatPluginParameterUnit* findParameterUnit(std::string_view name);
