#pragma once

#include "framework/model/GenericPlugin.h"
#include "framework/model/TransformSource.h"
#include "product/NoctaParameters.h"

/// The gate's model: what hosts and the editor talk to.
class NoctaPlugin final : public GenericPlugin, public NoctaParameters {
public:
    static constexpr char productName[] = "Nocta";
    static constexpr char stateMagic[] = "ONcr";
    static constexpr int presetFormatVersion = 2;

    // In logical pixels.
    static constexpr int editorWidth = 620;
    static constexpr int normalEditorHeight = 321;
    static constexpr int expertEditorHeight = 450;

    /// The curve that the controls describe. It leaves out the character that each style adds. Any thread.
    class NoctaTransformSource : public TransformSource {
    public:
        explicit NoctaTransformSource(const NoctaPlugin& plugin) : plugin(plugin) {}

        float getThresholdLevel() const override;
        float transform(float inputDb) const override;

        /// Lets a display move the curve's corner onto a pixel.
        virtual float snapLevel(float levelDb) const { return levelDb; }

    private:
        const NoctaPlugin& plugin;
    };

    explicit NoctaPlugin(int numChannels);
    ~NoctaPlugin() override;

    const NoctaTransformSource transformSource{*this};

    std::string getStateMagic() const override { return stateMagic; }
    PluginType getPluginType() const override { return PluginType::dynamics; }
    bool getDisplayData(DisplayDataKind kind, std::span<const float> input, std::span<float> output) const override;

    bool hasEditor() const override { return true; }
    int getEditorWidth() const override { return editorWidth; }
    int getEditorHeight() const override { return expertMode.getRawValue() ? expertEditorHeight : normalEditorHeight; }
    int getMaxEditorHeight() const override { return expertEditorHeight; }

    void refreshLatency() override { updateLatency(); }

private:
    void createSharedObjects(const std::string& name) override;
    void onParameterChanged(int index) override;
    void updateLatency();
};
