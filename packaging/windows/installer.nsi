; SPDX-License-Identifier: MIT
; The Windows installer of the suite: vaskerel-VERSION-windows-x86_64-setup.exe.
; It installs, for the current user and without administrator rights, the
; same files as the suite's zip into the user's programs folder
; (%LOCALAPPDATA%\Programs\Vaskerel), a Start-menu entry and an entry in
; Apps & features; its uninstaller removes exactly these, file by file, and
; leaves anything else a user put in the folder where it is.
;
; Made by scripts/release-windows.sh, which defines:
;   VERSION  the suite's version, 1.2.3
;   STAGE    the staged suite folder, the one the zip is made of
;   FILES    a folder holding install-files.nsh (SetOutPath and File lines)
;            and uninstall-files.nsh (Delete and RMDir lines), written from
;            the staged folder's listing so that the two downloads agree
;   OUTFILE  the installer to write
; Two runs on the same staged files give the same bytes: NSIS writes no
; time of its own, and keeps each file's time, which the release script
; sets to the commit's.

!ifndef VERSION | STAGE | FILES | OUTFILE
    !error "VERSION, STAGE, FILES and OUTFILE must be defined (-DVERSION=... and so on)"
!endif

Unicode true
; vaskerel.exe is a 64-bit program: so is its installer.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel user

!define PRODUCT "Vaskerel"
!define PUBLISHER "The Vaskerel developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vaskerel"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
; The user's programs folder (FOLDERID_UserProgramFiles); an earlier
; install's folder when there is one, so that an upgrade replaces it.
InstallDir "$LOCALAPPDATA\Programs\Vaskerel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
; A file that cannot be written (the suite still running, say) stops the
; install instead of being left at its old version.
AllowSkipFiles off

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
; The licence's own copyright line, "Copyright (c) YEAR HOLDER".
!searchparse /file "${STAGE}/LICENSE.txt" "Copyright (c) " COPYRIGHT
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) ${COPYRIGHT}"

!include "MUI2.nsh"

!define MUI_ICON "${__FILEDIR__}/vaskerel.ico"
!define MUI_UNICON "${__FILEDIR__}/vaskerel.ico"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; Offered on the finish page alone, which a silent install does not show.
!define MUI_FINISHPAGE_RUN "$INSTDIR\vaskerel.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Run ${PRODUCT}"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "Vaskerel" SectionSuite
    SectionIn RO
    !include "${FILES}/install-files.nsh"

    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Vaskerel.lnk" "$INSTDIR\vaskerel.exe" "" \
        "$INSTDIR\vaskerel.exe" 0 SW_SHOWNORMAL "" \
        "Generate random passwords and lengthen your own"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vaskerel.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ; In KiB, as NSIS counts the files of this section.
    SectionGetSize ${SectionSuite} $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    ; Each installed file by name, then each folder if it is empty: a file of
    ; the user's own keeps its folder.
    !include "${FILES}/uninstall-files.nsh"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Vaskerel.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
