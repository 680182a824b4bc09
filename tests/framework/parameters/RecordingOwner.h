/*
 * Serves as the root that parameters register with in the tests. A reported change is logged and
 * then handed straight back to the same parameter, with no queue between. Brackets are only
 * counted; they hold nothing back.
 */
#pragma once

#include "framework/parameters/ParameterList.h"

#include <string>
#include <vector>

/// A root owner that notes what it is told, and applies each value at once.
class RecordingOwner : public GenericParameterOwner {
public:
    struct Change {
        int index;
        float value;
        ChangeFlags flags = ChangeFlags::none;

        bool operator==(const Change&) const = default;
    };

    RecordingOwner() { changes.reserve(roomForChanges); }

    ParameterList parameters{*this};
    std::vector<Change> changes;
    std::vector<std::string> setNames;
    int openBrackets = 0;
    int outermostBrackets = 0;

    // A bracket is outermost only when none was open: two nested calls give one outermost and two
    // open.
    void beginParameterChange() override { outermostBrackets += openBrackets++ == 0 ? 1 : 0; }
    void endParameterChange() override { --openBrackets; }
    int getNumParameters() const override { return parameters.size(); }
    AbstractPluginParameter& getParameter(int index) const override { return parameters[index]; }
    int addParameter(AbstractPluginParameter& parameter) override { return parameters.appendParameter(parameter); }

    void parameterChanged(int index, float value, ChangeFlags flags) override {
        // Logged before it is applied, so a change set off by applying it comes later in the log.
        changes.push_back({index, value, flags});
        parameters[index].applyValue(value);
    }

    int registerSet(std::string_view name) override {
        setNames.emplace_back(name);
        // The id is the count after adding, so ids start at 1.
        return static_cast<int>(setNames.size());
    }

private:
    /// So that recording does not show up where a test counts allocations.
    static constexpr std::size_t roomForChanges = 4096;
};
