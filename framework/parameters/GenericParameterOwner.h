#pragma once

#include <string_view>

class AbstractPluginParameter;

/// Says where a parameter change came from.
enum class ChangeFlags {
    none = 0,
    fromHost = 1, ///< The host made the change, so it is not reported back to the host.
};

/// What every parameter belongs to: it numbers its parameters and hears of each change they accept.
///
/// The owner also decides when, and on which thread, a changed value reaches its consumers through
/// `AbstractPluginParameter::applyValue`.
class GenericParameterOwner {
public:
    GenericParameterOwner() = default;
    GenericParameterOwner(const GenericParameterOwner&) = delete;
    GenericParameterOwner& operator=(const GenericParameterOwner&) = delete;
    virtual ~GenericParameterOwner() = default;

    /// Brackets changes that belong together. Brackets nest; see `ParameterChangeBracket`.
    virtual void beginParameterChange() = 0;
    virtual void endParameterChange() = 0;

    virtual int getNumParameters() const = 0;
    /// `index` must lie below `getNumParameters()`.
    virtual AbstractPluginParameter& getParameter(int index) const = 0;

    /// The id of a parameter set; 0 for every other owner.
    virtual int getSetId() const { return 0; }

    /// A parameter accepted a new value. Runs on the thread that set it.
    virtual void parameterChanged(int index, float value, ChangeFlags flags) = 0;

    /// Returns the new parameter's index. The parameter is still under construction: only keep its address.
    virtual int addParameter(AbstractPluginParameter& parameter) = 0;

    /// Returns the id for a set's name. An owner that does not tell sets apart answers 0.
    virtual int registerSet(std::string_view /*name*/) { return 0; }
};

/// Keeps an owner's change bracket open for a scope.
class ParameterChangeBracket {
public:
    explicit ParameterChangeBracket(GenericParameterOwner& owner) : owner(owner) { owner.beginParameterChange(); }
    ParameterChangeBracket(const ParameterChangeBracket&) = delete;
    ParameterChangeBracket& operator=(const ParameterChangeBracket&) = delete;
    ~ParameterChangeBracket() { owner.endParameterChange(); }

private:
    GenericParameterOwner& owner;
};
