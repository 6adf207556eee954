; The per-user installer of BOMP: no administrator rights. The program goes
; to %LOCALAPPDATA%\Programs\BOMP, the Start-menu shortcut starts it in
; %LOCALAPPDATA%\BOMP, where the score file can be written. The uninstaller
; removes the program and leaves that folder (the score table) alone.
; makensis -DSTAGE=DIR -DOUTFILE=FILE -DVERSION=X.Y.Z installer.nsi
Unicode true
Name "BOMP"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\BOMP"
SetCompressor /SOLID lzma
ShowInstDetails nevershow

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\BOMP"
!define ENVIRONMENT_KEY "Software\BOMP\Environment"

Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "BOMP"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}\bomp.exe"
  File "${STAGE}\bomperrtext.dll"
  File "${STAGE}\README.txt"
  SetOutPath "$INSTDIR\fonts"
  File "${STAGE}\fonts\*.ttf"
  SetOutPath "$INSTDIR\LICENSES"
  File "${STAGE}\LICENSES\*.txt"

  ; The shortcut's working folder, writable by the user.
  CreateDirectory "$LOCALAPPDATA\BOMP"
  SetOutPath "$LOCALAPPDATA\BOMP"
  CreateShortcut "$SMPROGRAMS\BOMP.lnk" "$INSTDIR\bomp.exe" "" "$INSTDIR\bomp.exe" 0

  WriteRegStr HKCU "${ENVIRONMENT_KEY}" "ErrorTextDirectory" "$INSTDIR"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "BOMP"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bomp.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\BOMP.lnk"
  Delete "$INSTDIR\bomp.exe"
  Delete "$INSTDIR\bomperrtext.dll"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\fonts\*.ttf"
  RMDir "$INSTDIR\fonts"
  Delete "$INSTDIR\LICENSES\*.txt"
  RMDir "$INSTDIR\LICENSES"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegValue HKCU "${ENVIRONMENT_KEY}" "ErrorTextDirectory"
  DeleteRegKey /ifempty HKCU "${ENVIRONMENT_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; %LOCALAPPDATA%\BOMP, with the score table, stays.
SectionEnd
