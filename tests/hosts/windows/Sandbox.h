#pragma once

#include "tools/host/EditorWindow.h"

/// Keeps the built modules loaded with some of their imports replaced, to watch and confine them from outside.
///
/// Their heap calls and locks are counted. They see a new user with a non-ASCII name and no settings. Their menus and
/// message boxes are answered at once, file dialogs are cancelled and no web page opens. Only one may exist at a time.
class Sandbox {
public:
    struct MenuItem {
        std::string text;
        UINT command;
    };

    /// While it lives, the modules' heap calls and locks on this thread count as those of an audio thread.
    struct AudioScope {
        AudioScope();
        ~AudioScope();
    };

    Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;
    ~Sandbox();

    static std::unique_ptr<HostedPlugin> load(HostedPlugin::Api api, int numChannels = 2);

    // With a trailing separator.
    static std::string presetFolder();
    static std::string dataFolder();
    static std::string settingsKey();

    /// Drags with the left button, or clicks where the two points are the same. In the editor's pixels.
    static void drag(const EditorWindow& window, POINT from, POINT to);

    /// What the modules have taken from the heap and not given back.
    std::atomic<std::int64_t> heapBlocks{0};
    std::atomic<std::int64_t> heapBytes{0};
    std::atomic<int> audioThreadHeapCalls{0};
    std::atomic<int> audioThreadLocks{0};

    /// Gets the enabled items of a menu and of its sub-menus, and returns the chosen command or 0.
    std::function<UINT(const std::vector<MenuItem>&)> answerMenu;
    /// The text of the last message box.
    std::string message;

private:
    std::vector<std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&FreeLibrary)>> modules;
};
