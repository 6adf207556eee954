// Writes the program icon's files for installing: the 16 x 16 and 32 x 32
// PNGs and the scalable SVG, from the same picture the window shows.
//   write_icons DIRECTORY    -> DIRECTORY/{16x16,32x32}/bomp.png, DIRECTORY/bomp.svg
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/program_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: write_icons DIRECTORY\n", stderr);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  for (int size : {16, 32}) {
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
