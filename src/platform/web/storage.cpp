/*
 * Suspends the program through Asyncify until the page's persist() has finished.
 */
#include "platform/storage.h"

#include <emscripten.h>

namespace bomp::platform {
namespace {

EM_ASYNC_JS(void, page_persist, (), { await Module.page.persist(); });

}  // namespace

void PersistStorage() { page_persist(); }

}  // namespace bomp::platform
