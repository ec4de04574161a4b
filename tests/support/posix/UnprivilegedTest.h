// The set-up of a test whose cases run as the user nobody: the probe program of the test's own
// layer (PROBE_PATH, which its CMakeLists.txt defines) and a fresh folder of root's that nobody
// may enter but not change. The test is skipped where no case can run as another user.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "SystemFixtures.h"
#include "TestFiles.h"

class TAsUnprivilegedUser : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!runner.Available())
            GTEST_SKIP() << "needs root and setpriv to run a case as another user";
        chmod(dir.Path().c_str(), 0755);
    }

    // What the probe prints, run as nobody with these arguments.
    std::string ProbeOutput(const std::vector<std::string>& arguments) const
    {
        return runner.Run(arguments).output;
    }

    TUnprivilegedRunner runner{PROBE_PATH};
    TTempDir dir;
};
