#pragma once

#include <string>

/// Hands a document or a web address to the shell.
void shellOpen(const std::string& pathOrAddress);

/// True when the calling thread shows a window, and so runs a message loop.
bool threadHasVisibleWindow();

struct MonitorSize {
    int width = 0;
    int height = 0;
};

/// The largest width and the largest height among the monitors, in pixels; zeros when they cannot be listed.
MonitorSize getLargestMonitorSize();
