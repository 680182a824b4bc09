#include "gui/windows/dialogs/WindowsOpenSaveDialog.h"

#include "core/windows/WideText.h"
#include "gui/windows/dialogs/ModalLoop.h"

#include <array>

#include <commdlg.h>

namespace gui {

bool WindowsOpenSaveDialog::run() {
    if (!root)
        return false;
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
    // The current directory is the host's.
    request.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;
    {
        const ModalLoop modal(*root);
        request.hwndOwner = modal.owner();
        const bool confirmed = mode == Mode::open ? GetOpenFileNameW(&request) : GetSaveFileNameW(&request);
        if (!confirmed || !modal.rootAlive())
            return false;
    }
    path = terminatedUtf16ToUtf8({chosen.data(), chosen.size()});
    return true;
}

} // namespace gui
