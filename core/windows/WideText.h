#pragma once

#include <string>
#include <string_view>

// The system holds text as UTF-8 and converts it at each call into Windows. A failed conversion gives an empty text.

std::wstring utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::wstring_view text);

/// The text in a buffer that Windows filled: up to its first zero, and never past its end.
std::string terminatedUtf16ToUtf8(std::wstring_view buffer);
