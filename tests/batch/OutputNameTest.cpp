/*
 * Tests how the path of an output file is built from a source path, its stored name and the naming
 * settings, and which paths count as sources. JoinedPath first puts the name as stored into the
 * argument's folder. OutputNameFor then adds the prefix and the suffix to the base name and, in
 * every case here, ends the result in lower-case .jpg. IsSelectedFile accepts a path only by its
 * final extension.
 */
#include <gtest/gtest.h>

#include "OutputName.h"
#include "TestFiles.h"

namespace {

// storedName is the name as found in the folder, and output is the full path expected for it.
struct TNameCase {
    const char* name;
    const char* storedName;
    const char* suffix;
    const char* prefix;
    bool lowerCase;
    const char* output;
};

// Every source lies in /Photos; the outputs are written where the last column says.
const TNameCase kNameCases[] = {
    {"suffix", "IMG_0001.JPG", "_x", "", false, "/Photos/IMG_0001_x.jpg"},
    {"no suffix names the source", "IMG_0001.JPG", "", "", false, "/Photos/IMG_0001.jpg"},
    {"lower case of the source", "IMG_0001.jpg", "", "", true, "/Photos/img_0001.jpg"},
    {"prefix", "IMG_0001.JPG", "_x", "img", false, "/Photos/imgIMG_0001_x.jpg"},
    {"prefix and lower case", "IMG_0001.JPG", "_x", "img", true, "/Photos/imgimg_0001_x.jpg"},
    {"lower case takes suffix and prefix", "IMG_0001.JPG", "_X", "Pic", true, "/Photos/picimg_0001_x.jpg"},
    {"second dot cuts the suffix", "a.b.jpg", "_x", "", false, "/Photos/a.jpg"},
    {"second dot without suffix", "a.b.jpg", "", "", false, "/Photos/a.jpg"},
    {"second dot with prefix", "a.b.jpg", "_x", "img", false, "/Photos/imga.jpg"},
    {"second dot, prefix, lower case", "My.Pic.Jpg", "_x", "img", true, "/Photos/imgmy.jpg"},
    {"suffix that is an extension", "IMG.JPG", ".x", "", false, "/Photos/IMG.jpg"},
    {"suffix ending in a dot", "IMG.JPG", "x.", "", false, "/Photos/IMGx.jpg"},
    {"prefix with a dot", "IMG.JPG", "_x", "p.", false, "/Photos/p.jpg"},
    {"name that is only an extension", ".jpg", "_x", "", false, "/Photos/_x.jpg"},
    {"only an extension, with prefix", ".jpg", "", "p", false, "/Photos/p.jpg"},
    {"separator in the suffix", "IMG.JPG", "/x", "", false, "/Photos/IMG/x.jpg"},
    {"separator in the prefix", "IMG.JPG", "_x", "p/", true, "/Photos/p/img_x.jpg"},
    {"folder keeps its case", "IMG.JPG", "", "", true, "/Photos/img.jpg"},
    {"japanese name untouched by lower case", "写真A.JPG", "_X", "", true, "/Photos/写真a_x.jpg"},
};

}  // namespace

// All the cases fit one rule. The prefix, the base name and the suffix are joined, everything from
// the first dot of that result is cut, and .jpg is added. With a.b.jpg and _x, a.b_x is cut to a,
// giving a.jpg. With the prefix p., the result is cut right after p. Lower case is applied to the
// prefix, the name and the suffix but not to the folder, and it leaves non-ASCII letters as they
// are.
TEST(OutputName, FollowsTheFiveSteps)
{
    for (const TNameCase& c : kNameCases) {
        SCOPED_TRACE(c.name);
        // NativePath turns the slash-written expectations into the platform's form. The joined
        // path is built just as it would be for a real source in /Photos.
        const std::string joined = JoinedPath(NativePath(std::string("/Photos/") + c.storedName), c.storedName);
        EXPECT_EQ(OutputNameFor(joined, {NativePath(c.suffix), NativePath(c.prefix), c.lowerCase}), NativePath(c.output));
    }
}

TEST(OutputName, UnusualFolders)
{
    const struct {
        const char* name;
        const char* argument;
        const char* storedName;
        const char* joined;
        TNamingSettings naming;
        const char* output;
    } cases[] = {
        // A relative argument stays relative: its output lies beside it in the current folder.
        {"relative", "IMG.JPG", "IMG.JPG", "IMG.JPG", {"_x", "", false}, "IMG_x.jpg"},
        {"relative with prefix and lower case", "IMG.JPG", "IMG.JPG", "IMG.JPG", {"_x", "p", true}, "pimg_x.jpg"},
        {"relative in a subfolder", "sub/img.jpg", "IMG.JPG", "sub/IMG.JPG", {"_x", "", false}, "sub/IMG_x.jpg"},
        {"root folder", "/IMG.JPG", "IMG.JPG", "//IMG.JPG", {"_x", "", false}, "//IMG_x.jpg"},
        {"root folder with prefix", "/IMG.JPG", "IMG.JPG", "//IMG.JPG", {"_x", "p", false}, "///pIMG_x.jpg"},
        {"stored case wins", "/P/img_0001.jpg", "IMG_0001.JPG", "/P/IMG_0001.JPG", {"_x", "", false}, "/P/IMG_0001_x.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The joined path takes its name from storedName, not from the argument. So
        // /P/img_0001.jpg stored as IMG_0001.JPG yields IMG_0001_x.jpg, and a relative argument
        // stays relative.
        const std::string joined = JoinedPath(NativePath(c.argument), c.storedName);
        EXPECT_EQ(joined, NativePath(c.joined));
        EXPECT_EQ(OutputNameFor(joined, c.naming), NativePath(c.output));
    }
}

TEST(OutputName, SelectsJpgInAnyLetterCase)
{
    const struct {
        const char* path;
        bool selected;
    } cases[] = {
        {"/p/x.JPG", true},      {"/p/x.Jpg", true},     {"/p/x.jpg", true},    {"/p/x.jPG", true},
        {"/p/.jpg", true},       {"/p/x.jpeg", false},   {"/p/x.jpg.txt", false}, {"/p/x.jp", false},
        {"/p/velmora", false},   {"/p.jpg/x", false},    {"/p/x", false},       {"/p/xjpg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Only a final extension of exactly jpg, in any letter case, selects a file. .jpeg,
        // .jpg.txt, a folder named p.jpg, or a name ending in jpg without a dot are all refused,
        // while the bare name .jpg is accepted.
        EXPECT_EQ(IsSelectedFile(c.path), c.selected);
    }
}
