/*
 * Ties a count parameter to a row of parameter sets: applying the count switches signal graph
 * nodes on and off, and removing a set shifts later values down before the freed set is reset.
 * Membership is tested against one index range, from the count to the last parameter of the last
 * set, so these must be registered without foreign parameters in between. Parallel lists follow
 * resets and removals set by set.
 */
#include "framework/parameters/sets/AbstractParameterSetList.h"

#include "dsp/wave/Producer.h"

#include <algorithm>

AbstractParameterSetList::NumActiveParameter::NumActiveParameter(AbstractParameterSetList& list,
                                                                 std::string_view listName)
    : PropPluginParameter<int>(list.owner, std::string("Num Active ").append(listName)), list(list) {}

void AbstractParameterSetList::NumActiveParameter::applyValue(float value) {
    PropPluginParameter<int>::applyValue(value);
    const int numInUse = appliedValue(value);
    // The bound protects tables that are shorter than the maximum. With a maximum of 8, a table of
    // 6 and a count of 3, nodes 0 to 2 are enabled and 3 to 5 disabled.
    for (const ProducerTable* table : list.producerTables) {
        const int numEntries = std::min(list.getMaxActive(), static_cast<int>(table->size()));
        for (int set = 0; set < numEntries; ++set) {
            if (wave::Producer* producer = (*table)[static_cast<std::size_t>(set)])
                producer->setEnabled(set < numInUse);
        }
    }
}

// The member `owner` has to be initialized before `numActive_`, whose constructor already reads it
// through the list.
AbstractParameterSetList::AbstractParameterSetList(GenericParameterOwner& owner, std::string_view name)
    : owner(owner), numActive_(*this, name) {}

void AbstractParameterSetList::collectParameters(ParameterList& list) {
    list.appendParameter(numActive_);
    for (int index = 0; index < getNumSets(); ++index) {
        const PluginParameterSet& set = getSet(index);
        for (int i = 0; i < set.getNumParameters(); ++i)
            list.appendParameter(set.getParameter(i));
    }
}

int AbstractParameterSetList::lastParameterIndex() const {
    if (getNumSets() > 0) {
        const PluginParameterSet& lastSet = getSet(getNumSets() - 1);
        if (lastSet.getNumParameters() > 0)
            return lastSet.getParameter(lastSet.getNumParameters() - 1).getIndex();
    }
    return getNumActiveIndex();
}

bool AbstractParameterSetList::containsParameter(int index) const {
    const int first = getNumActiveIndex();
    const int last = lastParameterIndex();
    // This comes before the `anyParameter` test, so a count with a negative index makes even that
    // answer false.
    if (first < 0 || last < first)
        return false;
    return index == anyParameter || (index >= first && index <= last) ||
           std::ranges::any_of(parallelLists, [index](const auto* list) { return list->containsParameter(index); });
}

void AbstractParameterSetList::resetToDefaults() {
    for (int index = 0; index < getNumSets(); ++index)
        getSet(index).resetToDefaults();
    for (AbstractParameterSetList* list : parallelLists)
        list->resetToDefaults();
}

bool AbstractParameterSetList::canRemoveSet(int index) const {
    return index >= 0 && index < getNumActive() && numActive_.getValue() > numActive_.getMin();
}

void AbstractParameterSetList::removeSet(int index) {
    if (!canRemoveSet(index))
        return;
    const ParameterChangeBracket bracket{owner};
    // Taken before the count drops. With 4 sets in use, removing set 1 gives `last` = 3: sets 1
    // and 2 take the values of 2 and 3, and set 3 is reset.
    const int last = getNumActive() - 1;
    numActive_.setRawValue(last);
    for (int set = index; set < last; ++set) {
        getSet(set).copyValuesFrom(getSet(set + 1));
        for (const AbstractParameterSetList* list : parallelLists)
            list->getSet(set).copyValuesFrom(list->getSet(set + 1));
    }
    getSet(last).resetToDefaults();
    for (const AbstractParameterSetList* list : parallelLists)
        list->getSet(last).resetToDefaults();
}
