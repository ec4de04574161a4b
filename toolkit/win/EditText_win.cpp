/*
 * Converts between the system's ANSI code page and UTF-16 for edit controls, so callers work in
 * ANSI bytes while the controls count positions in UTF-16 units. SelectionOf and SelectBytes map
 * positions each way by converting the text in front of a position and taking the converted
 * length.
 */
#include "ToolkitPrivate_win.h"

#include <algorithm>

namespace {

std::wstring WideOf(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    // The first call only measures the needed length; the second fills a buffer of exactly that
    // size.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string NarrowOf(const std::wstring& wide)
{
    if (wide.empty())
        return std::string();
    const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr,
                        nullptr);
    return text;
}

std::wstring WideWindowText(HWND hwnd)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The byte offset in the ANSI text of a position the control counts in UTF-16 units.
std::size_t BytesBefore(const std::wstring& wide, DWORD position)
{
    // For "aあb" in a code page where あ takes two bytes, position 2 covers "aあ", which converts to
    // 3 bytes.
    return NarrowOf(wide.substr(0, std::min<std::size_t>(position, wide.size()))).size();
}

// The control's position of a byte offset into its ANSI text.
WPARAM PositionOf(const std::string& text, std::size_t bytes)
{
    // The reverse of BytesBefore: in "aあb", byte offset 3 covers "aあ", which is 2 UTF-16 units.
    return static_cast<WPARAM>(WideOf(text.substr(0, std::min(bytes, text.size()))).size());
}

}  // namespace

std::string WindowText(HWND hwnd)
{
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string TypedCharacter(WPARAM utf16Unit) { return NarrowOf(std::wstring(1, static_cast<wchar_t>(utf16Unit))); }

TByteSelection SelectionOf(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring wide = WideWindowText(edit);
    return {BytesBefore(wide, start), BytesBefore(wide, end)};
}

void SelectBytes(HWND edit, std::size_t start, std::size_t end)
{
    const std::string text = WindowText(edit);
    // The text is read again, so the offsets are mapped against what the control now holds.
    SendMessageW(edit, EM_SETSEL, PositionOf(text, start), static_cast<LPARAM>(PositionOf(text, end)));
}
