// The interface ids that the SDK's own sources leave to whoever uses them. Part of the target `vst3_sdk`.

#include <pluginterfaces/gui/iplugview.h>
#include <pslextensions/ipslgainreduction.h>
#include <pslextensions/ipslviewscaling.h>

DEF_CLASS_IID(Steinberg::IPlugView)
DEF_CLASS_IID(Steinberg::IPlugFrame)
DEF_CLASS_IID(Presonus::IGainReductionInfo)
DEF_CLASS_IID(Presonus::IPlugInViewScaling)
