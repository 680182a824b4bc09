/*
 * Tells a host which two classes the module offers, the audio component and its edit controller,
 * and creates them on request. Their names, versions and ids are gathered once into a catalogue,
 * when the first factory is made, and later factories refer to that same copy. The short, the
 * extended and the Unicode class descriptions are all derived from the same entries, so they
 * cannot disagree.
 */
#include "hosts/vst3/Vst3PluginFactory.h"

#include "core/version/VersionInfo.h"
#include "editor/frame/MakerAddresses.h"
#include "hosts/vst3/ClassIds.h"
#include "hosts/vst3/controller/Vst3PluginController.h"
#include "hosts/vst3/processor/Vst3PluginProcessor.h"
#include "product/NoctaPlugin.h"

#include <algorithm>
#include <array>

using namespace Steinberg;

namespace {

constexpr char sdkVersion[] = "VST 3.5.1";

// `create` returns a new object with one reference, which `createInstance` in the factory takes
// over.
struct ClassEntry {
    PClassInfo2 info;
    FUnknown* (*create)();
};

struct Catalogue {
    PFactoryInfo factoryInfo;
    std::array<ClassEntry, 2> classes;
};

Catalogue makeCatalogue() {
    // The model is a temporary that only answers what type of product this is. The pointer
    // outlives it because `getSubCategories` returns string literals.
    const char* subCategories = getSubCategories(NoctaPlugin(GenericPlugin::maxChannels));

    const VersionInfo product(NoctaPlugin::productName);
    const std::string name = product.getFullNameWithVersion();
    const VersionNumber& number = product.getVersion();
    const std::string version = std::to_string(number.major) + '.' + std::to_string(number.minor) + '.' +
                                std::to_string(number.revision) + ".0";
    // `PClassInfo2` copies the texts into arrays of its own, so the local strings may end with
    // this function.
    const auto describe = [&](const TUID id, const char* category, const char* subs) {
        return PClassInfo2(id, PClassInfo::kManyInstances, category, name.c_str(), Vst::kDistributable, subs, "",
                           version.c_str(), sdkVersion);
    };

    const std::string webAddress = std::string("https://") + makerAddress::webSite;
    return {{product.getMakerName().c_str(), webAddress.c_str(), makerAddress::supportMail, PFactoryInfo::kUnicode},
            {{{describe(processorClassId, kVstAudioEffectClass, subCategories), Vst3PluginProcessor::createInstance},
              {describe(controllerClassId, kVstComponentControllerClass, ""), Vst3PluginController::createInstance}}}};
}

// Counts its references through `FObject` and starts with one, which belongs to whoever asked for
// the factory.
class Vst3PluginFactory final : public FObject, public IPluginFactory3 {
public:
    explicit Vst3PluginFactory(const Catalogue& catalogue) : catalogue(catalogue) {}

    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override {
        if (!info)
            return kInvalidArgument;
        *info = catalogue.factoryInfo;
        return kResultOk;
    }

    int32 PLUGIN_API countClasses() override { return static_cast<int32>(catalogue.classes.size()); }

    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override {
        const PClassInfo2* known = findClass(index);
        if (!known || !info)
            return kInvalidArgument;
        *info = PClassInfo(known->cid, known->cardinality, known->category, known->name);
        return kResultOk;
    }

    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override {
        const PClassInfo2* known = findClass(index);
        if (!known || !info)
            return kInvalidArgument;
        *info = *known;
        return kResultOk;
    }

    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override {
        const PClassInfo2* known = findClass(index);
        if (!known || !info)
            return kInvalidArgument;
        info->fromAscii(*known);
        return kResultOk;
    }

    tresult PLUGIN_API createInstance(FIDString classId, FIDString interfaceId, void** object) override {
        if (!classId || !interfaceId || !object)
            return kInvalidArgument;
        *object = nullptr;
        const auto entry = std::ranges::find_if(catalogue.classes, [&](const ClassEntry& candidate) {
            // Despite its string type, `classId` points to the 16 raw bytes of a class id, which
            // may contain zeros. It must not be treated as text.
            return FUnknownPrivate::iidEqual(candidate.info.cid, classId);
        });
        if (entry == catalogue.classes.end())
            return kNoInterface;
        // `queryInterface` adds the host's reference, and `owned` then drops the one from
        // creation. If the new object lacks the interface, that drop destroys it and `*object`
        // stays null. `guarded` turns an exception from a constructor into a result code.
        return guarded([&] { return owned(entry->create())->queryInterface(interfaceId, object); });
    }

    tresult PLUGIN_API setHostContext(FUnknown* /*context*/) override { return kNotImplemented; }

    tresult PLUGIN_API queryInterface(const TUID interfaceId, void** object) override {
        QUERY_INTERFACE(interfaceId, object, IPluginFactory::iid, IPluginFactory)
        QUERY_INTERFACE(interfaceId, object, IPluginFactory2::iid, IPluginFactory2)
        QUERY_INTERFACE(interfaceId, object, IPluginFactory3::iid, IPluginFactory3)
        return FObject::queryInterface(interfaceId, object);
    }

    // Both bases declare the reference counting, so these overrides lead the interface's calls to
    // the one count in `FObject`.
    uint32 PLUGIN_API addRef() override { return FObject::addRef(); }
    uint32 PLUGIN_API release() override { return FObject::release(); }

private:
    // Null for a negative index or one past the end, which the callers report as an invalid
    // argument.
    const PClassInfo2* findClass(int32 index) {
        return index >= 0 && index < countClasses() ? &catalogue.classes[static_cast<std::size_t>(index)].info
                                                    : nullptr;
    }

    const Catalogue& catalogue;
};

} // namespace

IPluginFactory* createPluginFactory() noexcept {
    try {
        // A local static is initialized once even if several threads call at the same time. If
        // `makeCatalogue` throws, it stays uninitialized and the next call tries again. The
        // factories keep a reference to it, so it has to outlive them.
        static const Catalogue catalogue = makeCatalogue();
        return new Vst3PluginFactory(catalogue);
    } catch (...) {
        return nullptr;
    }
}

const char* getSubCategories(const GenericPlugin& plugin) {
    using enum GenericPlugin::PluginType;
    switch (plugin.getPluginType()) {
    case instrument:
        // An instrument that also takes a side chain is listed among the effects as well.
        return plugin.isSideChainOn() ? "Instrument|Synth|Fx" : "Instrument|Synth";
    case filter:
        return "Fx|Filter";
    case delay:
        return "Fx|Delay";
    case dynamics:
        return "Fx|Dynamics";
    case equalizer:
        return "Fx|EQ";
    case distortion:
        return "Fx|Distortion";
    case analyzer:
        return "Fx|Analyzer";
    case reverb:
        return "Fx|Reverb";
    // Written out instead of a `default`, so that a compiler can warn when a new type is missing
    // here.
    case effect:
        break;
    }
    return "Fx";
}
