/*
 * Hands file paths to the page's storage object. UseStoredFile and StoreFile suspend the C++ code
 * until the page's promise has settled, so the build must support asynchronous calls;
 * ReleaseStoredFiles is a plain synchronous call.
 */
#include "platform/storage.h"

#include <emscripten.h>

namespace bomp::platform {
namespace {

// The page's storage (site/storage.js, reached as Module.page.storage).
EM_ASYNC_JS(void, page_use_file, (const char* path), {
  await Module.page.storage.use(UTF8ToString(path));
});
EM_ASYNC_JS(void, page_store_file, (const char* path), {
  await Module.page.storage.store(UTF8ToString(path));
});
EM_JS(void, page_release_files, (), { Module.page.storage.releaseAll(); });

}  // namespace

void UseStoredFile(const std::string& path) { page_use_file(path.c_str()); }
void StoreFile(const std::string& path) { page_store_file(path.c_str()); }
void ReleaseStoredFiles() { page_release_files(); }

}  // namespace bomp::platform
