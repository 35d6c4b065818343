; Tessavel's setup: one 32-bit program for both bitnesses of Windows.
;   makensis -DVERSION=1.0.0 -DOUTFILE=... -DICON=tessavel.ico -DWIZARD_BITMAP=wizard.bmp -DFACTS_NSH=facts.nsh
;            -DINSTALLED_FILES_NSH=installed_files.nsh
;            -DINSTALLED_<ID>_SOURCE=file ... [-DSIGN_COMMAND=...] [-DABOUT_URL=... -DHELP_URL=...]
;            [-DTEST_NATIVE_MACHINE=ARM64] [-DTEST_PUT_BACK_REFUSED] [-DTEST_LOCAL_SYSTEM]
;            [-DPACKAGE_UNSIGNED_FOR_TESTS] [-DPOWERSHELL_TIME_LIMIT_SECONDS=n] [-DREGSVR32_TIME_LIMIT_SECONDS=n] tessavel.nsi
; (facts.nsh is written from the product's facts, installed_files.nsh from
; installed_files.cmake; one
; INSTALLED_<ID>_SOURCE for each file of it the setup carries. The TEST_
; defines make test setups: a pretended machine, a refused rename back, a
; setup that takes itself for Local System; so do an unsigned Windows 11
; package and shorter limits on each PowerShell and regsvr32 run than
; product.cmake's.)
;   setup.exe [/S] [/D=folder]   (/D last, unquoted, as NSIS reads it)
; Exit codes: 0 installed (a DLL that a program still holds is moved aside and
; deleted at the next restart; nothing waits for that restart), 1 cancelled,
; 2 failed or refused, with everything as it was before. Each run writes
; %TEMP%\Tessavel-setup.log, the uninstaller %TEMP%\Tessavel-uninstall.log.
;
; The registers: $0-$9 and $R0-$R9 belong to Functions. A Function says in
; its comment which of them carry its input and its output, and Pushes and
; Pops every other one it uses, so a caller keeps them. A macro touches none
; of them: it works with its parameters and with named variables (Var), each
; with one job, declared beside the macros that use it; besides its OUT
; parameters a macro sets only the named variables its comment names. Branches are LogicLib
; blocks (${If}, ${Do}), never jumps by a count of instructions (+N).
Unicode true
Target x86-unicode
SetCompressor /SOLID lzma
; No build-machine file times in the setup: the files get the time of writing.
SetDateSave off
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

!include "${FACTS_NSH}"

Name "${TESSAVEL_PRODUCT_NAME}"
OutFile "${OUTFILE}"
BrandingText "${TESSAVEL_PRODUCT_NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${TESSAVEL_PRODUCT_NAME}"
VIAddVersionKey /LANG=1033 "CompanyName" "${TESSAVEL_PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${TESSAVEL_PRODUCT_NAME} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${TESSAVEL_PUBLISHER}"

!ifdef SIGN_COMMAND
  ; The uninstaller is signed before it goes into the setup, the setup last.
  !uninstfinalize '"${SIGN_COMMAND}" "%1" ${TESSAVEL_UNINSTALLER_NAME}' = 0
  !finalize '"${SIGN_COMMAND}" "%1"' = 0
!endif

!include MUI2.nsh
!include log.nsh
!include targets.nsh
!include explorer_package.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; Tessavel's own picture beside the welcome and finish pages.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD_BITMAP}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WIZARD_BITMAP}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${TESSAVEL_PRODUCT_NAME} is installed. Right-click files in Explorer and pick $\"${TESSAVEL_MENU_TEXT_ANY_FILES}$\".$PackageNote"
!define MUI_FINISHPAGE_TEXT_REBOOT "${TESSAVEL_PRODUCT_NAME} is installed, and Explorer uses the new version from its next context menu on. A program still holds the previous version loaded; it was moved aside and is deleted when Windows restarts.$PackageNote"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${TESSAVEL_PRODUCT_NAME} is removed."
!define MUI_FINISHPAGE_TEXT_REBOOT "${TESSAVEL_PRODUCT_NAME} is removed. A program still holds ${INSTALLED_dll_x86_NAME} loaded; Windows deletes it when it restarts, which completes the removal."
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "English"

; Registration writes under HKEY_CLASSES_ROOT and the files go to Program
; Files: without administrator rights the setup would fail half way.
Var AccountType
!macro RequireAdministrator
  UserInfo::GetAccountType
  Pop $AccountType
  ${If} $AccountType != "Admin"
    !insertmacro Refuse "${TESSAVEL_PRODUCT_NAME}'s setup needs administrator rights."
  ${EndIf}
!macroend

!include install.nsh
!include uninstall.nsh

; No InstallDir: $INSTDIR is empty here unless /D gave it.
Function .onInit
  !insertmacro OpenLog "${TESSAVEL_SETUP_LOG_NAME}" "${TESSAVEL_PRODUCT_NAME} ${VERSION} setup"
  !insertmacro RequireAdministrator
  !insertmacro FindTargets
  !insertmacro RequireSupportedMachine
  !insertmacro RefuseOverMsi
  !insertmacro ChooseFolder
  !insertmacro RefuseDowngrade
FunctionEnd
