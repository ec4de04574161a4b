/*
 * Builds the error box's text and its stderr line. ErrorBoxText adds the closing period,
 * FailureLineText prefixes the failed file, and ReportLineText escapes line breaks so that the
 * line stays one line.
 */
#include "ErrorBoxText.h"

std::string ErrorBoxText(const std::string& message)
{
    if (message.empty())
        return message;
    // Every byte of a multi-byte character is above 127, so its last byte decides as well.
    const unsigned char last = static_cast<unsigned char>(message.back());
    // For example, "abc" ends in 'c' (99 > 46) and gains "."; "a)" ends in ')' (41) and stays as
    // it is.
    return last > '.' ? message + "." : message;
}

std::string FailureLineText(const std::string& failedFile, const std::string& boxText)
{
    if (failedFile.empty() || boxText.find(failedFile) != std::string::npos)
        return boxText;
    return failedFile + ": " + boxText;
}

std::string ReportLineText(const std::string& title, const std::string& text)
{
    std::string line = title + ": ";
    for (const char c : text) {
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else
            line += c;
    }
    return line + "\n";
}
