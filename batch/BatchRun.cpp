#include "BatchRun.h"

#include "FailedFile.h"
#include "FileSearch.h"
#include "JpegEncode.h"
#include "JpegRegion.h"
#include "PathRules.h"

std::optional<std::string> GetStoredFileName(const std::string& path) { return FindStoredName(path); }

namespace {

// The file a crop is written to. An output name that differs from the joined path only in
// letter case names the source itself, as it does where file names do not tell case apart: the
// crop replaces the source under the name it is stored with, and no second file appears beside
// it. Only a separate entry under exactly the output name, which a case-sensitive folder can
// hold beside the source, is replaced instead.
std::string FileToWrite(const std::string& outputName, const std::string& joinedPath)
{
    if (!DiffersOnlyInLetterCase(outputName, joinedPath))
        return outputName;
    const std::optional<std::string> existing = GetStoredFileName(outputName);
    return !existing || *existing == NamePart(joinedPath) ? joinedPath : outputName;
}

// Decodes, cuts and writes one selected file. Its pictures belong to this frame, so they are
// released on every path out of it, a failure included. The crop is decoded from only the part
// of the file it needs, exactly as the full decode would give it.
void CropOne(const std::string& joinedPath, const TCurrentSettings& settings, bool paletteMode)
{
    const TFileAtWork atWork(joinedPath);
    const TBitmap crop = LoadAndCutCrop(joinedPath, settings.CropTexts(), paletteMode);
    const std::string outputName = OutputNameFor(joinedPath, settings.Naming());
    SaveCropPicture(crop, FileToWrite(outputName, joinedPath));
}

}  // namespace

void RunBatch(const std::vector<std::string>& arguments, const TCurrentSettings& settings,
              bool paletteMode)
{
    for (const std::string& argument : arguments) {
        const std::optional<std::string> storedName = GetStoredFileName(argument);
        if (!storedName)
            continue;
        const std::string joinedPath = JoinedPath(argument, *storedName);
        if (!IsSelectedFile(joinedPath))
            continue;
        CropOne(joinedPath, settings, paletteMode);
    }
}
