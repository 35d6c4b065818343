; Tessavel's setup: one 32-bit program for both bitnesses of Windows.
;   makensis -DVERSION=1.0.0 -DX64_DLL=... -DX86_DLL=... -DOUTFILE=... -DICON=tessavel.ico
;            -DIDENTIFIERS_NSH=identifiers.nsh -DPACKAGE_NAME=... [-DSIGN_COMMAND=...]
;            [-DEXPLORER_PACKAGE=... -DCOMMAND_DLL=...] [-DTEST_NATIVE_MACHINE=ARM64] tessavel.nsi
;   setup.exe [/S] [/D=folder]   (/D last, unquoted, as NSIS reads it)
; Exit codes: 0 installed (a DLL that a program still holds is moved aside and
; deleted at the next restart; nothing waits for that restart), 1 cancelled,
; 2 failed or refused, with everything as it was before. Each run writes
; %TEMP%\Tessavel-setup.log, the uninstaller %TEMP%\Tessavel-uninstall.log.
Unicode true
Target x86-unicode
SetCompressor /SOLID lzma
; No build-machine file times in the setup: the files get the time of writing.
SetDateSave off
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

Name "Tessavel"
OutFile "${OUTFILE}"
BrandingText "Tessavel ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Tessavel"
VIAddVersionKey /LANG=1033 "CompanyName" "Veskaro"
VIAddVersionKey /LANG=1033 "FileDescription" "Tessavel ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Veskaro"

!ifdef SIGN_COMMAND
  ; The uninstaller is signed before it goes into the setup, the setup last.
  !uninstfinalize '"${SIGN_COMMAND}" "%1" uninstall.exe' = 0
  !finalize '"${SIGN_COMMAND}" "%1"' = 0
!endif

!include MUI2.nsh
!include log.nsh
!include targets.nsh
!include explorer_package.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "Tessavel is installed. Right-click files in Explorer and pick $\"Create Checksum(s)$\".$PackageNote"
!define MUI_FINISHPAGE_TEXT_REBOOT "Tessavel is installed, and Explorer uses the new version from its next context menu on. A program still holds the previous version loaded; it was moved aside and is deleted when Windows restarts.$PackageNote"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "Tessavel is removed."
!define MUI_FINISHPAGE_TEXT_REBOOT "Tessavel is removed. A program still holds Tessavel.dll loaded; Windows deletes it when it restarts, which completes the removal."
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "English"

; Registration writes under HKEY_CLASSES_ROOT and the files go to Program
; Files: without administrator rights the setup would fail half way.
!macro RequireAdministrator
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    !insertmacro Refuse "Tessavel's setup needs administrator rights."
  ${EndIf}
!macroend

!include install.nsh
!include uninstall.nsh

; No InstallDir: $INSTDIR is empty here unless /D gave it.
Function .onInit
  !insertmacro OpenLog "Tessavel-setup.log" "Tessavel ${VERSION} setup"
  !insertmacro RequireAdministrator
  !insertmacro FindTargets
  !insertmacro RequireSupportedMachine
  !insertmacro ChooseFolder
  !insertmacro RefuseDowngrade
FunctionEnd
