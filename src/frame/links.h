// Temporary: the file-table operations of the data area that the frame calls
// at start-up and at the end of a run, reached through this table until the
// data area provides them; then they become direct calls and this file goes.
#pragma once

namespace bomp::frame {

struct Links {
  void (*prepareFiles)() = nullptr;   // the device and file-number tables
  void (*closeAllFiles)() = nullptr;  // abandons unfinished output files
};

Links& LinkTable();

}  // namespace bomp::frame
