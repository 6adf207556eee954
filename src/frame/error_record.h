// The ErrorRecord in the per-user settings: the last run-time error of any
// run, group [LastError] of the per-user runtime.ini (platform/settings.h).
//
//   MODL    program name (UTF-8)         LINE  statement number
//   CODE    error number (16 bits)       FUNC  operation number (detail >> 8)
//   INFO    check number (detail & 0xFF) TIME  "%d/%02d/%02d %02d:%02d:%02d"
//   MODE    "独立型"                      RTL   "V6.00 L10"
//   APIERR  the system error code last taken by MapSystemError
//
// Numbers are written in decimal. A settings file that cannot be written only
// leaves the record out.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace bomp::frame {

inline constexpr const char* kErrorRecordGroup = "LastError";

// The "TIME" text of a local date and time.
std::string FormatRecordTime(const platform::LocalTime& time);

// Writes MODL, LINE, CODE, FUNC, INFO, TIME, MODE and RTL. False when the
// settings file could not be written.
bool WriteErrorRecord(const std::string& nameUtf8, std::int16_t number, std::uint16_t statement,
                      std::uint32_t detail, const std::string& timeText);

// Writes "APIERR", the system error code last taken by MapSystemError.
void RecordApiError(std::uint32_t systemCode);

}  // namespace bomp::frame
