/*
 * Formats the fields of the last run-time error as text and hands them to the settings writer
 * under one group. The system code is written separately, when a system call has failed and before
 * any error is raised for it.
 */
#include "frame/error_record.h"

#include <cstdio>

#include "platform/settings.h"

namespace bomp::frame {

std::string FormatRecordTime(const platform::LocalTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

// The number is written as unsigned 16 bits, so -1 would read 65535. A detail of 0x4904 is split
// into FUNC 73 and INFO 4.
bool WriteErrorRecord(const std::string& nameUtf8, std::int16_t number, std::uint16_t statement,
                      std::uint32_t detail, const std::string& timeText) {
  const platform::SettingValues values{
      {"MODL", nameUtf8},
      {"LINE", std::to_string(statement), true},
      {"CODE", std::to_string(static_cast<std::uint16_t>(number)), true},
      {"FUNC", std::to_string(detail >> 8), true},
      {"INFO", std::to_string(detail & 0xFF), true},
      {"TIME", timeText},
      {"MODE", "独立型"},
      {"RTL", "V6.00 L10"},
  };
  return platform::WriteSettings(platform::UserSettingsPath(), kErrorRecordGroup, values);
}

// The result of the write is dropped, so a failure here does not disturb the mapping of the code.
void RecordApiError(std::uint32_t systemCode) {
  platform::WriteSettings(platform::UserSettingsPath(), kErrorRecordGroup,
                          {{"APIERR", std::to_string(systemCode), true}});
}

}  // namespace bomp::frame
