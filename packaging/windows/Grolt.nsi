; The Windows installer of Grolt (scripts/package-windows.sh makes it with makensis):
; the VST3 bundle into the common VST3 folder, the VST 2 plugin into a folder the user may change,
; the Standalone and grolt-render with a Start-menu entry, the factory banks into the common
; application data folder, the factory bank as VST3 presets where hosts list them, and the
; licences. The uninstaller, listed in Apps & features, removes all of that and nothing else: the
; user's presets and settings (in %APPDATA%\Pelmor\Grolt) stay. /S installs and uninstalls silently.
;
; Defined by the caller: VERSION, STAGE (the staged files), OUTFILE.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include x64.nsh

!define PRODUCT "Grolt"
!define COMPANY "Pelmor"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelmor Grolt"
!define STATE_KEY "Software\Pelmor\Grolt"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${COMPANY}\${PRODUCT}"
InstallDirRegKey HKLM "${STATE_KEY}" "InstallDir"
BrandingText "${COMPANY} ${PRODUCT} ${VERSION}"

Var VstDir

LicenseData "${STAGE}\licences\copyright.txt"
Page license
Page directory
PageEx directory
    DirText "The VST 2 plugin (Grolt.dll) goes into this folder; choose the one your host scans." \
        "VST 2 plugin folder" "Browse..." "VST 2 plugin folder"
    DirVar $VstDir
PageExEnd
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    SetRegView 64
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "Grolt needs 64-bit Windows." /SD IDOK
        Abort
    ${EndIf}
    ; A previous install's VST 2 folder, else the usual one; /VSTDIR=... on the command line wins.
    ReadRegStr $VstDir HKLM "${STATE_KEY}" "VstDir"
    ${If} $VstDir == ""
        StrCpy $VstDir "$PROGRAMFILES64\VSTPlugins"
    ${EndIf}
FunctionEnd

Section "Grolt"
    SetShellVarContext all

    SetOutPath "$INSTDIR"
    File "${STAGE}\Grolt\Grolt.exe"
    File "${STAGE}\Grolt\grolt-render.exe"
    SetOutPath "$INSTDIR\licences"
    File /r "${STAGE}\licences\*.*"

    SetOutPath "$COMMONFILES64\VST3\Grolt.vst3"
    File /r "${STAGE}\VST3\Grolt.vst3\*.*"

    SetOutPath "$VstDir"
    File "${STAGE}\VST\Grolt.dll"

    ; The factory banks, where the plugins look for them (C:\ProgramData\Pelmor\Grolt).
    SetOutPath "$APPDATA\${COMPANY}\${PRODUCT}\presets"
    File /r "${STAGE}\ProgramData\presets\*.*"
    SetOutPath "$APPDATA\${COMPANY}\${PRODUCT}\midi"
    File /r "${STAGE}\ProgramData\midi\*.*"
    CreateDirectory "$APPDATA\${COMPANY}\${PRODUCT}\DesignersPresets"

    ; The factory bank as VST3 presets, in the common folder Windows VST3 hosts list.
    SetOutPath "$APPDATA\VST3 Presets\${COMPANY}\${PRODUCT}"
    File /r "${STAGE}\VST3 Presets\*.*"

    SetOutPath "$INSTDIR"
    CreateDirectory "$SMPROGRAMS\${COMPANY}"
    CreateShortcut "$SMPROGRAMS\${COMPANY}\${PRODUCT}.lnk" "$INSTDIR\Grolt.exe"

    WriteUninstaller "$INSTDIR\Uninstall.exe"
    WriteRegStr HKLM "${STATE_KEY}" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "${STATE_KEY}" "VstDir" "$VstDir"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Grolt.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
    SetRegView 64
    ReadRegStr $VstDir HKLM "${STATE_KEY}" "VstDir"
FunctionEnd

; Removes what the installer put there, file by file where a folder may also hold the user's own
; (the VST 2 folder, the common data folder): never a folder as a whole that the user writes into.
Section "Uninstall"
    SetShellVarContext all

    Delete "$INSTDIR\Grolt.exe"
    Delete "$INSTDIR\grolt-render.exe"
    RMDir /r "$INSTDIR\licences"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    RMDir "$PROGRAMFILES64\${COMPANY}"

    RMDir /r "$COMMONFILES64\VST3\Grolt.vst3"

    ${If} $VstDir != ""
        Delete "$VstDir\Grolt.dll"
        RMDir "$VstDir"
    ${EndIf}

    !include "${STAGE}\uninstall-data.nsh"

    RMDir /r "$APPDATA\VST3 Presets\${COMPANY}\${PRODUCT}"
    RMDir "$APPDATA\VST3 Presets\${COMPANY}"
    RMDir "$APPDATA\VST3 Presets"

    Delete "$SMPROGRAMS\${COMPANY}\${PRODUCT}.lnk"
    RMDir "$SMPROGRAMS\${COMPANY}"

    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "${STATE_KEY}"
    DeleteRegKey /ifempty HKLM "Software\${COMPANY}"
SectionEnd
