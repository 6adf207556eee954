/*
 * Pins the two places where the desktop module is looked for, in order: the program's own
 * directory, then the installation's directory, which is written relative to the program's. The
 * table passes that second directory in, so its results don't depend on the build. The last test
 * leaves it out and therefore checks only the count, the first path and the end of the second.
 */
#include "platform/backends/qt_loader/desktop_module.h"

#include <gtest/gtest.h>

namespace bomp::platform {
namespace {

struct PathCase {
  const char* executable;
  const char* installed;  // the installation's directory, from the program's
  const char* beside;
  const char* below;
};

class DesktopModulePlaces : public testing::TestWithParam<PathCase> {};

TEST_P(DesktopModulePlaces, BesideTheProgramThenInItsInstallation) {
  const PathCase& c = GetParam();
  // Comparing whole vectors checks the order too. Each leading ".." takes one directory off the
  // program's: from /opt/bomp/games/bin, "../../lib/bomp" gives /opt/bomp/lib/bomp.
  EXPECT_EQ(DesktopModulePaths(c.executable, c.installed),
            (std::vector<std::string>{c.beside, c.below}))
      << c.executable << " with " << c.installed;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DesktopModulePlaces,
    testing::Values(
        PathCase{"/work/build/bomp", "../lib/bomp", "/work/build/libbomp-desktop.so",
                 "/work/lib/bomp/libbomp-desktop.so"},
        PathCase{"/usr/bin/bomp", "../lib/x86_64-linux-gnu/bomp", "/usr/bin/libbomp-desktop.so",
                 "/usr/lib/x86_64-linux-gnu/bomp/libbomp-desktop.so"},
        PathCase{"/opt/bomp/games/bin/bomp", "../../lib/bomp", "/opt/bomp/games/bin/libbomp-desktop.so",
                 "/opt/bomp/lib/bomp/libbomp-desktop.so"},
        PathCase{"/opt/bomp/bomp", "modules", "/opt/bomp/libbomp-desktop.so",
                 "/opt/bomp/modules/libbomp-desktop.so"},
        // The root is its own parent.
        PathCase{"/bomp", "../lib/bomp", "/libbomp-desktop.so", "/lib/bomp/libbomp-desktop.so"},
        PathCase{"/bin/bomp", "../../lib/bomp", "/bin/libbomp-desktop.so", "/lib/bomp/libbomp-desktop.so"},
        // A program path without a directory (no real path was found).
        PathCase{"bomp", "../lib/bomp", "./libbomp-desktop.so", "./../lib/bomp/libbomp-desktop.so"}));

TEST(DesktopModule, ThisBuildLooksBesideTheProgramFirst) {
  std::vector<std::string> paths = DesktopModulePaths("/work/build/bomp");
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0], "/work/build/libbomp-desktop.so");
  EXPECT_NE(paths[1], paths[0]);
  // 24 is the length of "/bomp/libbomp-desktop.so"; what precedes it may differ between builds.
  EXPECT_EQ(paths[1].substr(paths[1].size() - 24), "/bomp/libbomp-desktop.so") << paths[1];
}

}  // namespace
}  // namespace bomp::platform
