/*
 * Stores the module's own handle when a process loads it.
 */
#include "core/windows/WindowsModule.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH)
        setModuleHandle(instance);
    return TRUE;
}
