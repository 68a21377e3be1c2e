; The Windows installer of binquelm, made by packaging/windows/make-installer, which defines:
;   VERSION      the project's version
;   PROGRAMS     the folder holding binquelm-cli.exe and, when built, binquelm.exe
;   LICENSE      the licence file
;   OUTFILE      the installer to write
;   ICON         (optional) the program's .ico
; It installs both programs into Program Files, a Start-menu shortcut to the window, an
; uninstaller and its entry in the list of installed programs.

Unicode true
; A 64-bit installer: the programs are 64-bit, and a 64-bit stub also runs where no 32-bit
; Windows layer is present.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!define APP_ID "org.binquelm.Binquelm"
!define PUBLISHER "the binquelm authors"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_ID}"

Name "binquelm ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\binquelm"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "binquelm"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "binquelm ${VERSION} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}, MIT licence"

!include "MUI2.nsh"
!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "binquelm"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${PROGRAMS}\binquelm-cli.exe"
  File "/oname=LICENSE.txt" "${LICENSE}"
!ifdef ICON
  File "/oname=binquelm.ico" "${ICON}"
!endif
!if /FileExists "${PROGRAMS}\binquelm.exe"
  File "${PROGRAMS}\binquelm.exe"
  ; The icon file, where given, shows whatever resources the program carries.
!ifdef ICON
  CreateShortcut "$SMPROGRAMS\binquelm.lnk" "$INSTDIR\binquelm.exe" "" "$INSTDIR\binquelm.ico" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\binquelm.ico"
!else
  CreateShortcut "$SMPROGRAMS\binquelm.lnk" "$INSTDIR\binquelm.exe" "" "$INSTDIR\binquelm.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\binquelm.exe,0"
!endif
!endif

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "binquelm"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\binquelm.lnk"
  Delete "$INSTDIR\binquelm.exe"
  Delete "$INSTDIR\binquelm-cli.exe"
  Delete "$INSTDIR\binquelm.ico"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
