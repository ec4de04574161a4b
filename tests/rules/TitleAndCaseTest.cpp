/*
 * Checks ApplicationTitle, which turns a program path into a title, and the ASCII-only letter case
 * functions, under both path styles and both encodings.
 */
#include <gtest/gtest.h>

#include <string>

#include "AppTitle.h"
#include "Cp932Text.h"
#include "LetterCase.h"

TEST(ApplicationTitle, FromTheProgramFileName)
{
    using namespace Cp932;
    // The title is the name part cut at its first dot, with the first character kept as it is and
    // the rest lower-cased in ASCII. So "VelMORA" gives "Velmora", "Prog" stays "Prog", and
    // "velmora.new.exe" gives "velmora". A double-byte first character is kept whole, and a trail
    // byte equal to a backslash does not end the folder.
    const struct {
        const char* name;
        const TPathStyle& style;
        std::string path;
        std::string title;
    } cases[] = {
        {"upper case exe", PosixPathStyle(), "/opt/VELMORA.EXE", "Velmora"},
        {"lower case exe", PosixPathStyle(), "/opt/velmora.exe", "velmora"},
        {"two dots", PosixPathStyle(), "/opt/velmora.new.exe", "velmora"},
        {"no extension", PosixPathStyle(), "/home/u/.local/lib/velmora/velmora", "velmora"},
        {"mixed case", PosixPathStyle(), "/x/VelMORA", "Velmora"},
        {"dot in folder only", PosixPathStyle(), "/a.b/Prog", "Prog"},
        {"japanese first character kept", PosixPathStyle(), u8"/x/写ABC", u8"写abc"},
        {"windows upper case exe", WindowsPathStyle(), R"(C:\Program Files\VELMORA.EXE)", "Velmora"},
        {"windows drive prefix only", WindowsPathStyle(), "C:VELMORA.EXE", "Velmora"},
        {"windows folder with a dot", WindowsPathStyle(), R"(C:\v1.2\VelMORA.exe)", "Velmora"},
        {"windows double-byte characters kept", WindowsPathStyle(), "C:\\" + kHyo + "\\" + kA + kSo + "X.EXE",
         kA + kSo + "x"},
        {"windows name whose second byte is a backslash", WindowsPathStyle(), "C:\\" + kHyo + "ABC.EXE",
         kHyo + "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ApplicationTitle(c.path, c.style), c.title);
    }
}

TEST(LetterCase, OnlyAsciiLettersChange)
{
    using namespace Cp932;
    // Only A to Z and a to z change. Full-width letters, non-ASCII letters and any byte inside a
    // double-byte character stay as they are, which is why the encoding is passed in.
    const struct {
        const char* name;
        const TTextEncoding& encoding;
        std::string text;
        std::string lower;
        std::string upper;
    } cases[] = {
        {"ascii", Utf8Encoding(), "IMG_0001.Jpg", "img_0001.jpg", "IMG_0001.JPG"},
        {"punctuation around the letters", Utf8Encoding(), "@AZ[`az{", "@az[`az{", "@AZ[`AZ{"},
        {"utf-8 letters other than ascii", Utf8Encoding(), u8"ÄÖäö写真ＡＢａｂ", u8"ÄÖäö写真ＡＢａｂ", u8"ÄÖäö写真ＡＢａｂ"},
        {"cp932 ascii", Cp932Encoding(), "IMG_0001.Jpg", "img_0001.jpg", "IMG_0001.JPG"},
        // Byte by byte, ア (0x83 0x41) would turn into ヂ (0x83 0x61) and back.
        {"cp932 trail bytes that are letters", Cp932Encoding(), kA + kSo + kDi, kA + kSo + kDi, kA + kSo + kDi},
        {"cp932 letters beside double-byte characters", Cp932Encoding(), kSha + "Ab" + kA + "Cd" + kHyo,
         kSha + "ab" + kA + "cd" + kHyo, kSha + "AB" + kA + "CD" + kHyo},
        {"cp932 full-width and half-width", Cp932Encoding(), kFullA + kHalfA + "x", kFullA + kHalfA + "x",
         kFullA + kHalfA + "X"},
    };
    // Lowering and raising both start from the original text, so each result is checked on its
    // own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LowerCaseAscii(c.text, c.encoding), c.lower);
        EXPECT_EQ(UpperCaseAscii(c.text, c.encoding), c.upper);
    }
}
