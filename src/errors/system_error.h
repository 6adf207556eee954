// From the system error code of a failed call to the run-time error number
// that the file operations raise for it.
#pragma once

#include <cstdint>

namespace bomp::errors {

// Hands the code to the reporter, which records it as "APIERR", then looks it
// up: 2 -> 63 (file not found), 5 -> 75 (access denied), 112 -> 67 (disk
// full), ...; a code the table does not list gives 27.
std::int16_t MapSystemError(std::uint32_t systemCode);

}  // namespace bomp::errors
