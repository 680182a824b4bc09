#pragma once

#include "framework/parameters/GenericParameterOwner.h"

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

/// A value that hosts automate, the editor shows and presets store.
///
/// One number has three views: the *value* between `getMin` and `getMax`, which is what gets stored; the
/// *normalised* value from 0 to 1, which hosts see; and the *plain* value in dB, ms or Hz, which people read.
///
/// Ranges, formats and consumers are configured once, before other threads see the parameter. From then on any
/// thread may read, set and rename it, and none of that allocates or locks.
class AbstractPluginParameter {
public:
    enum class Kind { floating, indexed };

    AbstractPluginParameter(const AbstractPluginParameter&) = delete;
    AbstractPluginParameter& operator=(const AbstractPluginParameter&) = delete;
    virtual ~AbstractPluginParameter() = default;

    GenericParameterOwner& getOwner() const { return owner; }
    /// The position in the root owner's list, also for a parameter inside a set.
    int getIndex() const { return index; }
    Kind getKind() const { return kind; }

    /// The name to display.
    std::string_view getName() const { return name.load(); }
    /// The name given at construction.
    const std::string& getBaseName() const { return baseName; }
    /// The text is borrowed, not copied, so that the audio thread may rename: pass a string literal.
    void setName(const char* newName) { name = newName; }
    void restoreName() { name = baseName.c_str(); }

    /// Empty when the parameter has none.
    const std::string& getHelpText() const { return helpText; }
    void setHelpText(std::string_view text) { helpText = text; }

    bool isAutomatable() const { return automatable; }
    void setAutomatable(bool canBeAutomated) { automatable = canBeAutomated; }

    /// True for a knob, false for a list of named values.
    virtual bool isContinuous() const = 0;
    virtual float getMin() const = 0;
    virtual float getMax() const = 0;
    virtual float getDefault() const = 0;
    virtual float getValue() const = 0;
    /// NaN becomes the minimum.
    float clampToRange(float value) const;

    /// Clamps the value and, if that is a change, stores it and tells the owner.
    virtual void setValue(float value, ChangeFlags flags) = 0;
    /// Carries a value to the parameter's consumers. Called by the owner, and never calls back into it.
    virtual void applyValue(float /*value*/) {}

    virtual float plainToValue(float plain) const { return plain; }
    virtual float valueToPlain(float value) const { return value; }
    virtual float normalize(float value) const = 0;
    virtual float denormalize(float normalized) const = 0;

    /// A long list may appear to the host as several parameters, its *parts*. This is what one part shows.
    virtual float normalizeForHost(float value, int part) const;
    /// The value that a part's normalised value stands for; nothing when the value lies in another part.
    virtual std::optional<float> hostToValue(float normalized, int part) const;
    /// The last value of host part `key`; nothing when no further part follows it.
    virtual std::optional<int> valueForKey(int key) const;

    /// The full display text, unit included.
    virtual std::string valueToString(float value) const = 0;
    /// The display text in at most `maxLength` characters.
    virtual std::string valueToText(float value, int maxLength) const;
    /// The value that a typed text means; nothing when it cannot be read.
    virtual std::optional<float> textToValue(std::string_view text) const;

    /// Moves `value` as a linked control moved from `from` to `to`: by the ratio of their plain values, or by
    /// their difference when there is no ratio. The result is not clamped.
    virtual float applyRelativeChange(float value, float from, float to) const;

protected:
    /// Registers with the owner, which must outlive the parameter's last change.
    AbstractPluginParameter(GenericParameterOwner& owner, Kind kind, std::string name);

private:
    GenericParameterOwner& owner;
    Kind kind;
    bool automatable = true;
    std::string baseName;
    std::atomic<const char*> name;
    std::string helpText;
    int index;
};
