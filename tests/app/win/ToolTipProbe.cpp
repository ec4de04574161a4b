// Looks on the desktop it runs on for a tool tip that is showing and writes its text, in
// UTF-8, to stdout: what the user reads in it. A tool tip answers WM_GETTEXT with the text it
// shows, also to another process.
//   ToolTipProbe.exe shown SECONDS    waits up to that long for a tool tip to show; writes its
//                                     text, or nothing when none showed
//   ToolTipProbe.exe hidden SECONDS   waits up to that long until no tool tip shows; exit status
//                                     1 when one still does
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

BOOL CALLBACK FindShownToolTip(HWND window, LPARAM found)
{
    wchar_t windowClass[64] = {};
    GetClassNameW(window, windowClass, 64);
    if (lstrcmpiW(windowClass, TOOLTIPS_CLASSW) != 0 || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

HWND ShownToolTip()
{
    HWND found = nullptr;
    EnumWindows(FindShownToolTip, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string Utf8TextOf(HWND window)
{
    wchar_t text[512] = {};
    SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    char bytes[2048] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "shown") != 0 && std::strcmp(argv[1], "hidden") != 0)) {
        std::fputs("usage: ToolTipProbe shown|hidden SECONDS\n", stderr);
        return 2;
    }
    const bool untilShown = std::strcmp(argv[1], "shown") == 0;
    const DWORD end = GetTickCount() + static_cast<DWORD>(std::atoi(argv[2])) * 1000;
    do {
        const HWND tip = ShownToolTip();
        if (untilShown && tip != nullptr) {
            const std::string text = Utf8TextOf(tip);
            std::fwrite(text.data(), 1, text.size(), stdout);
            return 0;
        }
        if (!untilShown && tip == nullptr)
            return 0;
        Sleep(50);
    } while (static_cast<int>(end - GetTickCount()) > 0);
    return untilShown ? 0 : 1;
}
