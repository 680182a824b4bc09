#pragma once

#include "framework/parameters/AbstractPluginParameter.h"

#include <span>
#include <vector>

/// All of a stepped parameter that does not depend on its type; see `IndexedPluginParameter`.
///
/// Its value is an integer *position*. Consumers receive the *raw* value at that position, which is the position
/// itself unless there is a value list.
class AbstractIndexedParameter : public AbstractPluginParameter {
public:
    /// Names the positions from the lowest up, as in "Off,On".
    void setValueNames(std::string_view commaSeparatedNames);
    /// Uses names that other parameters use too. The list is borrowed.
    void shareValueNames(std::span<const std::string> names) { valueNames = names; }

    /// Ends host part `part` at `lastPosition`; the positions above go to the next part. Call in ascending order.
    void addHostPart(int lastPosition, int part);

    bool isContinuous() const override { return valueNames.empty(); }
    float getMin() const override { return static_cast<float>(minPosition); }
    float getMax() const override { return static_cast<float>(maxPosition); }
    float getDefault() const override { return static_cast<float>(positionOf(defaultRaw)); }
    float getValue() const override { return static_cast<float>(positionOf(rawValue)); }

    /// Truncates towards zero. NaN sets the minimum.
    void setValue(float value, ChangeFlags flags) override;

    float normalize(float value) const override;
    float denormalize(float normalized) const override;
    float normalizeForHost(float value, int part) const override;
    std::optional<float> hostToValue(float normalized, int part) const override;
    std::optional<int> valueForKey(int key) const override;

    /// The position's name, or its raw value when it has none.
    std::string valueToString(float value) const override;
    /// Abbreviates a long name instead of cutting it.
    std::string valueToText(float value, int maxLength) const override;
    /// Reads a name, preferably in its exact case, or a position.
    std::optional<float> textToValue(std::string_view text) const override;

protected:
    AbstractIndexedParameter(GenericParameterOwner& owner, std::string name);

    void declareRange(int minimumRaw, int maximumRaw, int newDefaultRaw);
    void declareValueList(std::vector<int> rawValues, int firstPosition);

    int currentRaw() const { return rawValue; }
    int rawAt(float value) const;
    int positionOf(int raw) const;

private:
    struct HostPart {
        int lastPosition;
        int part;
    };

    /// The positions above `low` up to `high`; the first part also has `low`.
    struct PartRange {
        int low;
        int high;
        bool isFirst;
    };

    int toPosition(float value) const;
    PartRange rangeOfPart(int part) const;
    std::optional<int> findName(std::string_view text) const;
    void updatePositions();

    std::atomic<int> rawValue = 0;
    int defaultRaw = 0;
    int minPosition = 0;
    int maxPosition = 1;
    int declaredMin = 0;
    int declaredMax = 1;
    int valueBase = 0;
    std::vector<int> valueList;
    std::vector<std::string> ownNames;
    std::span<const std::string> valueNames;
    std::vector<HostPart> hostTable;
};
