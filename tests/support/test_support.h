// Shared helpers of the test programs.
#pragma once

#include <string>

namespace bomp::test {

// A fresh, empty directory for one test, removed by the caller if it likes.
std::string MakeTempDir();

}  // namespace bomp::test
