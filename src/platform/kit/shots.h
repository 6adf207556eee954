// The shot key's files: each shot the next free bomp-NNNN.png in the
// working directory, the same names in every build that has the key.
#pragma once

#include <string>

#include "platform/image.h"

namespace bomp::platform {

// Saves `shot` under the first name after bomp-`lastNumber`.png that names
// no file yet, and moves `lastNumber` on to it. Tells standard error the
// full path of the file saved, or why none was. The file's name, or empty.
std::string SaveNumberedShot(const Image& shot, int& lastNumber);

}  // namespace bomp::platform
