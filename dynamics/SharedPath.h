#pragma once

#include "core/object/Property.h"
#include "dynamics/DynamicsEngine.h"
#include "dynamics/ScopedBindings.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <utility>
#include <vector>

/// Computes the gain of two fully linked channels once: the second channel's VCAs then take their gain from the
/// first's, and the second's own modules on that path rest. Where a VCA's look-ahead is the same in both too, the
/// second takes the first's delayed gain factor as well, once their gain delays agree, and its own delay and
/// conversion rest.
///
/// A VCA's gain is the same in both channels when every slot into it is the same in both, recursively: a global
/// slot is, and so is one from a module whose inputs all are, whose state is the same, and that keeps no state of
/// its own besides what `Processor` can compare and copy. A detector hears the stereo link instead of its input,
/// which counts as the same while the link is full and the linker gives every channel the same samples. Audio
/// and trigger inputs differ.
///
/// Sharing begins only while the states of those modules agree to the last bit, as after a reset, and no
/// detector's switch from RMS to peak still fades, which would run one channel's RMS filter and not the other's.
/// When it ends, the second channel's modules take over the first's states, as if they had run all along. The
/// analysis runs after a change of parameters and, while it finds nothing to share but for a reason that may pass by
/// itself, every 16 blocks; what the routing rules out waits for a change of parameters. In between, a
/// block that shares asks the linkers only after the engine's shortcuts have ended, since their answer stands until
/// then, and compares each pair of full-scale switches; a factor that could not be taken yet is tried again every 16
/// blocks, which compares the two gain delays. Nothing per sample: it spares the second channel its detectors,
/// envelopes, gain curves and, with look-ahead, its gain delay, which in Classic is a fifth of the gate's work.
class DynamicsEngine::SharedPath {
public:
    /// Made by the engine's `setUp`, before any processor. Allocates.
    explicit SharedPath(DynamicsEngine& engine);

    /// The parameters or the routing may have changed.
    void invalidate() { stale = true; }

    /// Sharing is on at first.
    void allow(bool allowed) {
        enabled = allowed;
        stale = true;
    }

    /// Starts or stops sharing as the settings and states allow. Audio thread, between blocks; never allocates.
    void update();

    [[nodiscard]] bool isSharing() const { return sharing; }

    /// Ends the sharing for a processor that goes. If it is one of the two that share, the other keeps its own
    /// gains without any state handed over; a second channel that stays takes over the first's states, as at any end.
    void forget(const Processor& leaving);

private:
    enum class Verdict : std::int8_t { unknown, visiting, same, differs };

    struct ModuleRef {
        ModuleKind kind = ModuleKind::input;
        int index = -1;

        bool operator==(const ModuleRef&) const = default;
    };

    void analyse();
    void start();
    /// Gives the second channel its own gains back, without handing over any state.
    void release();
    /// Lets the second channel's VCAs take the first's gain factors where their states allow, and notes whether any
    /// is left to try again.
    void takeGainFactors();
    /// Hands the first channel's states to the second and ends the sharing. Tells whether there was a sharing and
    /// every state could be handed over.
    bool stop();

    /// `handedOver`: the modules of the sharing that just ended have been given the first channel's states.
    [[nodiscard]] bool statesAgree(bool handedOver) const;
    [[nodiscard]] bool linkersAgree() const;
    /// The same while sharing, from what `start` kept.
    [[nodiscard]] bool linkersStillAgree();
    /// Asks the linkers again after the shortcuts have ended, and keeps the era if they agree.
    [[nodiscard]] bool linkersAgreeInNewEra();
    /// The verdict kept, or the one that `decide` reaches, which is then kept. A look-up that comes back round to
    /// a verdict still being reached finds it not the same.
    template <typename Decide>
    [[nodiscard]] static bool remembered(Verdict& verdict, Decide decide);
    [[nodiscard]] bool targetIsSame(int target);
    [[nodiscard]] bool sourceIsSame(int source);
    [[nodiscard]] bool moduleIsSame(ModuleKind kind, int index);
    [[nodiscard]] bool detectorIsSame(int index);
    [[nodiscard]] bool controlsAreSame(ModuleKind kind, int index, std::initializer_list<int> targets);

    DynamicsEngine& engine;
    ScopedBindings bindings;
    std::deque<Property<int>> detectorModes; ///< As applied: 0 follows the peak level, 1 its RMS.

    std::vector<Verdict> targetVerdicts;
    std::vector<Verdict> sourceVerdicts;
    std::vector<ModuleRef> sourceModules; ///< The module behind each source; none for the fixed sources.
    /// What the last analysis found, and what the present sharing rests on.
    struct Finding {
        std::vector<ModuleRef> modules; ///< Those found the same in both channels, on the way to the VCAs.
        std::vector<bool> vcas;
        /// Of those VCAs, the ones whose look-ahead is the same too, so that the second can take the first's factor.
        std::vector<bool> factors;

        bool operator==(const Finding&) const = default;
    };
    Finding found;
    Finding shared;
    /// The channels of the present sharing, kept because a processor may come or go before the sharing ends.
    Processor* leader = nullptr;
    Processor* follower = nullptr;
    /// The full-scale switch of each detector in the leader and the follower.
    std::vector<std::pair<const Property<bool>*, const Property<bool>*>> fullScaleSwitches;
    /// The engine's shortcut era in which the linkers last gave every channel the same.
    std::uint64_t linkersAgreedEra = 0;

    bool enabled = true;
    bool stale = true;
    bool verdictsMayChange = false; ///< A verdict of the last analysis rested on something that changes by itself.
    /// Whether an analysis without a change of parameters may find more than the last: it found a gain that could be
    /// shared but for the states or the linkers, or its verdicts may change.
    bool retryMayFind = true;
    bool sharing = false;
    bool factorsWaiting = false; ///< While sharing: a VCA could take the first's factor but for its state.
    /// Until the next analysis while nothing is shared, or the next try at the factors while sharing.
    int blocksUntilRetry = 0;
};
