// Reads a program's or a library's resources the way Windows itself reads
// them, for tests/windows/resources.sh: resource_probe FILE
// Writes, in UTF-8, one line each:
//   icons 16x16x4 24x24x4 ...           the first icon group's images (w x h x bits)
//   extracted N LARGExLARGE SMALLxSMALL  what ExtractIconEx gives of the first icon
//   version A.B.C.D                     the fixed file version
//   string LANGCP NAME VALUE            the version strings of every translation
//   manifest TEXT                       the manifest, on one line
// Exit code 1 when the file cannot be loaded.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void Print(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n, nullptr, nullptr);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fputc('\n', stdout);
}

BOOL CALLBACK FirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  *reinterpret_cast<LPWSTR*>(found) = name;
  return FALSE;
}

void IconGroup(HMODULE module) {
  LPWSTR name = nullptr;
  EnumResourceNamesW(module, RT_GROUP_ICON, FirstName, reinterpret_cast<LONG_PTR>(&name));
  HRSRC found = name ? FindResourceW(module, name, RT_GROUP_ICON) : nullptr;
  if (!found) return Print(L"icons");
  const BYTE* group = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  std::wstring line = L"icons";
  const int count = group[4] | group[5] << 8;
  for (int i = 0; i < count; ++i) {
    const BYTE* entry = group + 6 + 14 * i;  // width, height, colours, 0, planes, bits, size, id
    const int width = entry[0] ? entry[0] : 256, height = entry[1] ? entry[1] : 256;
    line += L" " + std::to_wstring(width) + L"x" + std::to_wstring(height) + L"x" +
            std::to_wstring(entry[6] | entry[7] << 8);
  }
  Print(line);
}

std::wstring IconSize(HICON icon) {
  ICONINFO info{};
  BITMAP bitmap{};
  if (!icon || !GetIconInfo(icon, &info)) return L"none";
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  const int height = info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;
  return std::to_wstring(bitmap.bmWidth) + L"x" + std::to_wstring(height);
}

void Extracted(const wchar_t* file) {
  HICON large = nullptr, small = nullptr;
  const UINT count = ExtractIconExW(file, -1, nullptr, nullptr, 0);
  ExtractIconExW(file, 0, &large, &small, 1);
  Print(L"extracted " + std::to_wstring(count) + L" " + IconSize(large) + L" " + IconSize(small));
  if (large) DestroyIcon(large);
  if (small) DestroyIcon(small);
}

void Version(const wchar_t* file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  if (size == 0) return Print(L"version none");
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoW(file, 0, size, data.data())) return Print(L"version none");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed) {
    Print(L"version " + std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
          std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
          std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." + std::to_wstring(LOWORD(fixed->dwFileVersionLS)));
  }
  WORD* translations = nullptr;
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length)) {
    return;
  }
  for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2) {
    wchar_t block[16];
    swprintf(block, 16, L"%04x%04x", translations[i], translations[i + 1]);
    for (const wchar_t* name : {L"FileDescription", L"ProductName", L"CompanyName", L"FileVersion",
                                L"ProductVersion", L"OriginalFilename"}) {
      wchar_t* value = nullptr;
      UINT chars = 0;
      const std::wstring path = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
      if (VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &chars) && value) {
        Print(std::wstring(L"string ") + block + L" " + name + L" " + value);
      }
    }
  }
}

void Manifest(HMODULE module) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
  if (!found) return Print(L"manifest");
  const char* text = static_cast<const char*>(LockResource(LoadResource(module, found)));
  std::string line(text, SizeofResource(module, found));
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  std::fwrite("manifest ", 1, 9, stdout);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: resource_probe FILE\n", stderr);
    return 2;
  }
  HMODULE module = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) {
    std::fprintf(stderr, "resource_probe: cannot load the file (error %lu)\n", GetLastError());
    return 1;
  }
  IconGroup(module);
  Extracted(argv[1]);
  Version(argv[1]);
  Manifest(module);
  FreeLibrary(module);
  return 0;
}
