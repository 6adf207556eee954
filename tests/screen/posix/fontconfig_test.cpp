// The faces on a system whose fontconfig knows none of them.
#include <gtest/gtest.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "screen/fonts.h"
#include "support/test_support.h"

namespace bomp::screen::test {
namespace {

// With no fonts installed at all, the problem names the face and its package.
TEST(Fontconfig, NoInstalledFaceNamesThePackage) {
  EXPECT_EXIT(
      {
        const std::string dir = bomp::test::MakeTempDir();
        const std::string config = dir + "/fonts.conf";
        std::ofstream(config) << "<?xml version=\"1.0\"?><fontconfig><dir>" << dir << "</dir></fontconfig>\n";
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        setenv("XDG_CACHE_HOME", dir.c_str(), 1);
        FcInitReinitialize();
        UnloadFonts();
        std::string problem;
        bool loaded = LoadFonts(problem);
        bool named = problem.find("IPAMincho") != std::string::npos &&
                     problem.find("fonts-ipafont-mincho") != std::string::npos &&
                     problem.find("BOMP_SCALED_FONT") != std::string::npos;
        std::_Exit(!loaded && named && GetFont(FontRole::kScaled) == nullptr ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace bomp::screen::test
