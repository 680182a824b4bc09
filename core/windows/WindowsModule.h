#pragma once

#include <string>

#include <windows.h>

/// The module's entry point calls this when the module is loaded.
void setModuleHandle(HMODULE module);

/// This module, or the process's main module when no handle was kept.
HMODULE getModuleHandle();

/// The full path of a module's file, however long. Null means the process's main module.
std::string getModuleFileName(HMODULE module);
