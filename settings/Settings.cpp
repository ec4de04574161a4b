/*
 * Finds velmora.ini beside the program's own file and moves the nine TStoredSettings keys of
 * section main between that file and the struct through TIniFile. The variants without From or To
 * only resolve that path from ProgramFilePath, and the others take any file, for tests.
 */
#include "Settings.h"

#include "Process.h"
#include "TIniFile.h"

namespace {

// The one section that both reading and writing use.
const std::string kSection = "main";

}  // namespace

std::string SettingsFilePathFor(std::string_view programPath, const TPathStyle& style)
{
    // ProgramFolderOf keeps the trailing delimiter, so appending is enough: /opt/v/velmora gives
    // /opt/v/velmora.ini. A path with no delimiter gives the bare name, which is relative to the
    // current folder.
    return ProgramFolderOf(programPath, style) + "velmora.ini";
}

std::string SettingsFilePath() { return SettingsFilePathFor(ProgramFilePath()); }

TStoredSettings ReadSettings(std::int32_t defaultLeft, std::int32_t defaultTop)
{
    return ReadSettingsFrom(SettingsFilePath(), defaultLeft, defaultTop);
}

TStoredSettings ReadSettingsFrom(const std::string& iniPath, std::int32_t defaultLeft,
                                 std::int32_t defaultTop)
{
    const TIniFile ini(iniPath);
    TStoredSettings settings;
    // The position defaults come from the caller, not from the struct's 205 and 126. The string
    // defaults repeat the struct's own initial values.
    settings.left = ini.ReadInteger(kSection, "left", defaultLeft);
    settings.top = ini.ReadInteger(kSection, "top", defaultTop);
    settings.x = ini.ReadString(kSection, "x", "0");
    settings.y = ini.ReadString(kSection, "y", "0");
    settings.xx = ini.ReadString(kSection, "xx", "100");
    settings.yy = ini.ReadString(kSection, "yy", "100");
    settings.nameBottom = ini.ReadString(kSection, "name_bottom", "_x");
    settings.nameTop = ini.ReadString(kSection, "name_top", "");
    settings.komoji = ini.ReadBool(kSection, "komoji", false);
    return settings;
}

void WriteSettings(const TStoredSettings& settings) { WriteSettingsTo(SettingsFilePath(), settings); }

void WriteSettingsTo(const std::string& iniPath, const TStoredSettings& settings)
{
    // Nine separate writes, changed or not: a refusal stops here and keeps the ones before it.
    TIniFile ini(iniPath);
    ini.WriteInteger(kSection, "left", settings.left);
    ini.WriteInteger(kSection, "top", settings.top);
    ini.WriteString(kSection, "x", settings.x);
    ini.WriteString(kSection, "y", settings.y);
    ini.WriteString(kSection, "xx", settings.xx);
    ini.WriteString(kSection, "yy", settings.yy);
    ini.WriteString(kSection, "name_bottom", settings.nameBottom);
    ini.WriteString(kSection, "name_top", settings.nameTop);
    ini.WriteBool(kSection, "komoji", settings.komoji);
}
