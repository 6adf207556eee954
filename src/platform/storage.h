// Keeping written files beyond the process. On Linux a committed file is on
// disk already, and these calls do nothing. The web page holds its files in
// memory and keeps a copy of each in the browser's storage, which the page's
// other tabs share:
//
// - UseStoredFile, called by the file calls before a file is opened for
//   reading or for replacing, brings the file up to date from the storage
//   (what another tab stored since is seen), and this tab holds the file from
//   then on: another tab's use of the same file waits until this tab has
//   stored it again or, if it does not, until the program next waits (a
//   pause, a wait for an event or a box; ReleaseStoredFiles). So a read of
//   the score file and the write that follows it, with no wait between, are
//   one step for the other tabs.
// - StoreFile, called when a written file has been put in place, copies it to
//   the storage in one transaction (a copy that fails leaves the stored file
//   as it was, and the page says so) and lets it go.
#pragma once

#include <string>

namespace bomp::platform {

#if BOMP_HAVE_WEB
void UseStoredFile(const std::string& path);
void StoreFile(const std::string& path);
void ReleaseStoredFiles();
#else
inline void UseStoredFile(const std::string&) {}
inline void StoreFile(const std::string&) {}
inline void ReleaseStoredFiles() {}
#endif

}  // namespace bomp::platform
