// The run-time's settings in the registry. A settings "path" names a key,
// "HKEY_CURRENT_USER\Software\BOMP" or "HKEY_LOCAL_MACHINE\Software\BOMP"; a
// group is a subkey of it ("...\LastError"), created when missing. Texts are
// REG_SZ values, numbers REG_DWORD values.
//
// BOMP_USER_SETTINGS_KEY and BOMP_MACHINE_SETTINGS_KEY, when set, name other
// keys (the tests keep to keys of their own with them).
#include "platform/settings.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/os/win32/wide.h"

namespace bomp::platform {
namespace {

// A variable that is set but empty counts as unset and gives the fallback.
std::string EnvOr(const char* name, const char* fallback) {
  std::string value = win32::EnvironmentValue(name);
  return value.empty() ? std::string(fallback) : value;
}

struct Root {
  const char* name;
  HKEY key;
};
// Each name ends in a backslash, so a prefix matches only a whole root name and what follows it is
// already the subkey path. The comparison is case-sensitive.
const Root kRoots[] = {
    {"HKEY_CURRENT_USER\\", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE\\", HKEY_LOCAL_MACHINE},
};

// The root key and the subkey path of `path` + "\" + `group`; false when the
// path names no root.
bool SplitKey(const std::string& path, const std::string& group, HKEY& root, std::wstring& subkey) {
  for (const Root& r : kRoots) {
    std::string_view prefix = r.name;
    // The path must be longer than the prefix: a root with no key after it is refused.
    // "HKEY_CURRENT_USER\Software\BOMP" with group "LastError" gives HKEY_CURRENT_USER and
    // "Software\BOMP\LastError".
    if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) {
      root = r.key;
      subkey = win32::Widen(path.substr(prefix.size()) + "\\" + group);
      return true;
    }
  }
  return false;
}

}  // namespace

std::string UserSettingsPath() {
  return EnvOr("BOMP_USER_SETTINGS_KEY", "HKEY_CURRENT_USER\\Software\\BOMP");
}

std::string MachineSettingsPath() {
  return EnvOr("BOMP_MACHINE_SETTINGS_KEY", "HKEY_LOCAL_MACHINE\\Software\\BOMP");
}

// A missing key, a missing value and a value of another type all come back as nullopt, while an
// empty text comes back as an empty string. Numbers are returned as decimal text.
std::optional<std::string> ReadSetting(const std::string& path, const std::string& group,
                                       const std::string& key) {
  HKEY root;
  std::wstring subkey;
  if (!SplitKey(path, group, root, subkey)) return std::nullopt;
  HKEY handle;
  if (RegOpenKeyExW(root, subkey.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::optional<std::string> value;
  const std::wstring name = win32::Widen(key);
  DWORD type = 0, size = 0;
  // The first query asks only for the size in bytes; the second fetches the data.
  if (RegQueryValueExW(handle, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    // One extra character leaves room beyond the reported size, also when that size is odd or
    // zero. A stored "abc" with its terminator is 8 bytes, so the buffer holds 5 characters.
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (RegQueryValueExW(handle, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                         &got) == ERROR_SUCCESS) {
      if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // The registry does not guarantee a terminator and counts one that is stored, so the text
        // is cut to the bytes received and then stripped of trailing zeros.
        data.resize(got / sizeof(wchar_t));
        while (!data.empty() && data.back() == L'\0') data.pop_back();
        value = win32::Narrow(data);
      } else if (type == REG_DWORD && got == sizeof(DWORD)) {
        DWORD number;
        // The buffer is one of wide characters, so the number's bytes are copied out rather than
        // read through a cast pointer.
        std::memcpy(&number, data.data(), sizeof number);
        value = std::to_string(number);
      }
    }
  }
  RegCloseKey(handle);
  return value;
}

bool WriteSettings(const std::string& path, const std::string& group, const SettingValues& values) {
  HKEY root;
  std::wstring subkey;
  if (!SplitKey(path, group, root, subkey)) return false;
  HKEY handle;
  // Opens the key or creates it with any missing parents. Only the right to set values is asked
  // for.
  if (RegCreateKeyExW(root, subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                      nullptr, &handle, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  bool ok = true;
  for (const SettingValue& v : values) {
    const std::wstring name = win32::Widen(v.key);
    LONG result;
    if (v.number) {
      // The text is read as decimal; one that does not start with a number is stored as 0.
      DWORD number = static_cast<DWORD>(std::strtoul(v.text.c_str(), nullptr, 10));
      result = RegSetValueExW(handle, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                              sizeof number);
    } else {
      const std::wstring text = win32::Widen(v.text);
      // The size is in bytes and includes the terminator: "abc" is written as 8 bytes.
      result = RegSetValueExW(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    // A failed value does not stop the later ones, and those already written stay, so false can
    // mean a partly written group.
    ok = ok && result == ERROR_SUCCESS;
  }
  RegCloseKey(handle);
  return ok;
}

}  // namespace bomp::platform
