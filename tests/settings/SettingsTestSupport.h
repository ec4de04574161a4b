// What the settings tests share: the defaults of a first start and a readable form of the nine
// values.
#pragma once

#include <functional>
#include <string>

#include "Settings.h"

// All nine values in the file's own words, so that a failed comparison shows every one.
inline std::string Describe(const TStoredSettings& s)
{
    return "left=" + std::to_string(s.left) + " top=" + std::to_string(s.top) + " x=" + s.x +
           " y=" + s.y + " xx=" + s.xx + " yy=" + s.yy + " name_bottom=" + s.nameBottom +
           " name_top=" + s.nameTop + " komoji=" + (s.komoji ? "1" : "0");
}

// The defaults of a first start, changed as the row says.
inline TStoredSettings DefaultsWith(const std::function<void(TStoredSettings&)>& change = {})
{
    TStoredSettings s;
    s.left = 205;
    s.top = 126;
    s.x = "0";
    s.y = "0";
    s.xx = "100";
    s.yy = "100";
    s.nameBottom = "_x";
    s.nameTop = "";
    s.komoji = false;
    if (change)
        change(s);
    return s;
}

// A text as a new settings file holds it: CR LF line ends on Windows, where its tools expect
// them, LF elsewhere.
inline std::string AsNewFile(const std::string& text)
{
#ifdef _WIN32
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
#else
    return text;
#endif
}

constexpr const char* kDefaultsFile =
    "[main]\nleft=205\ntop=126\nx=0\ny=0\nxx=100\nyy=100\nname_bottom=_x\nname_top=\nkomoji=0\n";
