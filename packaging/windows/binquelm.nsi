; The Windows installer of binquelm, made by packaging/windows/make-installer, which defines:
;   VERSION      the project's version
;   PROGRAMS     the folder holding binquelm-cli.exe and, when built, binquelm.exe
;   LICENSE      the licence file
;   OUTFILE      the installer to write
;   ICON         (optional) the program's .ico
; It installs both programs into Program Files, a Start-menu shortcut to the window, the window
; in the installing user's "Send to" menu, an uninstaller and its entry in the list of installed
; programs, and (a choice, made by default) puts the folder on the system PATH.
; Neither installs nor uninstalls while a program of the folder runs: a silent run then ends with
; exit code 2, having changed nothing.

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
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
; NSIS strings hold at most 1,023 characters and a terminating zero: a longer PATH reads as an
; error, and a longer new one would be cut short.
!define LONGEST_PATH 1023

; What the installer and the uninstaller tell.
!define PROGRAM_RUNS "$RunningProgram is running from $INSTDIR.$\r$\nClose it, then choose Retry."
!define PATH_UNREAD "The system PATH could not be read (it may be longer than the ${LONGEST_PATH} characters this setup can handle), so it was left as it was."
!define PATH_TOO_LONG "With $INSTDIR added, the system PATH would be longer than the ${LONGEST_PATH} characters this setup can handle, so it was left as it was."
!define ADD_IT_YOURSELF "To run binquelm-cli from any console, add $INSTDIR to it yourself."
!define REMOVE_IT_YOURSELF "Remove $PathEntry from it yourself."
!define NOT_ALL_REMOVED "The programs in $INSTDIR could not all be removed. Close every binquelm program, then uninstall again."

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
!include "LogicLib.nsh"
!include "WinMessages.nsh"
!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var RunningProgram
Var PathValue
Var PathEntry
Var EntryStart
Var EntryEnd

; Sets $RunningProgram to name when $INSTDIR\name runs: a running program's file cannot be opened
; for writing (on Windows and under Wine alike), which needs no plugin.
!macro FIND_RUNNING name
  ${If} $RunningProgram == ""
  ${AndIf} ${FileExists} "$INSTDIR\${name}"
    ClearErrors
    FileOpen $0 "$INSTDIR\${name}" a
    ${If} ${Errors}
      StrCpy $RunningProgram "${name}"
    ${Else}
      FileClose $0
    ${EndIf}
  ${EndIf}
!macroend

; The functions that installer and uninstaller share (an uninstaller's have names of their own).
!macro SHARED_FUNCTIONS un
; Returns once no program of $INSTDIR runs, asking the user to close one that does. Cancel, and a
; silent run that finds one, ends the run with exit code 2 before anything was changed.
Function ${un}WaitUntilNoProgramRuns
  check:
    StrCpy $RunningProgram ""
    !insertmacro FIND_RUNNING "binquelm.exe"
    !insertmacro FIND_RUNNING "binquelm-cli.exe"
    StrCmp $RunningProgram "" 0 +2
      Return
    DetailPrint "$RunningProgram is running from $INSTDIR; nothing was changed."
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PROGRAM_RUNS}" /SD IDCANCEL IDRETRY check
    SetErrorLevel 2
    Quit
FunctionEnd

; Finds the last entry of the PATH value $PathValue (entries parted by ";") that names the folder
; $PathEntry, with or without a final "\" and in any letter case, as Windows compares names: its
; first character's index in $EntryStart, the index past its end in $EntryEnd; both -1 when none.
Function ${un}FindPathEntry
  StrLen $1 $PathValue
  StrCpy $EntryStart -1
  StrCpy $EntryEnd -1
  StrCpy $2 0 ; the start of the entry being read
  StrCpy $3 0 ; the index being read
  ${Do}
    ${If} $3 < $1
      StrCpy $4 $PathValue 1 $3
      ${If} $4 != ";"
        IntOp $3 $3 + 1
        ${Continue}
      ${EndIf}
    ${EndIf}
    IntOp $4 $3 - $2
    StrCpy $5 $PathValue $4 $2
    ${If} $4 > 0
      ${If} $5 == $PathEntry
      ${OrIf} $5 == "$PathEntry\"
        StrCpy $EntryStart $2
        StrCpy $EntryEnd $3
      ${EndIf}
    ${EndIf}
    ${IfThen} $3 >= $1 ${|} ${ExitDo} ${|}
    IntOp $3 $3 + 1
    StrCpy $2 $3
  ${Loop}
FunctionEnd
!macroend
!insertmacro SHARED_FUNCTIONS ""
!insertmacro SHARED_FUNCTIONS "un."

