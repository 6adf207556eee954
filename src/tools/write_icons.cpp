// Writes the program icon's files for installing: the PNGs (16 x 16 and
// 32 x 32 unless other sizes are given) and the scalable SVG, from the same
// picture the window shows.
//   write_icons DIRECTORY [SIZE...]  -> DIRECTORY/{16x16,32x32}/bomp.png, DIRECTORY/bomp.svg
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/program_icon.h"

int main(int argc, char** argv) {
  bool usable = argc >= 2;
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) {
    sizes.push_back(std::atoi(argv[i]));
    usable = usable && sizes.back() >= 16 && sizes.back() <= 1024;
  }
  if (!usable) {
    std::fputs("usage: write_icons DIRECTORY [SIZE...]   (sizes from 16 to 1024 pixels)\n", stderr);
    return 2;
  }
  if (sizes.empty()) sizes = {16, 32};
  const std::filesystem::path dir = argv[1];
  for (int size : sizes) {
    const std::filesystem::path sub = dir / (std::to_string(size) + "x" + std::to_string(size));
    std::filesystem::create_directories(sub);
    const std::string file = (sub / "bomp.png").string();
    if (!bomp::platform::SavePng(bomp::platform::ProgramIcon(size), file.c_str())) {
      std::fprintf(stderr, "write_icons: %s cannot be written\n", file.c_str());
      return 1;
    }
  }
  std::ofstream svg(dir / "bomp.svg", std::ios::binary);
  svg << bomp::platform::ProgramIconSvg();
  if (!svg.flush()) {
    std::fprintf(stderr, "write_icons: %s cannot be written\n", (dir / "bomp.svg").c_str());
    return 1;
  }
  return 0;
}
