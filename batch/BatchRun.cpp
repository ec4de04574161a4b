#include "BatchRun.h"

#include "BatchPipeline.h"
#include "FileIdentity.h"
#include "FileSearch.h"
#include "PathRules.h"
#include "Process.h"

std::optional<std::string> GetStoredFileName(const std::string& path) { return FindStoredName(path); }

namespace {

// What the files cropped side by side may need together; a file that needs more runs alone.
constexpr std::size_t kBatchMemoryCap = std::size_t{1} << 30;

bool HasWildcards(const std::string& argument) { return NamePart(argument).find_first_of("*?") != std::string::npos; }

// The path under which the argument's file is read, or nothing when the argument names no
// selected file. The lookup and the check see the folder as a run of one file after another
// would: when an output still to be written may create the file, change which entry a pattern
// finds, or replace the file the argument reaches (under another name, letter case or link
// included), those outputs are written first.
std::optional<std::string> SelectedPathOf(const std::string& argument, TBatchPipeline& pipeline)
{
    if (HasWildcards(argument))
        pipeline.WriteAll();
    for (;;) {
        const std::optional<std::string> storedName = GetStoredFileName(argument);
        if (!storedName && !pipeline.Idle()) {
            pipeline.WriteAll();
            continue;
        }
        if (!storedName)
            return std::nullopt;
        const std::string joinedPath = JoinedPath(argument, *storedName);
        const std::optional<TFileIdentity> file = FileIdentityOf(joinedPath);
        if (!pipeline.Idle() && (!file || pipeline.MayChange(*file))) {
            pipeline.WriteAll();
            continue;
        }
        if (!IsSelectedFile(joinedPath))
            return std::nullopt;
        return joinedPath;
    }
}

// The file a crop is written to, decided when it is written. An output name that differs from
// the joined path only in letter case names the source itself, as it does where file names do
// not tell case apart: the crop replaces the source under the name it is stored with, and no
// second file appears beside it. Only a separate entry under exactly the output name, which a
// case-sensitive folder can hold beside the source, is replaced instead.
std::string FileToWrite(const TCropJob& job)
{
    if (!job.mayReplaceSource)
        return job.outputName;
    const std::optional<std::string> existing = GetStoredFileName(job.outputName);
    return !existing || *existing == NamePart(job.sourcePath) ? job.sourcePath : job.outputName;
}

}  // namespace

void RunBatch(const std::vector<std::string>& arguments, const TCurrentSettings& settings,
              bool paletteMode)
{
    TBatchPipeline pipeline(UsableProcessorCount(), kBatchMemoryCap, FileToWrite);
    for (const std::string& argument : arguments) {
        const std::optional<std::string> joinedPath = SelectedPathOf(argument, pipeline);
        if (!joinedPath)
            continue;
        // The settings are read in the order of the files, the crop texts first.
        TCropJob job{*joinedPath, settings.CropTexts(), paletteMode, {}, false};
        job.outputName = OutputNameFor(*joinedPath, settings.Naming());
        job.mayReplaceSource = DiffersOnlyInLetterCase(job.outputName, *joinedPath);
        pipeline.Submit(std::move(job));
        pipeline.WriteFinished();
    }
    pipeline.WriteAll();
}
