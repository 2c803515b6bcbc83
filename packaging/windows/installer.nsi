; SPDX-License-Identifier: MIT
; The Windows installer of the suite: vaskerel-VERSION-windows-x86_64-setup.exe.
; It installs, for the current user and without administrator rights, the
; same files as the suite's zip into the user's programs folder
; (%LOCALAPPDATA%\Programs\Vaskerel), a Start-menu entry and an entry in
; Apps & features; its uninstaller removes exactly these, file by file, and
; leaves anything else a user put in the folder where it is.
;
; It installs only into a folder that does not exist yet or is empty, or
; into one that holds an installation of the suite, which it first removes
; with that installation's own uninstaller; a folder with other files in it
; is refused, so that none of a user's files is replaced and, later, removed
; by the uninstaller. Nor does it install while vaskerel.exe or
; vaskerel-cli.exe of that folder runs. Interactively it says so on the
; folder page, and again before it copies anything should the folder have
; changed since; installing silently (/S) it copies nothing and ends with
; one of the statuses below. Its statuses: 0 installed; 1 cancelled by the
; user; 2 stopped by a failure of its own, a file it could not write, say
; (NSIS's own status); 3 the folder refused; 4 the suite running from the
; folder; 5 the earlier installation's uninstaller failed.
;
; Made by scripts/windows-installer.sh (for release-windows.sh), which
; defines:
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
; A file that cannot be written all the same stops the install instead of
; being left at its old version.
AllowSkipFiles off

; The statuses of a refused install (those of NSIS are 0, 1 and 2).
!define STATUS_FOLDER_REFUSED 3
!define STATUS_SUITE_RUNNING 4
!define STATUS_UNINSTALL_FAILED 5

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
!include "LogicLib.nsh"

!define MUI_ICON "${__FILEDIR__}/vaskerel.ico"
!define MUI_UNICON "${__FILEDIR__}/vaskerel.ico"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup will install ${PRODUCT} in the following folder: \
    a new or empty one, or one where ${PRODUCT} is installed, which it replaces.$\r$\n$\r$\n\
    To install in a different folder, click Browse and select another folder. \
    Click Install to start the installation."
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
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
    ; Started as an uninstaller is, in place (" _?=" ends its command line):
    ; a copy of the installer under the uninstaller's name, whose version
    ; resource is the same, taken for an earlier installation's uninstaller.
    ; It installs nothing, anywhere, and fails, so that the install that
    ; started it stops too.
    StrLen $1 $CMDLINE
    ${For} $0 0 $1
        StrCpy $2 $CMDLINE 4 $0
        ${If} $2 == " _?="
            SetErrorLevel 2
            Quit
        ${EndIf}
    ${Next}
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

; The version of the suite installed in $INSTDIR, or "" where there is
; none: an installation is known by its uninstaller, Uninstall.exe, whose
; version resource, the installer's own, names the suite, its publisher and
; itself as "Vaskerel VERSION Setup" (the suite's programs have one of their
; own, another uninstaller another name).
Var Installed

; One string of the version resource of the file $0 ("ProductName", say,
; in $1), in $2; "" where there is none. The installer writes its strings
; in the neutral language and UTF-16 (block 000004b0).
Function VersionString
    Push $3
    Push $4
    Push $5
    StrCpy $2 ""
    System::Call "version::GetFileVersionInfoSizeW(w r0, *i 0) i .r3"
    ${If} $3 > 0
        System::Alloc $3
        Pop $4
        System::Call "version::GetFileVersionInfoW(w r0, i 0, i r3, p r4) i .r5"
        ${If} $5 <> 0
            System::Call "version::VerQueryValueW(p r4, w '\StringFileInfo\000004b0\$1', *p .r3, *i .r5) i .r5"
            ${If} $5 <> 0
                System::Call "kernel32::lstrcpynW(w .r2, p r3, i ${NSIS_MAX_STRLEN})"
            ${EndIf}
        ${EndIf}
        System::Free $4
    ${EndIf}
    Pop $5
    Pop $4
    Pop $3
FunctionEnd

; What $INSTDIR is to the installer, in $0: "new" (no such folder, or an
; empty one), "installed" (an installation of the suite, its version in
; $Installed), "file" (a file of that name: NSIS takes none for $INSTDIR,
; from /D= or the folder page, but one may have been made since) or
; "taken" (a folder holding anything else). Changes $1 and $2.
Function FolderState
    StrCpy $Installed ""
    ${IfNot} ${FileExists} "$INSTDIR"
        StrCpy $0 "new"
        Return
    ${EndIf}
    ${IfNot} ${FileExists} "$INSTDIR\*.*"
        StrCpy $0 "file"
        Return
    ${EndIf}
    ${If} ${FileExists} "$INSTDIR\Uninstall.exe"
    ${AndIfNot} ${FileExists} "$INSTDIR\Uninstall.exe\*.*"
        StrCpy $0 "$INSTDIR\Uninstall.exe"
        StrCpy $1 "ProductVersion"
        Call VersionString
        StrCpy $Installed $2
        StrCpy $1 "FileDescription"
        Call VersionString
        ${If} $Installed != ""
        ${AndIf} $2 == "${PRODUCT} $Installed Setup"
            StrCpy $1 "ProductName"
            Call VersionString
            ${If} $2 == "${PRODUCT}"
                StrCpy $1 "CompanyName"
                Call VersionString
                ${If} $2 == "${PUBLISHER}"
                    StrCpy $0 "installed"
                    Return
                ${EndIf}
            ${EndIf}
        ${EndIf}
        StrCpy $Installed ""
    ${EndIf}
    StrCpy $0 "new"
    FindFirst $1 $2 "$INSTDIR\*.*"
    ${DoWhile} $2 != ""
        ${If} $2 != "."
        ${AndIf} $2 != ".."
            StrCpy $0 "taken"
            ${Break}
        ${EndIf}
        FindNext $1 $2
    ${Loop}
    FindClose $1
FunctionEnd

; What stops the install in $INSTDIR as the folder is now, in $0: "" for
; nothing, else the message that says why; the status of a silent install
; in $1.
Function FolderRefusal
    Call FolderState
    ${If} $0 == "file"
        StrCpy $0 "$INSTDIR is a file, not a folder.$\r$\n$\r$\nChoose another folder."
        StrCpy $1 ${STATUS_FOLDER_REFUSED}
    ${ElseIf} $0 == "taken"
        StrCpy $0 "$INSTDIR already holds files, and ${PRODUCT} is not installed there.\
            $\r$\n$\r$\nSetup installs ${PRODUCT} only in a new or empty folder, or over \
            an earlier installation of ${PRODUCT}, so that none of your files is replaced \
            or later removed. Choose another folder."
        StrCpy $1 ${STATUS_FOLDER_REFUSED}
    ${Else}
        StrCpy $0 ""
    ${EndIf}
FunctionEnd

; Which program of the suite in $INSTDIR runs, in $0 ("" for none): Windows
; opens no running program for writing. The file is opened and closed
; again, unchanged. A program that some other process holds open counts as
; running too: it could not be replaced either.
Function RunningProgram
    ${ForEach} $1 0 1 + 1
        ${If} $1 == 0
            StrCpy $0 "vaskerel.exe"
        ${Else}
            StrCpy $0 "vaskerel-cli.exe"
        ${EndIf}
        ${If} ${FileExists} "$INSTDIR\$0"
        ${AndIfNot} ${FileExists} "$INSTDIR\$0\*.*"
            ClearErrors
            FileOpen $2 "$INSTDIR\$0" a
            ${If} ${Errors}
                Return
            ${EndIf}
            FileClose $2
        ${EndIf}
    ${Next}
    StrCpy $0 ""
FunctionEnd

; Until no program of the suite in $INSTDIR runs, or the user gives up:
; $0 is "" then, or the program that still runs.
Function WaitForTheSuite
    ${Do}
        Call RunningProgram
        ${If} $0 == ""
            Return
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "${PRODUCT} is running from $INSTDIR: $0 is in use.$\r$\n$\r$\n\
            Close every window of ${PRODUCT} and every vaskerel-cli, then click Retry." \
            /SD IDCANCEL IDRETRY retry
        Return
        retry:
    ${Loop}
FunctionEnd

; Leaving the folder page: a folder that would be refused, or a suite that
; runs from it, keeps the user on the page.
Function DirectoryLeave
    Call FolderRefusal
    ${If} $0 != ""
        MessageBox MB_OK|MB_ICONSTOP $0
        Abort
    ${EndIf}
    Call WaitForTheSuite
    ${If} $0 != ""
        Abort
    ${EndIf}
FunctionEnd

Section "Vaskerel" SectionSuite
    SectionIn RO
    ; Before anything is copied, whether the install may go ahead: the
    ; folder page said so, but the folder may have changed since, and a
    ; silent install shows no page.
    Call FolderRefusal
    ${If} $0 != ""
        DetailPrint "$0"
        MessageBox MB_OK|MB_ICONSTOP $0 /SD IDOK
        SetErrorLevel $1
        Abort
    ${EndIf}
    Call WaitForTheSuite
    ${If} $0 != ""
        DetailPrint "${PRODUCT} is running from $INSTDIR: $0 is in use."
        SetErrorLevel ${STATUS_SUITE_RUNNING}
        Abort
    ${EndIf}

    ; An earlier installation goes first, with its own uninstaller and its
    ; own list of files, so that nothing of it that this version does not
    ; have stays behind. Run in place (_?=), the uninstaller is waited for,
    ; and stays; the new one replaces it.
    Call FolderState
    ${If} $0 == "installed"
        DetailPrint "Removing ${PRODUCT} $Installed from $INSTDIR"
        ClearErrors
        ExecWait '"$INSTDIR\Uninstall.exe" /S _?=$INSTDIR' $0
        ${If} ${Errors}
            StrCpy $0 "not started"
        ${EndIf}
        ${If} $0 != 0
            StrCpy $0 "${PRODUCT} $Installed in $INSTDIR could not be removed: its uninstaller \
                ended with status $0.$\r$\n$\r$\n${PRODUCT} ${VERSION} was not installed."
            DetailPrint "$0"
            MessageBox MB_OK|MB_ICONSTOP $0 /SD IDOK
            SetErrorLevel ${STATUS_UNINSTALL_FAILED}
            Abort
        ${EndIf}
        Delete "$INSTDIR\Uninstall.exe"
    ${EndIf}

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
