/*
 * Lays out product and maker details as labels on the shared dialog picture, at fixed offsets from
 * the style's content origin. The labels let clicks through, so a click on a text closes the
 * dialog as well.
 */
#include "editor/maker/AboutDialog.h"

#include "core/math/Rounding.h"
#include "core/version/VersionInfo.h"
#include "editor/frame/GenericPluginInterface.h"
#include "editor/frame/MakerAddresses.h"
#include "gui/widgets/Image.h"
#include "gui/widgets/Label.h"

namespace {

constexpr float wordSizeGap = 6.0f;
constexpr int wordSizeOpacity = 160;

} // namespace

AboutDialog::AboutDialog(GenericPluginInterface& owner, const Style& dialogStyle) : GenericDialog(owner, dialogStyle) {
    background().clickedEvent.setPrimaryHandler(this, &AboutDialog::close);

    const VersionInfo& product = owner.plugin().getVersionInfo();
    addLabel(0, 0, product.getFullNameWithVersion()).line().bold = true;
    const gui::Label& version = addLabel(0, 16, "version " + formatVersion(product.getVersion()));
    // Placed from the measured width of the version text, which varies with the number: 80.7 wide
    // plus the gap of 6 gives 86.7, cut to 86.
    addLabel(truncateToInt(version.width() + wordSizeGap), 16, "(64-bit)").opacity = wordSizeOpacity;
    addLabel(0, 42, makerAddress::supportMail);
    addLabel(0, 58, makerAddress::webSite);
    addLabel(0, 142, product.getLegalNotice());
    addLabel(0, 168, "VST Plugin Technology by Steinberg");
}

void AboutDialog::close() {
    editor().closeDialog(*this);
}