Section "binquelm" MainSection
  SectionIn RO
  Call WaitUntilNoProgramRuns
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
  !define SHORTCUT_ICON "$INSTDIR\binquelm.ico"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\binquelm.ico"
!else
  !define SHORTCUT_ICON "$INSTDIR\binquelm.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\binquelm.exe,0"
!endif
  CreateShortcut "$SMPROGRAMS\binquelm.lnk" "$INSTDIR\binquelm.exe" "" "${SHORTCUT_ICON}" 0
  ; "Send to" is the installing user's own; the uninstaller, perhaps run by another user, finds
  ; the shortcut through the path kept here.
  SetShellVarContext current
  CreateShortcut "$SENDTO\binquelm.lnk" "$INSTDIR\binquelm.exe" "" "${SHORTCUT_ICON}" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "SendToShortcut" "$SENDTO\binquelm.lnk"
  SetShellVarContext all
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
  SectionGetSize ${MainSection} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Appends $INSTDIR to the system PATH, so that binquelm-cli runs from any console, and records in
; the uninstall key that it did, so that the uninstaller removes that entry and no other.
Section "binquelm-cli in every console (on the system PATH)" PathSection
  ClearErrors
  ReadRegStr $PathValue HKLM "${ENVIRONMENT_KEY}" "Path"
  ${If} ${Errors}
    DetailPrint "The system PATH could not be read; it was left as it was."
    MessageBox MB_OK|MB_ICONINFORMATION "${PATH_UNREAD}$\r$\n${ADD_IT_YOURSELF}" /SD IDOK
    Return
  ${EndIf}
  StrCpy $PathEntry $INSTDIR
  Call FindPathEntry
  ${If} $EntryStart >= 0
    DetailPrint "$INSTDIR is already on the system PATH."
    Return
  ${EndIf}
  StrLen $1 $PathValue
  StrLen $2 $INSTDIR
  StrCpy $3 $PathValue 1 -1
  ${If} $1 > 0
  ${AndIf} $3 != ";"
    IntOp $2 $2 + 1
    StrCpy $PathValue "$PathValue;"
  ${EndIf}
  IntOp $1 $1 + $2
  ${If} $1 > ${LONGEST_PATH}
    DetailPrint "The system PATH would grow past ${LONGEST_PATH} characters; it was left as it was."
    MessageBox MB_OK|MB_ICONINFORMATION "${PATH_TOO_LONG}$\r$\n${ADD_IT_YOURSELF}" /SD IDOK
    Return
  ${EndIf}
  WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$PathValue$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "AddedPathEntry" "$INSTDIR"
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  DetailPrint "Added $INSTDIR to the system PATH."
SectionEnd

; Removes the PATH entry the installer recorded, and only that one, wherever it now stands.
Function un.RemoveAddedPathEntry
  ReadRegStr $PathEntry HKLM "${UNINSTALL_KEY}" "AddedPathEntry"
  StrCmp $PathEntry "" 0 +2
    Return
  ClearErrors
  ReadRegStr $PathValue HKLM "${ENVIRONMENT_KEY}" "Path"
  ${If} ${Errors}
    DetailPrint "The system PATH could not be read; $PathEntry was left on it."
    MessageBox MB_OK|MB_ICONINFORMATION "${PATH_UNREAD}$\r$\n${REMOVE_IT_YOURSELF}" /SD IDOK
    Return
  ${EndIf}
  Call un.FindPathEntry
  StrCmp $EntryStart -1 0 +2
    Return
  ; The entry goes with the ";" before it, or, first on the PATH, with the one after it.
  StrLen $1 $PathValue
  ${If} $EntryStart > 0
    IntOp $EntryStart $EntryStart - 1
  ${ElseIf} $EntryEnd < $1
    IntOp $EntryEnd $EntryEnd + 1
  ${EndIf}
  StrCpy $2 $PathValue $EntryStart
  StrCpy $3 $PathValue "" $EntryEnd
  WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$2$3"
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  DetailPrint "Removed $PathEntry from the system PATH."
FunctionEnd

Section "Uninstall"
  Call un.WaitUntilNoProgramRuns
  ; Should a program still be removed, the entry in the list of installed programs stays, so
  ; that the uninstaller can be run again.
  ClearErrors
  Delete "$INSTDIR\binquelm.exe"
  Delete "$INSTDIR\binquelm-cli.exe"
  ${If} ${Errors}
    DetailPrint "The programs of $INSTDIR could not all be removed."
    MessageBox MB_OK|MB_ICONSTOP "${NOT_ALL_REMOVED}" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  Call un.RemoveAddedPathEntry
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "SendToShortcut"
  StrCmp $0 "" +2
    Delete $0
  SetShellVarContext all
  Delete "$SMPROGRAMS\binquelm.lnk"
  Delete "$INSTDIR\binquelm.ico"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
