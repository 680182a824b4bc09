/*
 * Shows the system's open or save dialog and stores the chosen file in path. run() converts its
 * settings to UTF-16, shows the dialog inside a ModalLoop and returns false, with path unchanged,
 * when the user cancels, the dialog fails or the root is gone.
 */
#include "gui/windows/dialogs/WindowsOpenSaveDialog.h"

#include "core/windows/WideText.h"
#include "gui/windows/dialogs/ModalLoop.h"

#include <array>
#include <string>

#include <commdlg.h>

namespace gui {
namespace {

/// The current directory is the host's. An open dialog moves it to the chosen file's folder whatever its flags say.
class CurrentDirectoryKeeper {
public:
    CurrentDirectoryKeeper() {
        // The first call counts the terminating null, the second does not: for C:\a they return 5
        // and 4. A failure leaves the string empty, and nothing is restored.
        saved.resize(GetCurrentDirectoryW(0, nullptr));
        saved.resize(GetCurrentDirectoryW(static_cast<DWORD>(saved.size()), saved.data()));
    }
    CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
    CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;
    ~CurrentDirectoryKeeper() {
        if (!saved.empty())
            SetCurrentDirectoryW(saved.c_str());
    }

private:
    std::wstring saved;
};

} // namespace

bool WindowsOpenSaveDialog::run() {
    if (!root)
        return false;
    // The dialog wants null-separated pairs with two nulls at the end: Text|*.txt becomes Text,
    // null, *.txt, null, null.
    std::wstring fileTypes = utf8ToUtf16(filter.get() + "||");
    std::ranges::replace(fileTypes, L'|', L'\0');
    const std::wstring folder = utf8ToUtf16(initialFolder.get());
    const std::wstring extension = utf8ToUtf16(defaultExtension.get());
    std::array<wchar_t, MAX_PATH> chosen{};

    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.lpstrFilter = fileTypes.c_str();
    request.lpstrFile = chosen.data();
    request.nMaxFile = static_cast<DWORD>(chosen.size());
    request.lpstrInitialDir = folder.c_str();
    request.lpstrDefExt = extension.c_str();
    request.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    {
        const ModalLoop modal(*root);
        request.hwndOwner = modal.owner();
        // Declared after modal, so the directory is restored before the other windows take input
        // again.
        const CurrentDirectoryKeeper hostsDirectory;
        const bool confirmed = mode == Mode::open ? GetOpenFileNameW(&request) : GetSaveFileNameW(&request);
        // The editor may have been closed meanwhile, so this way out touches no member.
        if (!confirmed || !modal.rootAlive())
            return false;
    }
    path = terminatedUtf16ToUtf8({chosen.data(), chosen.size()});
    return true;
}

} // namespace gui
