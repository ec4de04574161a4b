// The path rules: folder part, name part, extension, changing the extension and joining.
//
// A path is text of the system's narrow encoding (TextEncoding.h) and is examined character by
// character in its style: the bytes of a multi-byte character are taken whole, so none of them
// ever counts as a separator or a dot, and the character before a position is the whole
// character in front of it. A style says which characters end a folder (the separator, and on
// drive-letter systems ":") and which encoding a path is walked by; the callers never need to
// know which style is in use. Both styles are always there, so each can be tested anywhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "TextEncoding.h"

class TPathStyle {
public:
    TPathStyle(char separator, bool hasDrivePrefix, const TTextEncoding& encoding)
        : separator(separator), hasDrivePrefix(hasDrivePrefix), encoding(encoding)
    {
    }
    // The character written between a folder part and a name.
    char Separator() const { return separator; }
    // True for a character that ends a folder part: the separator, or a drive prefix's ":".
    bool IsDelimiter(char c) const { return c == separator || (hasDrivePrefix && c == ':'); }
    // The number of bytes of the character that starts at text[pos] (at least 1).
    std::size_t CharLength(std::string_view text, std::size_t pos) const { return encoding.CharLength(text, pos); }
    const TTextEncoding& Encoding() const { return encoding; }

private:
    char separator;
    bool hasDrivePrefix;
    const TTextEncoding& encoding;
};

// "/" separates, there is no drive prefix, and paths are UTF-8.
const TPathStyle& PosixPathStyle();
// "\" separates, ":" ends a drive prefix such as C:, and paths are CP932.
const TPathStyle& WindowsPathStyle();
// The style of the platform the program runs on.
const TPathStyle& NativePathStyle();

// The path up to its last delimiter; the final separator is kept only when the character
// before it is a delimiter too, or when it is the path's first character. Empty without one.
std::string FolderPart(std::string_view path, const TPathStyle& style = NativePathStyle());
// What follows the last delimiter; the whole path when there is none.
std::string NamePart(std::string_view path, const TPathStyle& style = NativePathStyle());
// From the last "." to the end, when no delimiter follows that dot; otherwise empty.
std::string Extension(std::string_view path, const TPathStyle& style = NativePathStyle());
// The path without its extension, followed by the new one (which may be empty).
std::string ChangeExtension(std::string_view path, std::string_view extension,
                            const TPathStyle& style = NativePathStyle());
// folder, the separator, name: no check for a separator that is already there.
std::string JoinPath(std::string_view folder, std::string_view name,
                     const TPathStyle& style = NativePathStyle());
// The folder of a program's own file: its path up to and including its last delimiter, so
// that a file name can follow directly (C:\velmora.exe gives C:\). Empty without a delimiter.
std::string ProgramFolderOf(std::string_view programPath, const TPathStyle& style = NativePathStyle());
