/*
 * Reads the screen's colour depth once, as bits per pixel times planes, and keeps it; 24 when no
 * screen context is had.
 */
#include "Display.h"

#include <windows.h>

int DisplayColorBits()
{
    static const int bits = [] {
        HDC screen = GetDC(nullptr);
        if (screen == nullptr)
            return 24;
        const int value = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
        ReleaseDC(nullptr, screen);
        return value;
    }();
    return bits;
}
