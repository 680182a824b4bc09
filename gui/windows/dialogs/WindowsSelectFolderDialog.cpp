/*
 * Asks for a folder with the shell's folder browser and stores it in path with a trailing
 * backslash. run() prepares the prompt and the start folder, and browseForFolder() shows the
 * dialog within the scope of a ModalLoop. When nothing is chosen or the root goes away, run()
 * returns false and leaves path as it was.
 */
#include "gui/windows/dialogs/WindowsSelectFolderDialog.h"

#include "core/object/ScopeExit.h"
#include "core/windows/WideText.h"
#include "gui/windows/Handles.h"
#include "gui/windows/dialogs/ModalLoop.h"

#include <array>
#include <optional>

#include <shlobj.h>

namespace gui {
namespace {

// The start folder has to wait until the dialog is initialized. TRUE says that it is given as a
// path and not as an item list.
int CALLBACK selectStartFolder(HWND dialog, UINT message, LPARAM /*parameter*/, LPARAM startFolder) {
    if (message == BFFM_INITIALIZED)
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, startFolder);
    return 0;
}

std::optional<std::string> browseForFolder(HWND owner, const std::wstring& prompt, const std::wstring& startFolder) {
    // A host thread that runs multithreaded COM refuses OLE, and with it the dialog's new style. The old style works.
    const bool withOle = SUCCEEDED(OleInitialize(nullptr));
    // OleInitialize also succeeds on a thread that has OLE already, and that call needs its own
    // OleUninitialize too.
    const ScopeExit uninitialize([withOle] {
        if (withOle)
            OleUninitialize();
    });

    std::array<wchar_t, MAX_PATH> displayName{};
    BROWSEINFOW request{};
    request.hwndOwner = owner;
    request.pszDisplayName = displayName.data();
    request.lpszTitle = prompt.c_str();
    request.ulFlags = BIF_RETURNONLYFSDIRS | (withOle ? BIF_NEWDIALOGSTYLE : 0);
    request.lpfn = selectStartFolder;
    request.lParam = reinterpret_cast<LPARAM>(startFolder.c_str());

    // Null after a cancel. Declared after uninitialize, so the item list is freed before OLE is
    // shut down.
    const UniqueHandle<PIDLIST_ABSOLUTE, CoTaskMemFree> item(SHBrowseForFolderW(&request));
    std::array<wchar_t, MAX_PATH> chosen{};
    if (!item || !SHGetPathFromIDListW(item.get(), chosen.data()))
        return std::nullopt;
    return terminatedUtf16ToUtf8({chosen.data(), chosen.size()});
}

} // namespace

bool WindowsSelectFolderDialog::run() {
    if (!root)
        return false;
    std::wstring prompt = utf8ToUtf16(title.get());
    if (!prompt.empty() && !prompt.ends_with(L':'))
        prompt += L':';
    std::wstring startFolder = utf8ToUtf16(path.get());
    if (startFolder.ends_with(L'\\'))
        startFolder.pop_back();

    std::optional<std::string> chosen;
    {
        const ModalLoop modal(*root);
        chosen = browseForFolder(modal.owner(), prompt, startFolder);
        if (!chosen || !modal.rootAlive())
            return false;
    }
    path = chosen->ends_with('\\') ? *chosen : *chosen + '\\';
    return true;
}

} // namespace gui
