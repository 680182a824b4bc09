#pragma once

#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AbstractPluginParameter;
class GenericParameterOwner;
class GenericPluginBase;

/// The list of parameters that a host sees.
///
/// A list parameter that has grown is shown as several host parameters, a *chain* with one entry for each part, so
/// that a stored host value keeps its meaning. "Style" ends with "Upward", and "Ex Style" carries "Ducking".
///
/// `index` and `value` are the plug-in's; `hostIndex` and `hostValue` (0 to 1) are the host's. A host index outside
/// the map gives 0 or an empty text, and sets nothing.
///
/// Any thread may call anything. Only the functions that return or fill a text or a list allocate, and none locks.
class HostParameterMap {
public:
    /// As a host index: the end of a chain.
    static constexpr int none = -1;

    /// `setValue` also sets the parameters of `processor`, if there is one. Both must outlive the map.
    explicit HostParameterMap(GenericPluginBase& owner, GenericParameterOwner* processor = nullptr);

    int size() const { return static_cast<int>(entries.size()); }
    bool contains(int hostIndex) const { return hostIndex >= 0 && hostIndex < size(); }

    /// The plug-in parameter that the entry shows, or null.
    AbstractPluginParameter* findParameter(int hostIndex) const;
    std::string_view getName(int hostIndex) const;
    float getResetValue(int hostIndex) const;
    /// 0 unless the parameter is a list.
    int getStepCount(int hostIndex) const;

    // Chains

    /// `none` for an index that is no parameter.
    int getFirstEntry(int index) const;
    int getNextEntry(int hostIndex) const;
    /// The entry that carries `value`; `none` for an index that is no parameter.
    int hostIndexForValue(int index, float value) const;

    /// Calls `visit(hostIndex)` along the parameter's whole chain.
    template <typename Visit>
    void forEachEntry(int index, Visit visit) const {
        for (int hostIndex = getFirstEntry(index); hostIndex != none; hostIndex = getNextEntry(hostIndex))
            visit(hostIndex);
    }

    /// Calls `visit(hostIndex, hostValue)` with what a host must be told for the parameter to take `value`: the entry
    /// that carries it, then the later ones, which must let go.
    template <typename Visit>
    void forEachHostValue(int index, float value, Visit visit) const {
        for (int hostIndex = hostIndexForValue(index, value); hostIndex != none; hostIndex = getNextEntry(hostIndex))
            visit(hostIndex, getValue(hostIndex, value));
    }

    // Conversions

    /// The host value that stands for `value`; 0 when it lies in another part.
    float getValue(int hostIndex, float value) const;
    /// The value that `hostValue` stands for; the minimum when it stands for another part.
    float parseValue(int hostIndex, float hostValue) const;
    /// "(Other)" when `hostValue` stands for another part.
    std::string formatValue(int hostIndex, float hostValue) const;
    /// The host value for a typed text. Nothing when it cannot be read, or names a value of another part.
    std::optional<float> parseText(int hostIndex, std::string_view text) const;

    // The host values as last set or collected

    float getCachedValue(int hostIndex) const;
    std::string getDisplayText(int hostIndex) const { return formatValue(hostIndex, getCachedValue(hostIndex)); }

    /// Takes a value from the host, clamped; NaN is ignored. The parameter follows, without reporting back, unless a
    /// later entry of its chain holds it.
    void setValue(int hostIndex, float hostValue);

    /// Refreshes every cached value from the owner, and appends the host indices of those that moved to `changed`.
    void collectChanges(std::vector<int>* changed = nullptr);

private:
    struct Entry {
        Entry(AbstractPluginParameter& shown, int partNumber) : parameter(shown), part(partNumber) {}

        /// What the entry should show for the parameter's present value.
        float currentHostValue() const;

        AbstractPluginParameter& parameter;
        int part;
        int next = none;
        std::atomic<float> value{currentHostValue()};
        std::string name;
    };

    void build(const GenericPluginBase& owner);
    void assignNames();
    int getLastEntry(int index) const;
    const Entry* findEntry(int hostIndex) const;
    Entry& entryAt(int hostIndex) { return entries[static_cast<std::size_t>(hostIndex)]; }

    GenericParameterOwner* processor;
    std::vector<int> firstEntries; ///< By plug-in index.
    std::deque<Entry> entries;     ///< By host index.
};
