; The per-user installer of BOMP, in Japanese or in English as the system's
; language is (English where it is neither): a welcome page, the licences,
; the choice of a desktop shortcut, the folder, the installation and a last
; page that can start the game. No administrator rights: the program goes to
; %LOCALAPPDATA%\Programs\BOMP and its shortcuts start it in
; %LOCALAPPDATA%\BOMP, where the score file can be written. The uninstaller
; removes the program, its shortcuts and the registry keys the installer
; made, those only when nothing else is left in them; it leaves that folder
; (the score table) and the game's error record alone.
;   makensis -INPUTCHARSET UTF8 -DSTAGE=DIR -DLICENCE=FILE -DICON=FILE.ico
;            -DOUTFILE=FILE -DVERSION=X.Y.Z -DPUBLISHER=NAME installer.nsi
Unicode true
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

Name "BOMP"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\BOMP"
InstallDirRegKey HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\BOMP" "InstallLocation"
SetCompressor /SOLID lzma
BrandingText "BOMP ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\BOMP"
!define SETTINGS_KEY "Software\BOMP"
!define ENVIRONMENT_KEY "Software\BOMP\Environment"
; Where the shortcuts start the game: its score file is written there.
!define WORK_DIR "$LOCALAPPDATA\BOMP"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_WELCOME
!define MUI_LICENSEPAGE_TEXT_TOP "$(LicenceTop)"
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(StartNow)"
!define MUI_FINISHPAGE_RUN_FUNCTION StartGame
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(ScoreStays)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one of systems in neither language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString GameSection ${LANG_JAPANESE} "ぽ に ら て (BOMP)"
LangString GameSection ${LANG_ENGLISH} "BOMP"
LangString DesktopSection ${LANG_JAPANESE} "デスクトップにショートカットを作る"
LangString DesktopSection ${LANG_ENGLISH} "A shortcut on the desktop"
LangString LicenceTop ${LANG_JAPANESE} "ゲームの文字は IPA フォントで描きます。IPA フォントライセンスをお読みください。"
LangString LicenceTop ${LANG_ENGLISH} "The game draws its text with the IPA fonts. Please read the IPA Font License."
LangString StartNow ${LANG_JAPANESE} "ぽ に ら て を起動する"
LangString StartNow ${LANG_ENGLISH} "Start BOMP"
LangString ShortcutText ${LANG_JAPANESE} "ぽ に ら て: 青い駒は左へ、赤い駒は右へ"
LangString ShortcutText ${LANG_ENGLISH} "BOMP: blue pieces to the left, red ones to the right"
LangString GameRunning ${LANG_JAPANESE} "ぽ に ら て (bomp.exe) が実行中です。ゲームのウィンドウを閉じてから「再試行」を押してください。$\r$\n$\r$\n「キャンセル」を押すと、何も変えずに終わります。"
LangString GameRunning ${LANG_ENGLISH} "BOMP (bomp.exe) is running. Close the game's window, then choose Retry.$\r$\n$\r$\nChoose Cancel to stop without changing anything."
LangString ScoreStays ${LANG_JAPANESE} "ぽ に ら て をこのコンピューターから削除します。最高得点の表 ($LOCALAPPDATA\BOMP の score) は削除せずに残します。"
LangString ScoreStays ${LANG_ENGLISH} "BOMP will be removed from this computer. The table of best totals (score in $LOCALAPPDATA\BOMP) is kept."
LangString ScoreKept ${LANG_JAPANESE} "最高得点の表は $LOCALAPPDATA\BOMP に残しました。"
LangString ScoreKept ${LANG_ENGLISH} "The table of best totals stays in $LOCALAPPDATA\BOMP."

; The version block names the product, its maker and its version (no
; copyright line: makensis would ask for one).
!pragma warning disable 9100
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "ぽ に ら て"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "ぽ に ら て のセットアップ"
VIAddVersionKey /LANG=${LANG_JAPANESE} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "BOMP"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "BOMP Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"

; A running game holds bomp.exe open, so that it cannot be replaced or
; removed: until it can be opened for writing, ask to close the game (Retry)
; or stop (Cancel; a silent run stops).
!macro CLOSE_GAME_FIRST prefix
Function ${prefix}CloseGameFirst
  ${DoWhile} ${FileExists} "$INSTDIR\bomp.exe"
    ClearErrors
    FileOpen $0 "$INSTDIR\bomp.exe" a
    ${IfNot} ${Errors}
      FileClose $0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(GameRunning)" /SD IDCANCEL IDRETRY retry
    Abort
    retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro CLOSE_GAME_FIRST ""
!insertmacro CLOSE_GAME_FIRST "un."

Function StartGame
  SetOutPath "${WORK_DIR}"
  Exec '"$INSTDIR\bomp.exe"'
FunctionEnd

Section "!$(GameSection)" SecGame
  SectionIn RO
  SetShellVarContext current
  Call CloseGameFirst
  SetOutPath "$INSTDIR"
  File "${STAGE}\bomp.exe"
  File "${STAGE}\bomperrtext.dll"
  File "${STAGE}\README.txt"
  SetOutPath "$INSTDIR\fonts"
  File "${STAGE}\fonts\*.ttf"
  SetOutPath "$INSTDIR\LICENSES"
  File "${STAGE}\LICENSES\*.txt"

  ; The shortcut's working folder, writable by the user.
  CreateDirectory "${WORK_DIR}"
  SetOutPath "${WORK_DIR}"
  CreateShortcut "$SMPROGRAMS\BOMP.lnk" "$INSTDIR\bomp.exe" "" "$INSTDIR\bomp.exe" 0 \
    SW_SHOWNORMAL "" "$(ShortcutText)"

  WriteRegStr HKCU "${ENVIRONMENT_KEY}" "ErrorTextDirectory" "$INSTDIR"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "$(GameSection)"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bomp.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "$(DesktopSection)" SecDesktop
  SetShellVarContext current
  SetOutPath "${WORK_DIR}"
  CreateShortcut "$DESKTOP\BOMP.lnk" "$INSTDIR\bomp.exe" "" "$INSTDIR\bomp.exe" 0 \
    SW_SHOWNORMAL "" "$(ShortcutText)"
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.CloseGameFirst
  Delete "$SMPROGRAMS\BOMP.lnk"
  Delete "$DESKTOP\BOMP.lnk"
  Delete "$INSTDIR\bomp.exe"
  Delete "$INSTDIR\bomperrtext.dll"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\fonts\*.ttf"
  RMDir "$INSTDIR\fonts"
  Delete "$INSTDIR\LICENSES\*.txt"
  RMDir "$INSTDIR\LICENSES"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The keys go only when empty: the error record the game may have written
  ; under Software\BOMP stays.
  DeleteRegValue HKCU "${ENVIRONMENT_KEY}" "ErrorTextDirectory"
  DeleteRegKey /ifempty HKCU "${ENVIRONMENT_KEY}"
  DeleteRegKey /ifempty HKCU "${SETTINGS_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DetailPrint "$(ScoreKept)"
SectionEnd
