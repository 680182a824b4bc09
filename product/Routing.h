#pragma once

#include "dsp/mixing/Router.h"

// Every switch in the gate's graph is a router with two inputs, so that every change of mode is a short crossfade.

inline void connectSwitch(Router& router, wave::Producer& whenOff, wave::Producer& whenOn) {
    router.setInput(0, &whenOff);
    router.setInput(1, &whenOn);
}

inline void setSwitch(Router& router, bool on) {
    router.selection = on ? 1 : 0;
}
