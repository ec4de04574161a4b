// ./run.sh as a newcomer uses it: typed from the folder that holds the pictures, with their
// names as the shell completes them there.
#include <gtest/gtest.h>

#include <filesystem>

#include "ProgramRun.h"
#include "TestJpeg.h"

namespace {

// A checkout with the real run.sh, the built program in its build folder, and a stand-in for
// scripts/deps.sh that installs and builds nothing but notes the folder it was asked to build in.
class TCheckout {
public:
    TCheckout()
    {
        std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/run.sh", dir / "run.sh");
        std::filesystem::create_directories(dir / "scripts");
        WriteText(dir / "scripts/deps.sh",
                  "velmora_build_packages=()\n"
                  "velmora_install() { :; }\n"
                  "velmora_build() { pwd > built-in; }\n");
        std::filesystem::create_directories(dir / "build");
        std::filesystem::copy_file(VELMORA_PROGRAM_PATH, dir / "build/velmora");
        chmod((dir / "build/velmora").c_str(), 0755);
    }

    const TTempDir dir;
};

}  // namespace

TEST(RunScript, FilesAreNamedFromTheFolderItIsTypedIn)
{
    TCheckout checkout;
    TTempDir pictures;
    std::filesystem::create_directories(pictures / "trip");
    WriteBytes(pictures / "IMG_0001.JPG", TestJpeg::MakeJpeg(TestJpeg::Color(32, 24)));
    WriteBytes(pictures / "trip/b.jpg", TestJpeg::MakeJpeg(TestJpeg::Color(32, 24)));
    const std::string script =
        std::filesystem::relative(checkout.dir / "run.sh", pictures.Path()).string();

    TRunResult run;
    {
        TProcess process({"bash", script, "IMG_0001.JPG", "trip/b.jpg"},
                         TChildSetup{Headless(), pictures / "out", pictures / "err", pictures.Path(),
                                     RLIM_INFINITY, RLIM_INFINITY});
        run = process.WaitOrKill(std::chrono::milliseconds(20000));
    }
    EXPECT_EQ(run.Status(), 0) << ReadText(pictures / "err");
    EXPECT_TRUE(FileExists(pictures / "IMG_0001_x.jpg"));
    EXPECT_TRUE(FileExists(pictures / "trip/b_x.jpg"));
    EXPECT_EQ(ReadText(checkout.dir / "built-in"), checkout.dir.Path() + "\n") << "the build runs in the checkout";
    EXPECT_FALSE(FileExists(pictures / "built-in"));
}

TEST(RunScript, ALinkToItElsewhereStillBuildsInTheCheckout)
{
    TCheckout checkout;
    TTempDir pictures;
    WriteBytes(pictures / "a.jpg", TestJpeg::MakeJpeg(TestJpeg::Color(32, 24)));
    std::filesystem::create_directories(pictures / "bin");
    std::filesystem::create_symlink(checkout.dir / "run.sh", pictures / "bin/velmora-run");

    TRunResult run;
    {
        TProcess process({"bash", "bin/velmora-run", "a.jpg"},
                         TChildSetup{Headless(), pictures / "out", pictures / "err", pictures.Path(),
                                     RLIM_INFINITY, RLIM_INFINITY});
        run = process.WaitOrKill(std::chrono::milliseconds(20000));
    }
    EXPECT_EQ(run.Status(), 0) << ReadText(pictures / "err");
    EXPECT_TRUE(FileExists(pictures / "a_x.jpg"));
    EXPECT_EQ(ReadText(checkout.dir / "built-in"), checkout.dir.Path() + "\n");
}
