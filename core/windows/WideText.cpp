/*
 * Converts between UTF-8 and UTF-16 by calling the same Windows function twice: without a buffer
 * it returns the length needed, then it fills a string of that length.
 */
#include "core/windows/WideText.h"

#include <windows.h>

std::wstring utf8ToUtf16(std::string_view text) {
    const auto convert = [text](wchar_t* out, int capacity) {
        return MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out, capacity);
    };
    const int length = convert(nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    // Windows returns 0 for an empty text both times, so the lengths agree and the result is
    // empty.
    return convert(wide.data(), length) == length ? wide : std::wstring();
}

std::string utf16ToUtf8(std::wstring_view text) {
    const auto convert = [text](char* out, int capacity) {
        return WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out, capacity, nullptr,
                                   nullptr);
    };
    const int length = convert(nullptr, 0);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    return convert(narrow.data(), length) == length ? narrow : std::string();
}

std::string terminatedUtf16ToUtf8(std::wstring_view buffer) {
    // Without a zero, find gives npos and substr keeps the whole buffer.
    return utf16ToUtf8(buffer.substr(0, buffer.find(L'\0')));
}
