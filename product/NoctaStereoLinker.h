#pragma once

#include "dsp/mixing/Router.h"
#include "dsp/mixing/VolumeFilter.h"
#include "product/NoctaProcessor.h"

#include <cstdint>
#include <deque>

/// Decides what each channel's detector hears: the louder of the two side chains, weighted by the channel's mix and,
/// in expert mode, scaled by its level. The linker that the user hears while auditioning blends the two instead, so
/// that both can be heard; the detection's own goes on taking the louder.
class NoctaProcessor::NoctaStereoLinker final : public DynamicsEngine::AbstractStereoLinker, private PropertyOwner {
public:
    enum class Use { detection, audition };

    /// Binds itself to the processor's parameters, so it must live as long as they are applied.
    NoctaStereoLinker(wave::Environment& environment, NoctaProcessor& processor, Use use);

    void setInput(int channel, wave::Producer* source) override;
    [[nodiscard]] bool givesEveryChannelTheSame() const override;

private:
    /// The road to one output.
    struct Path {
        Path(wave::Environment& environment, int numChannels, PropertyOwner* listener);

        Property<float> mix; ///< -1 hears the first channel only, 1 the second, 0 both.
        Mixer mixer;
        VolumeFilter level;
        Router selector;
    };

    void processOutputs(std::span<float* const> out, int numSamples, wave::Trigger trigger) override;
    void propertyChanged(AbstractProperty& property) override;
    void setChannelGains(Path& path) const;
    bool blends() const { return use == Use::audition && modes.isAuditioning(); }

    const Use use;
    Modes modes{this};
    std::deque<Path> paths;
    // The ends of `paths`, which never move, kept since the linker looks at both in every block. One path in mono.
    Path* firstPath = nullptr;
    Path* lastPath = nullptr;
    /// The shortcut era in which the paths were last found alike. They part only when a gain, a mix or a switch
    /// moves, and each of those ends the shortcuts, so until then the check costs one comparison.
    mutable std::uint64_t alikeEra = 0;
};
