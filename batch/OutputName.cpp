/*
 * Builds the paths the batch run reads and writes: a stored name joined to its argument's folder,
 * the test for a .JPG extension in any letter case, and an output name derived step by step from
 * the joined path.
 */
#include "OutputName.h"

#include "LetterCase.h"
#include "PathRules.h"

std::string JoinToFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : JoinPath(folder, name);
}

std::string JoinedPath(const std::string& argument, const std::string& storedName)
{
    return JoinToFolder(FolderPart(argument), storedName);
}

bool IsSelectedFile(const std::string& joinedPath)
{
    return UpperCaseAscii(Extension(joinedPath)) == ".JPG";
}

std::string OutputNameFor(const std::string& joinedPath, const TNamingSettings& naming)
{
    // Example: "pics/A.JPG" with suffix "_C", prefix "x" and lower case gives "pics/A_C", then
    // "pics/xA_C", then "pics/xa_c", and "pics/xa_c.jpg" at the end.
    std::string name = ChangeExtension(joinedPath, "") + naming.suffix;
    if (!naming.prefix.empty())
        name = JoinToFolder(FolderPart(name), naming.prefix + NamePart(name));
    if (naming.lowerCase)
        name = JoinToFolder(FolderPart(name), LowerCaseAscii(NamePart(name)));
    return ChangeExtension(name, ".jpg");
}

bool DiffersOnlyInLetterCase(const std::string& outputName, const std::string& joinedPath)
{
    return outputName != joinedPath && UpperCaseAscii(outputName) == UpperCaseAscii(joinedPath);
}
