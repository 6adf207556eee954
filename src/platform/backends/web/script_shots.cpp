// What the page's headless run (site/page.js, ?input=SCRIPT) learns of its
// input script, from the module's own reader of scripts: the page never
// reads a script itself, so it shows exactly the shots the run writes.
#include <emscripten.h>

#include <string>

#include "platform/replay/input_script.h"

using bomp::platform::InputEntry;

extern "C" {

// The most a script may hold, in bytes: the page reads no more of the file
// it is given.
EMSCRIPTEN_KEEPALIVE int bomp_script_limit() { return static_cast<int>(bomp::platform::kMaxScriptBytes); }

// The files the shots of the script at `path` are saved to, in the script's
// order, one a line (a file is one word). Empty when the script cannot be
// read: the run then says why, as the native one does. The text stays
// until the next call.
EMSCRIPTEN_KEEPALIVE const char* bomp_script_shots(const char* path) {
  static std::string files;
  files.clear();
  bomp::platform::InputScript script;
  bomp::platform::InputScriptError error;
  if (!bomp::platform::LoadInputScript(path, script, error)) return files.c_str();
  for (const InputEntry& entry : script.entries) {
    if (entry.kind == InputEntry::Kind::Shot) files += entry.file + '\n';
  }
  return files.c_str();
}

}  // extern "C"
