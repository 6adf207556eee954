// The ErrorRecord in the per-user settings: the last run-time error of any run.
#pragma once

#include <cstdint>

namespace bomp::frame {

// Writes "APIERR", the system error code last taken by MapSystemError.
// A settings file that cannot be written only leaves the value out.
void RecordApiError(std::uint32_t systemCode);

}  // namespace bomp::frame
