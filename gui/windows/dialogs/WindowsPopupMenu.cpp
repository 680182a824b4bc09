/*
 * Shows a menu as a native Win32 popup and returns the chosen item. track() first lets the window
 * repaint, then builds the native menu along with a flat list of its items, and uses that list to
 * turn the command id that comes back into an item.
 */
#include "gui/windows/dialogs/WindowsPopupMenu.h"

#include "core/windows/WideText.h"
#include "gui/windows/Handles.h"
#include "gui/windows/WindowsControl.h"

namespace gui {
namespace {

using MenuHandle = UniqueHandle<HMENU, DestroyMenu>;

/// A single ampersand would underline the next letter.
std::wstring literalTitle(const std::string& title) {
    std::wstring escaped;
    // Cut & Paste becomes Cut && Paste, which shows one ampersand.
    for (const wchar_t character : utf8ToUtf16(title))
        escaped.append(character == L'&' ? 2 : 1, character);
    return escaped;
}

/// Appends each visible item to `commands`; its command id is its position there, counted from 1.
MenuHandle buildMenu(const Menu& menu, std::vector<MenuItem*>& commands) {
    MenuHandle native(CreatePopupMenu());
    // Hidden items leave no gap: this counts the inserted ones, while index counts them all.
    UINT position = 0;
    for (int index = 0; index < menu.itemCount(); ++index) {
        MenuItem& item = menu.itemAt(index);
        if (!item.visible)
            continue;
        commands.push_back(&item);
        std::wstring title = literalTitle(item.title);

        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_TYPE;
        info.fType = item.isSeparator() ? MFT_SEPARATOR : MFT_STRING;
        info.fState = (item.checked ? MFS_CHECKED : 0) | (item.enabled ? 0 : MFS_DISABLED);
        // Must be read before the sub-menu appends its own items: with A, B holding B1, and C, the
        // ids are 1, 2, 3 for B1, and 4.
        info.wID = static_cast<UINT>(commands.size());
        info.dwTypeData = title.data();
        // The parent destroys its sub-menus.
        info.hSubMenu = item.itemCount() > 0 ? buildMenu(item, commands).release() : nullptr;
        InsertMenuItemW(native.get(), position++, TRUE, &info);
    }
    return native;
}

} // namespace

WindowsPopupMenu::WindowsPopupMenu(WindowsControl& rootControl) : PopupMenu(rootControl.ui()), root(&rootControl) {}

MenuItem* WindowsPopupMenu::track(const Rect& below) {
    // UpdateWindow paints at once, and what runs then may destroy this menu or the window.
    const SafePointer self(this);
    if (root)
        UpdateWindow(root->window());
    if (!self || !root)
        return nullptr;

    std::vector<MenuItem*> commands;
    const MenuHandle native = buildMenu(*this, commands);
    const int command = root->trackMenu(native.get(), {below.left, below.bottom});
    // Ids start at 1, so 0 gives no item, and id 3 is commands[2].
    return command >= 1 && command <= std::ssize(commands) ? commands[command - 1] : nullptr;
}

} // namespace gui
