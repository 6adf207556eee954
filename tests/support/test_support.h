// Shared helpers of the test programs.
#pragma once

#include <string>

namespace bomp::test {

// A fresh, empty directory for one test, removed by the caller if it likes.
std::string MakeTempDir();

// The whole file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Sets (or, with an empty value on Windows, removes) an environment variable.
void SetEnv(const char* name, const std::string& value);
void UnsetEnv(const char* name);

// Points the run-time's per-user (and machine-wide) settings at a scratch
// place of their own: directories on Linux, registry keys on Windows.
void UseScratchSettings(const std::string& userDir, const std::string& machineDir);

}  // namespace bomp::test
