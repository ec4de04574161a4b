/*
 * Builds the caption from the program file's name part, cutting at the first dot.
 */
#include "AppTitle.h"

#include "LetterCase.h"

std::string ApplicationTitle(std::string_view programPath, const TPathStyle& style)
{
    std::string name = NamePart(programPath, style);
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    if (name.empty())
        return name;
    // Measured whole, so a multi-byte first character stays intact.
    const std::size_t first = style.CharLength(name, 0);
    return name.substr(0, first) + LowerCaseAscii(std::string_view(name).substr(first), style.Encoding());
}
