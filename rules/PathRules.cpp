/*
 * Splits paths into folder, name and extension after one walk over whole characters in a path
 * style's encoding, so a byte inside a multi-byte character is never taken for a delimiter or dot.
 * FindMarks records the last delimiter, the character before it and the last dot after it, and
 * each public function cuts the path at those marks. The native style is chosen at build time:
 * backslash with CP932 on Windows, slash with UTF-8 elsewhere.
 */
#include "PathRules.h"

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Where the interesting characters of a path are, found in one walk over its characters.
struct TPathMarks {
    std::size_t lastDelimiter = kNone;        // start of the last delimiter
    std::size_t beforeLastDelimiter = kNone;  // start of the character in front of it
    std::size_t lastDot = kNone;              // start of the last "." after that delimiter
};

TPathMarks FindMarks(std::string_view path, const TPathStyle& style)
{
    TPathMarks marks;
    std::size_t previous = kNone;
    for (std::size_t pos = 0; pos < path.size();) {
        const std::size_t length = style.CharLength(path, pos);
        if (length == 1 && style.IsDelimiter(path[pos])) {
            marks.lastDelimiter = pos;
            marks.beforeLastDelimiter = previous;
            // A delimiter forgets earlier dots, so a dot in a folder name is no extension.
            marks.lastDot = kNone;
        } else if (length == 1 && path[pos] == '.') {
            marks.lastDot = pos;
        }
        previous = pos;
        pos += length;
    }
    return marks;
}

}  // namespace

const TPathStyle& PosixPathStyle()
{
    static const TPathStyle style('/', false, Utf8Encoding());
    return style;
}

const TPathStyle& WindowsPathStyle()
{
    static const TPathStyle style('\\', true, Cp932Encoding());
    return style;
}

#ifdef _WIN32
const TPathStyle& NativePathStyle() { return WindowsPathStyle(); }
#else
const TPathStyle& NativePathStyle() { return PosixPathStyle(); }
#endif

std::string FolderPart(std::string_view path, const TPathStyle& style)
{
    const TPathMarks marks = FindMarks(path, style);
    if (marks.lastDelimiter == kNone)
        return {};
    std::size_t end = marks.lastDelimiter + 1;
    const bool isSeparator = path[marks.lastDelimiter] == style.Separator();
    const bool keepSeparator = marks.beforeLastDelimiter == kNone ||
                               (style.CharLength(path, marks.beforeLastDelimiter) == 1 &&
                                style.IsDelimiter(path[marks.beforeLastDelimiter]));
    // The separator is dropped unless it stands first or follows another delimiter, so '/usr/bin'
    // gives '/usr' but '/x' keeps '/'.
    if (isSeparator && !keepSeparator)
        --end;
    return std::string(path.substr(0, end));
}

std::string NamePart(std::string_view path, const TPathStyle& style)
{
    const TPathMarks marks = FindMarks(path, style);
    if (marks.lastDelimiter == kNone)
        return std::string(path);
    return std::string(path.substr(marks.lastDelimiter + 1));
}

std::string Extension(std::string_view path, const TPathStyle& style)
{
    const TPathMarks marks = FindMarks(path, style);
    if (marks.lastDot == kNone)
        return {};
    // The dot is included: 'pic.jpg' gives '.jpg'.
    return std::string(path.substr(marks.lastDot));
}

std::string ChangeExtension(std::string_view path, std::string_view extension, const TPathStyle& style)
{
    const TPathMarks marks = FindMarks(path, style);
    // The dot comes from extension: 'a.jpg' with '.bmp' gives 'a.bmp'; with no dot in the path the
    // extension is appended.
    std::string result(path.substr(0, marks.lastDot == kNone ? path.size() : marks.lastDot));
    result += extension;
    return result;
}

std::string JoinPath(std::string_view folder, std::string_view name, const TPathStyle& style)
{
    std::string result(folder);
    // One separator is always added, even after a folder that ends in one.
    result += style.Separator();
    result += name;
    return result;
}

std::string ProgramFolderOf(std::string_view programPath, const TPathStyle& style)
{
    const TPathMarks marks = FindMarks(programPath, style);
    if (marks.lastDelimiter == kNone)
        return {};
    // Unlike FolderPart, the trailing delimiter is kept: '/opt/v/velmora' gives '/opt/v/'.
    return std::string(programPath.substr(0, marks.lastDelimiter + 1));
}
