#pragma once

#include "framework/parameters/PropPluginParameter.h"
#include "framework/parameters/sets/PluginParameterSet.h"

#include <vector>

namespace wave {
class Producer;
}

/// A fixed number of parameter sets of one kind, and a parameter that says how many of them are in use.
///
/// The count registers with the owner first; the sets' parameters follow set by set.
class AbstractParameterSetList {
public:
    /// For each set, the node that computes it in one signal graph, or null. May end before the sets do.
    using ProducerTable = std::vector<wave::Producer*>;

    /// The count. Applying it enables the nodes of the sets in use and disables the others.
    class NumActiveParameter : public PropPluginParameter<int> {
    public:
        NumActiveParameter(AbstractParameterSetList& list, std::string_view listName);

        void applyValue(float value) override;

    private:
        AbstractParameterSetList& list;
    };

    /// Stands for "some parameter" in `containsParameter`.
    static constexpr int anyParameter = -1;

    /// Registers the count under the name "Num Active <name>".
    AbstractParameterSetList(GenericParameterOwner& owner, std::string_view name);
    AbstractParameterSetList(const AbstractParameterSetList&) = delete;
    AbstractParameterSetList& operator=(const AbstractParameterSetList&) = delete;
    virtual ~AbstractParameterSetList() = default;

    GenericParameterOwner& getOwner() const { return owner; }
    /// The list's user gives it its range and default.
    NumActiveParameter& numActive() { return numActive_; }
    int getNumActive() const { return numActive_.getRawValue(); }
    int getNumActiveIndex() const { return numActive_.getIndex(); }

    virtual int getNumSets() const = 0;
    virtual PluginParameterSet& getSet(int index) const = 0;

    /// Set j of `other` belongs to set j of this list: it is moved and reset along with it.
    void addParallelList(AbstractParameterSetList& other) { parallelLists.push_back(&other); }

    /// The table is borrowed, and is read whenever the count is applied.
    void addListener(const ProducerTable& table) { producerTables.push_back(&table); }
    void removeListener(const ProducerTable& table) { std::erase(producerTables, &table); }

    /// Appends the count, then the parameters of every set.
    virtual void collectParameters(ParameterList& list);
    /// Whether the parameter with this root index is one of this list or of a parallel list.
    virtual bool containsParameter(int index) const;
    /// Resets every set, here and in the parallel lists, but not the count.
    virtual void resetToDefaults();
    /// Takes a set out of use by moving the values of the later ones down, in one change bracket. Does nothing
    /// for a set that is not in use, or when the count is at its minimum.
    virtual void removeSet(int index);

protected:
    bool canRemoveSet(int index) const;
    int getMaxActive() const { return static_cast<int>(numActive_.getMax()); }

private:
    int lastParameterIndex() const;

    GenericParameterOwner& owner;
    NumActiveParameter numActive_;
    std::vector<AbstractParameterSetList*> parallelLists;
    std::vector<const ProducerTable*> producerTables;
};
