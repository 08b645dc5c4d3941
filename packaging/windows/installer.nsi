; The Windows installer, made by scripts/windows/build.sh from build-windows/deploy/:
;   makensis -DVERSION=1.105 -DDEPLOY=<deploy folder> -DFILES=<files.nsh> -DREMOVALS=<removals.nsh>
;            -DICON=<gatewright.ico> -DOUTFILE=<setup.exe> installer.nsi
;
; Per machine (Program Files\Gatewright) when the installer runs with administrator rights, per
; user (the user's programs folder, no elevation) otherwise or with /CurrentUser; /AllUsers asks
; for the per-machine installation and stops when the rights are missing. /S installs silently,
; /D=FOLDER chooses the folder. The installer itself never asks for elevation.
;
; The uninstaller (also silent with /S) removes the files installed and nothing else: the user's
; data folder (%APPDATA%\Gatewright) stays.

; A 64-bit installer: the programs are 64-bit, and so is the Windows they need.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "x64.nsh"

!define PRODUCT "Gatewright"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Gatewright"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PRODUCT}"
VIAddVersionKey "LegalCopyright" "See licences\Gatewright.txt"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${DEPLOY}\licences\Gatewright.txt"
!insertmacro MUI_PAGE_LICENSE "${DEPLOY}\licences\Qt.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Italian"

Var PerMachine

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "${PRODUCT} needs a 64-bit Windows." /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
    ${GetParameters} $R0
    UserInfo::GetAccountType
    Pop $R1
    StrCpy $PerMachine 0
    ${If} $R1 == "Admin"
        StrCpy $PerMachine 1
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/CurrentUser" $R2
    ${IfNot} ${Errors}
        StrCpy $PerMachine 0
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/AllUsers" $R2
    ${IfNot} ${Errors}
    ${AndIf} $R1 != "Admin"
        MessageBox MB_ICONSTOP "Installing for all users needs administrator rights." /SD IDOK
        SetErrorLevel 740
        Quit
    ${EndIf}
    ${If} $PerMachine == 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
    ; /D=FOLDER has set the folder already.
    ${If} $INSTDIR == ""
        ${If} $PerMachine == 1
            StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
        ${Else}
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
        ${EndIf}
    ${EndIf}
FunctionEnd

Section "Install"
    SetOutPath "$INSTDIR"
    !include "${FILES}"
    ; The uninstaller also marks the folder as installed: the configurator keeps its data in the
    ; user's folder, never beside the programs.
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Gatewright CAN Modbus Master.lnk" \
        "$INSTDIR\Gatewright_CAN_ModbusMaster.exe" "" "$INSTDIR\Gatewright_CAN_ModbusMaster.exe" 0
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Gatewright Updater (service).lnk" \
        "$INSTDIR\SER_40723_Update.exe" "--service" "$INSTDIR\SER_40723_Update.exe" 0
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall Gatewright.lnk" "$INSTDIR\Uninstall.exe"

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Gatewright_CAN_ModbusMaster.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "PerMachine" $PerMachine
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
    SetRegView 64
    ; Installed per machine when the machine's entry names this folder.
    ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R0 == $INSTDIR
        UserInfo::GetAccountType
        Pop $R1
        ${If} $R1 != "Admin"
            MessageBox MB_ICONSTOP "Removing an installation for all users needs administrator rights." /SD IDOK
            SetErrorLevel 740
            Quit
        ${EndIf}
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd

Section "Uninstall"
    ; Only what the installer put there; the user's data folder is never touched.
    !include "${REMOVALS}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${PRODUCT}\Gatewright CAN Modbus Master.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Gatewright Updater (service).lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Uninstall Gatewright.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
