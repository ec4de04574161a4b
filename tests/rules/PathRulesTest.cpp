/*
 * Checks the path rules of the two styles. FolderPart, NamePart and Extension split a path,
 * ChangeExtension swaps the extension, JoinPath puts a separator between folder and name, and
 * ProgramFolderOf keeps the folder's last separator. The Windows style cuts only at backslashes
 * and drive colons and treats a slash as ordinary. It reads CP932 by whole characters, so a trail
 * byte equal to a backslash never cuts. The last test composes these rules the same way each time
 * into an output name and checks the result against the expected names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cp932Text.h"
#include "LetterCase.h"
#include "PathRules.h"

namespace {

// One path and the three parts it must split into.
struct TPathCase {
    const char* name;
    std::string path;
    std::string folder;
    std::string namePart;
    std::string extension;
};

// Each case is checked against all three splitting functions, so they must agree on where the name
// begins.
void ExpectPathParts(const TPathStyle& style, const std::vector<TPathCase>& cases)
{
    for (const TPathCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FolderPart(c.path, style), c.folder);
        EXPECT_EQ(NamePart(c.path, style), c.namePart);
        EXPECT_EQ(Extension(c.path, style), c.extension);
    }
}

}  // namespace

// The extension runs from the last dot of the name part, dot included, so a name that is only
// ".jpg" is all extension and a trailing dot gives ".". The folder loses its final separator
// unless that separator is the root or follows another separator, as in "/p//".
TEST(PathRules, PosixFolderNameAndExtension)
{
    ExpectPathParts(PosixPathStyle(), {
        {"file in folder", "/a/b.jpg", "/a", "b.jpg", ".jpg"},
        {"file in root", "/b.jpg", "/", "b.jpg", ".jpg"},
        {"no separator", "b.jpg", "", "b.jpg", ".jpg"},
        {"two dots", "/p/a.b.JPG", "/p", "a.b.JPG", ".JPG"},
        {"only an extension", "/p/.jpg", "/p", ".jpg", ".jpg"},
        {"dot in folder only", "/p.q/name", "/p.q", "name", ""},
        {"no extension", "/p/name", "/p", "name", ""},
        {"trailing separator", "/p/q/", "/p/q", "", ""},
        {"double separator kept", "/p//b.jpg", "/p//", "b.jpg", ".jpg"},
        {"relative folder", "p/b.jpg", "p", "b.jpg", ".jpg"},
        {"root alone", "/", "/", "", ""},
        {"empty", "", "", "", ""},
        {"japanese name", u8"/写真/画像.JPG", u8"/写真", u8"画像.JPG", ".JPG"},
        {"trailing dot", "/p/a.", "/p", "a.", "."},
    });
}

// ChangeExtension replaces only the name part's extension, so the dot in "/p.q" is untouched, and
// removing ".jpg" from "/p/.jpg" leaves "/p/".
TEST(PathRules, PosixChangeExtension)
{
    const struct {
        const char* name;
        const char* path;
        const char* extension;
        const char* result;
    } cases[] = {
        {"replace", "/p/a.JPG", ".jpg", "/p/a.jpg"},
        {"remove", "/p/a.b.jpg", "", "/p/a.b"},
        {"add", "/p/a", ".jpg", "/p/a.jpg"},
        {"dot in folder untouched", "/p.q/a", ".jpg", "/p.q/a.jpg"},
        {"only an extension", "/p/.jpg", "", "/p/"},
        {"no extension, empty new", "/p/a", "", "/p/a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChangeExtension(c.path, c.extension, PosixPathStyle()), c.result);
    }
}

// JoinPath adds a separator even after one that is already there, which is what gives the doubled
// separators in the output names further down.
TEST(PathRules, PosixJoinNeverChecksForASeparator)
{
    EXPECT_EQ(JoinPath("/p", "a.jpg", PosixPathStyle()), "/p/a.jpg");
    EXPECT_EQ(JoinPath("/", "a.jpg", PosixPathStyle()), "//a.jpg");
    EXPECT_EQ(JoinPath("", "a.jpg", PosixPathStyle()), "/a.jpg");
}

TEST(PathRules, PosixMultiByteCharactersAreTakenWhole)
{
    // A broken sequence counts byte by byte, so the separator after it still separates.
    EXPECT_EQ(NamePart("/p/\xE5/x.jpg", PosixPathStyle()), "x.jpg");
    EXPECT_EQ(FolderPart(u8"/写真/画像.JPG", PosixPathStyle()), u8"/写真");
    // A backslash is an ordinary character here.
    EXPECT_EQ(NamePart(R"(/p/a\b.jpg)", PosixPathStyle()), R"(a\b.jpg)");
}

// A drive colon ends the folder like a separator: "C:b.jpg" splits into "C:" and "b.jpg", and
// after a drive the backslash stays as the root. The kHyo cases are double-byte names whose trail
// byte is a backslash, per the cases' own names, and that byte stays in the name. A lead byte with
// nothing after it counts as a one-byte character.
TEST(PathRules, WindowsFolderNameAndExtension)
{
    using namespace Cp932;
    ExpectPathParts(WindowsPathStyle(), {
        {"file in folder", R"(C:\a\b.jpg)", R"(C:\a)", "b.jpg", ".jpg"},
        {"file in drive root", R"(C:\b.jpg)", R"(C:\)", "b.jpg", ".jpg"},
        {"drive prefix only", "C:b.jpg", "C:", "b.jpg", ".jpg"},
        {"drive alone", "C:", "C:", "", ""},
        {"root of the current drive", R"(\b.jpg)", R"(\)", "b.jpg", ".jpg"},
        {"no folder", "b.jpg", "", "b.jpg", ".jpg"},
        {"two separators after the drive", R"(C:\\b.jpg)", R"(C:\\)", "b.jpg", ".jpg"},
        {"network share", R"(\\server\share\a.jpg)", R"(\\server\share)", "a.jpg", ".jpg"},
        {"trailing separator", R"(C:\p\q\)", R"(C:\p\q)", "", ""},
        {"two dots", R"(C:\p\a.b.JPG)", R"(C:\p)", "a.b.JPG", ".JPG"},
        {"only an extension", R"(C:\p\.jpg)", R"(C:\p)", ".jpg", ".jpg"},
        {"dot in folder only", R"(C:\p.q\name)", R"(C:\p.q)", "name", ""},
        {"slash is an ordinary character", "C:/a/b.jpg", "C:", "/a/b.jpg", ".jpg"},
        {"name whose second byte is a backslash", "C:\\" + kHyo + ".jpg", "C:\\", kHyo + ".jpg", ".jpg"},
        {"folder ending in such a character", "C:\\" + kHyo + "\\b.jpg", "C:\\" + kHyo, "b.jpg", ".jpg"},
        {"name ending in such a character", "C:\\a\\" + kNou + kSo, "C:\\a", kNou + kSo, ""},
        {"japanese folder and name", "C:\\" + kSha + kShin + "\\" + kA + ".JPG", "C:\\" + kSha + kShin,
         kA + ".JPG", ".JPG"},
        {"half-width katakana before a separator", kHalfA + "\\b.jpg", kHalfA, "b.jpg", ".jpg"},
        {"lead byte at the end", "C:\\a\\\x81", "C:\\a", "\x81", ""},
    });
}

TEST(PathRules, WindowsChangeExtensionAndJoin)
{
    using namespace Cp932;
    const TPathStyle& style = WindowsPathStyle();
    EXPECT_EQ(ChangeExtension(R"(C:\p\a.JPG)", ".jpg", style), R"(C:\p\a.jpg)");
    EXPECT_EQ(ChangeExtension(R"(C:\p.q\a)", ".jpg", style), R"(C:\p.q\a.jpg)");
    // ChangeExtension cuts at the dot without splitting the double-byte character before it.
    EXPECT_EQ(ChangeExtension("C:\\" + kSo + ".JPG", "", style), "C:\\" + kSo);
    EXPECT_EQ(JoinPath(R"(C:\)", "a.jpg", style), R"(C:\\a.jpg)");
    EXPECT_EQ(JoinPath("C:", "a.jpg", style), R"(C:\a.jpg)");
    EXPECT_EQ(JoinPath("", "a.jpg", style), R"(\a.jpg)");
}

// In every case the folder followed by the file name gives the program path back, since the last
// separator or drive colon stays with the folder.
TEST(PathRules, ProgramFolderKeepsItsLastDelimiter)
{
    using namespace Cp932;
    const struct {
        const char* name;
        const TPathStyle& style;
        std::string program;
        std::string folder;
    } cases[] = {
        {"windows folder", WindowsPathStyle(), R"(C:\Program Files\velmora\velmora.exe)",
         R"(C:\Program Files\velmora\)"},
        {"windows drive root", WindowsPathStyle(), R"(C:\velmora.exe)", R"(C:\)"},
        {"windows drive prefix", WindowsPathStyle(), "C:velmora.exe", "C:"},
        {"windows network share", WindowsPathStyle(), R"(\\server\tools\velmora.exe)", R"(\\server\tools\)"},
        {"windows japanese folder", WindowsPathStyle(), "C:\\" + kHyo + "\\velmora.exe", "C:\\" + kHyo + "\\"},
        {"windows second byte is no separator", WindowsPathStyle(), "C:\\" + kHyo + "velmora.exe", "C:\\"},
        {"windows no folder", WindowsPathStyle(), "velmora.exe", ""},
        {"posix folder", PosixPathStyle(), "/opt/velmora/velmora", "/opt/velmora/"},
        {"posix root", PosixPathStyle(), "/velmora", "/"},
        {"posix backslash is ordinary", PosixPathStyle(), R"(/opt/a\b/velmora)", R"(/opt/a\b/)"},
        {"posix no folder", PosixPathStyle(), "velmora", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProgramFolderOf(c.program, c.style), c.folder);
    }
}

namespace {

// The five steps of an output name, composed of the Windows rules: extension removed, suffix
// appended, prefix put in front of the name part, the name part lower-cased, ".jpg".
std::string WindowsOutputName(const std::string& joined, const std::string& suffix, const std::string& prefix,
                              bool lowerCase)
{
    const TPathStyle& style = WindowsPathStyle();
    // For example, "C:\Photos\a.b.jpg" with suffix "_x" becomes "C:\Photos\a.b_x" here. The final
    // ChangeExtension then takes ".b_x" as the extension, giving "C:\Photos\a.jpg".
    std::string name = ChangeExtension(joined, "", style) + suffix;
    // JoinPath always adds a separator, so where FolderPart keeps one, as after a drive root, the
    // path gains another backslash.
    if (!prefix.empty())
        name = JoinPath(FolderPart(name, style), prefix + NamePart(name, style), style);
    // Lower-casing runs after the suffix and prefix are in, so they are lowered too. It covers
    // only the name part, so the folder keeps its case.
    if (lowerCase)
        name = JoinPath(FolderPart(name, style), LowerCaseAscii(NamePart(name, style), style.Encoding()), style);
    return ChangeExtension(name, ".jpg", style);
}

// One output-name case: the argument as given, the name the file system stored for it, the options
// and the expected path.
struct TWindowsNameCase {
    const char* name;
    std::string argument;
    std::string storedName;
    std::string suffix;
    std::string prefix;
    bool lowerCase;
    std::string output;
};

}  // namespace

TEST(PathRules, WindowsRulesGiveTheOutputNames)
{
    using namespace Cp932;
    const std::string photos = R"(C:\Photos\)";
    // In the drive-root cases, joining "C:" plus one backslash with "IMG.JPG" gives "C:" followed
    // by two backslashes. The folder keeps both, and each later JoinPath adds one more, so a
    // prefix and lower case each lengthen the run. With no folder, the join starts the name with a
    // single backslash.
    const TWindowsNameCase cases[] = {
        {"suffix", photos + "img_0001.jpg", "IMG_0001.JPG", "_x", "", false, photos + "IMG_0001_x.jpg"},
        {"no suffix names the source", photos + "IMG_0001.JPG", "IMG_0001.JPG", "", "", false,
         photos + "IMG_0001.jpg"},
        {"lower case of the source", photos + "IMG_0001.jpg", "IMG_0001.jpg", "", "", true, photos + "img_0001.jpg"},
        {"short form argument", photos + "IMG_00~1.JPG", "IMG_0001.JPG", "_x", "", false, photos + "IMG_0001_x.jpg"},
        {"prefix", photos + "IMG_0001.JPG", "IMG_0001.JPG", "_x", "img", false, photos + "imgIMG_0001_x.jpg"},
        {"prefix and lower case", photos + "IMG_0001.JPG", "IMG_0001.JPG", "_x", "img", true,
         photos + "imgimg_0001_x.jpg"},
        {"lower case takes suffix and prefix", photos + "IMG_0001.JPG", "IMG_0001.JPG", "_X", "Pic", true,
         photos + "picimg_0001_x.jpg"},
        {"second dot cuts the suffix", photos + "a.b.jpg", "a.b.jpg", "_x", "", false, photos + "a.jpg"},
        {"second dot without suffix", photos + "a.b.jpg", "a.b.jpg", "", "", false, photos + "a.jpg"},
        {"second dot with prefix", photos + "a.b.jpg", "a.b.jpg", "_x", "img", false, photos + "imga.jpg"},
        {"second dot, prefix, lower case", photos + "My.Pic.Jpg", "My.Pic.Jpg", "_x", "img", true,
         photos + "imgmy.jpg"},
        {"suffix that is an extension", photos + "IMG.JPG", "IMG.JPG", ".x", "", false, photos + "IMG.jpg"},
        {"suffix ending in a dot", photos + "IMG.JPG", "IMG.JPG", "x.", "", false, photos + "IMGx.jpg"},
        {"prefix with a dot", photos + "IMG.JPG", "IMG.JPG", "_x", "p.", false, photos + "p.jpg"},
        {"name that is only an extension", photos + ".jpg", ".jpg", "_x", "", false, photos + "_x.jpg"},
        {"only an extension, with prefix", photos + ".jpg", ".jpg", "", "p", false, photos + "p.jpg"},
        {"separator in the suffix", photos + "IMG.JPG", "IMG.JPG", "\\x", "", false, photos + "IMG\\x.jpg"},
        {"separator in the prefix", photos + "IMG.JPG", "IMG.JPG", "_x", "p\\", true, photos + "p\\img_x.jpg"},
        {"double-byte name ending in a backslash byte", photos + kHyo + ".JPG", kHyo + ".JPG", "_x", "p", false,
         photos + "p" + kHyo + "_x.jpg"},
        {"lower case keeps double-byte characters", photos + kA + kSo + "A.JPG", kA + kSo + "A.JPG", "_X", "", true,
         photos + kA + kSo + "a_x.jpg"},
        {"drive root", R"(C:\IMG.JPG)", "IMG.JPG", "_x", "", false, R"(C:\\IMG_x.jpg)"},
        {"drive root with prefix", R"(C:\IMG.JPG)", "IMG.JPG", "_x", "p", false, R"(C:\\\pIMG_x.jpg)"},
        {"drive root with lower case", R"(C:\IMG.JPG)", "IMG.JPG", "_x", "", true, R"(C:\\\img_x.jpg)"},
        {"drive root with prefix and lower case", R"(C:\IMG.JPG)", "IMG.JPG", "_x", "p", true,
         R"(C:\\\\pimg_x.jpg)"},
        {"no folder", "IMG.JPG", "IMG.JPG", "_x", "", false, R"(\IMG_x.jpg)"},
        {"no folder with prefix", "IMG.JPG", "IMG.JPG", "_x", "p", false, R"(\\pIMG_x.jpg)"},
        {"drive without folder", "C:IMG.JPG", "IMG.JPG", "_x", "", false, R"(C:\IMG_x.jpg)"},
    };
    for (const TWindowsNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TPathStyle& style = WindowsPathStyle();
        // The argument's own name is replaced by the stored name, so a short form such as
        // IMG_00~1.JPG, or another letter case, gives the stored long name in the output.
        const std::string joined = JoinPath(FolderPart(c.argument, style), c.storedName, style);
        EXPECT_EQ(WindowsOutputName(joined, c.suffix, c.prefix, c.lowerCase), c.output);
    }
}
