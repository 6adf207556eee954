// The fault box in the page. WebAssembly has no processor-fault signals: a
// fault (a trap) stops the module, and the page then shows the box from what
// it was told here, reading the statement number from the module's memory.
#include <emscripten.h>

#include "platform/fault_box.h"

namespace bomp::platform {
namespace {

EM_JS(void, page_fault_setup, (const char* title, const void* statement, int show), {
  Module.page.faultSetup(UTF8ToString(title), statement, show);
});
EM_JS(void, page_fault_name, (const char* name), { Module.page.faultName(UTF8ToString(name)); });
EM_JS(void, page_fault_remove, (), { Module.page.faultSetup("", 0, 0); });

}  // namespace

void InstallFaultBox(const FaultBoxSetup& setup) {
  page_fault_setup(setup.title.c_str(), const_cast<const std::uint16_t*>(setup.statement),
                   setup.showBox);
}

void RemoveFaultBox() { page_fault_remove(); }

void SetFaultBoxProgramName(const std::string& utf8) { page_fault_name(utf8.c_str()); }

bool DisplayForBoxes() { return true; }

}  // namespace bomp::platform
