// Shared libraries loaded at run time by file name.
#pragma once

#include <optional>
#include <string>

namespace bomp::platform {

// The file name of the shared library called `name` ("libNAME.so", "NAME.dll").
std::string SharedLibraryFile(const std::string& name);

// `file` in `directory`, with the system's separator where one is missing.
std::string PathInDirectory(const std::string& directory, const std::string& file);

// Where a library that comes with the program is looked for when no setting
// names its directory: on Windows the program's own folder (a program
// unpacked anywhere finds the libraries unpacked beside it, as the installed
// one does); nothing on Linux and in the page, whose installations name the
// directory in their settings.
std::optional<std::string> DefaultLibraryDirectory();

// An opened shared library; closed when the object goes.
class Library {
 public:
  explicit Library(const std::string& path);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  bool IsOpen() const { return handle_ != nullptr; }
  void* Handle() const { return handle_; }
  // The address of the exported symbol `name`, or nullptr.
  void* Symbol(const char* name) const;
  // The loader's reason when the library did not open (may be empty where
  // the system gives none).
  const std::string& Error() const { return error_; }
  // Leaves the library loaded to the end of the process: the object no
  // longer closes it.
  void KeepLoaded() { handle_ = nullptr; }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace bomp::platform
