#include "TIniFile.h"

#include <vector>

#include "Errors.h"
#include "Files.h"
#include "IniText.h"
#include "IntegerText.h"
#include "Messages.h"

namespace {

// A read buffer of 2048 bytes holds a value of 2047 and its terminating zero.
constexpr std::size_t kMaxValueLength = 2047;
// Reading stops here, so a stray huge file costs bounded time and memory.
constexpr std::size_t kMaxTextSize = 16 * 1024 * 1024;

// The file's text as it is now; a file cut at the reading limit keeps whole lines only, so
// that no value is read cut short.
TTextFile LoadFileText(const std::string& path)
{
    TTextFile file = ReadTextFile(path, kMaxTextSize);
    if (!file.complete)
        file.text.resize(file.text.rfind('\n') + 1);
    return file;
}

std::vector<std::uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TIniFile::TIniFile(std::string path) : path(std::move(path)) {}

// Every write is finished, its bytes flushed, before it returns: nothing is held back to write out.
TIniFile::~TIniFile() = default;

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const
{
    const TTextFile file = LoadFileText(path);
    const std::optional<std::string> value = FindIniValue(file.text, section, key);
    if (!value)
        return fallback;
    return value->substr(0, kMaxValueLength);
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                                   std::int32_t fallback) const
{
    return StrToIntDef(ReadString(section, key, ""), fallback);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value)
{
    const TTextFile file = LoadFileText(path);
    // A file that cannot be read whole cannot be rewritten without losing what it holds.
    if (file.state == TTextFileState::Unusable || !file.complete)
        throw EIniFileException(Messages::CannotWriteSettings(path));
    const std::string updated = SetIniValue(file.text, section, key, value);
    try {
        ReplaceFileContents(path, BytesOf(updated));
    } catch (const EFCreateError&) {  // callers know one refusal of the INI file: its own
        throw EIniFileException(Messages::CannotWriteSettings(path));
    } catch (const EWriteError&) {  // the same, for a disk that ran full
        throw EIniFileException(Messages::CannotWriteSettings(path));
    }
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, std::int32_t value)
{
    WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}
