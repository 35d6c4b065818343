; The Windows 11 entry: Explorer's first context menu takes commands only
; from packages with identity, so a setup that carries the signed package
; installs TessavelCommand.dll and the package into the install folder and
; registers the package with that folder as its external location, for the
; user who runs the setup and provisioned for every user of the machine.
; Only on 64-bit Windows 11 (build 22000 on) on an x64 processor, which
; targets.nsh decides, as installed_files.cmake names the files: elsewhere
; the classic entry alone serves. Nothing here fails the setup: a package
; that does not register leaves the classic entry working, and the finish
; page says why the Windows 11 entry is missing.
!ifndef TESSAVEL_EXPLORER_PACKAGE_NSH
!define TESSAVEL_EXPLORER_PACKAGE_NSH
!include LogicLib.nsh
!include x64.nsh
!include WinVer.nsh
!include dll_file.nsh
!include log.nsh
!include targets.nsh

!define PACKAGE_FILE "${INSTALLED_explorer_package_NAME}"
!define COMMAND_DLL_FILE "${INSTALLED_command_dll_x64_NAME}"
; PACKAGE_NAME, the package's identity name, comes from the build, which
; writes it into the manifest too.
!ifndef PACKAGE_NAME
  !error "PACKAGE_NAME is not defined"
!endif
; Every Tessavel package, provisioned or registered for any user, removed:
; an upgrade and a second install register anew, the uninstaller leaves none.
!define PACKAGE_REMOVAL "Get-AppxProvisionedPackage -Online | Where-Object { $$_.DisplayName -eq '${PACKAGE_NAME}' } | ForEach-Object { Remove-AppxProvisionedPackage -Online -PackageName $$_.PackageName }; Get-AppxPackage -AllUsers -Name '${PACKAGE_NAME}' | ForEach-Object { Remove-AppxPackage -Package $$_.PackageFullName -AllUsers }"
; The unsigned-package path is for the decision tests' setups only.
!ifdef PACKAGE_UNSIGNED_FOR_TESTS
  !define PACKAGE_ADD_OPTIONS " -AllowUnsigned"
!else
  !define PACKAGE_ADD_OPTIONS ""
!endif

Var PackageNote     ; for the finish page: "", or why the Windows 11 entry is missing
Var PackageResult
!ifdef INSTALLED_explorer_package_CARRIED
Var PackageFileFailure ; what went wrong placing one of the entry's files
Var PackageFolder   ; the install folder as a PowerShell string's contents
Var PackageFolderLength
Var PackageIndex
Var PackageChar
!endif

; Each file of the Windows 11 entry, replaced as every installed file is.
!macro PlacePackageFile ID
  !if ${INSTALLED_${ID}_STEP} == windows11
  !ifdef INSTALLED_${ID}_CARRIED
  StrCpy $Aside_${ID} ""
  StrCpy $Placed_${ID} 0
  ${If} $PackageNote == ""
  ${AndIf} $Here_${ID} == 1
    StrCpy $PackageFileFailure ""
    !insertmacro ReplaceFile "${INSTALLED_${ID}_DIR}\${INSTALLED_${ID}_NAME}" WriteCarriedFile "${INSTALLED_${ID}_SOURCE}" $Aside_${ID} $Placed_${ID} $PackageFileFailure
    ${If} $PackageFileFailure == "${INSTALLED_${ID}_DIR}\${INSTALLED_${ID}_NAME} could not be moved aside."
      StrCpy $PackageNote "${INSTALLED_${ID}_DIR}\${INSTALLED_${ID}_NAME} could not be replaced"
    ${ElseIf} $PackageFileFailure != ""
      StrCpy $PackageNote "the package's files could not be written to $INSTDIR"
    ${EndIf}
  ${EndIf}
  !endif
  !endif
!macroend

; After a file of the entry failed: the registered package, if any, keeps
; the files it had.
!macro TakeBackPackageFile ID
  !if ${INSTALLED_${ID}_STEP} == windows11
  !ifdef INSTALLED_${ID}_CARRIED
  ${If} $Placed_${ID} == 1
    !insertmacro RemoveFile "${INSTALLED_${ID}_DIR}\${INSTALLED_${ID}_NAME}"
  ${EndIf}
  !insertmacro PutBack $Aside_${ID} "${INSTALLED_${ID}_DIR}\${INSTALLED_${ID}_NAME}" $PackageFileFailure
  !endif
  !endif
!macroend

!macro DropPreviousPackageFile ID
  !if ${INSTALLED_${ID}_STEP} == windows11
  !ifdef INSTALLED_${ID}_CARRIED
  ${If} $Aside_${ID} != ""
    !insertmacro DeleteNowOrAtRestart "$Aside_${ID}"
  ${EndIf}
  !endif
  !endif
!macroend

; $PackageFolder: $INSTDIR with each ' doubled, as a single-quoted PowerShell
; string holds it.
!macro QuoteInstallFolder
  StrCpy $PackageFolder ""
  StrCpy $PackageIndex 0
  ${Do}
    StrCpy $PackageChar "$INSTDIR" 1 $PackageIndex
    ${IfThen} $PackageChar == "" ${|} ${ExitDo} ${|}
    StrCpy $PackageFolder "$PackageFolder$PackageChar"
    ${If} $PackageChar == "'"
      StrCpy $PackageFolder "$PackageFolder'"
    ${EndIf}
    IntOp $PackageIndex $PackageIndex + 1
  ${Loop}
!macroend

; Runs SCRIPT in the 64-bit Windows PowerShell, found by its full path (a
; 32-bit setup reaches System32's own with redirection off), its output in
; the details; $PackageResult gets the exit code, or "error".
!macro RunPowerShell SCRIPT
  ${DisableX64FSRedirection}
  nsExec::ExecToLog `"$SYSDIR\WindowsPowerShell\v1.0\powershell.exe" -NoLogo -NoProfile -NonInteractive -ExecutionPolicy Bypass -Command "$$ErrorActionPreference = 'Stop'; ${SCRIPT}"`
  Pop $PackageResult
  ${EnableX64FSRedirection}
!macroend

!macro InstallExplorerPackage
  StrCpy $PackageNote ""
!ifdef INSTALLED_explorer_package_CARRIED
  ${If} $Here_explorer_package == 1
    !insertmacro ForEachInstalledFile PlacePackageFile
    ${If} $PackageNote != ""
      !insertmacro ForEachInstalledFileReversed TakeBackPackageFile
    ${EndIf}
    ${If} $PackageNote == ""
      !insertmacro QuoteInstallFolder
      ; The command, about 560 characters and the folder, must fit an NSIS
      ; string (1024 characters), which would cut it off unnoticed.
      StrLen $PackageFolderLength $PackageFolder
      ${If} $PackageFolderLength > 400
        StrCpy $PackageNote "the install folder's path is too long for the registration command"
      ${EndIf}
    ${EndIf}
    ${If} $PackageNote == ""
      !insertmacro RunPowerShell "${PACKAGE_REMOVAL}; $$d = '$PackageFolder'; $$p = Join-Path $$d ${PACKAGE_FILE}; Add-AppxPackage -Path $$p -ExternalLocation $$d${PACKAGE_ADD_OPTIONS}; Add-AppxProvisionedPackage -Online -PackagePath $$p"
      !insertmacro Log "Registering the Windows 11 package: $PackageResult"
      ${If} $PackageResult != 0
        StrCpy $PackageNote "registering Tessavel's package with Windows failed (PowerShell: $PackageResult)"
      ${EndIf}
    ${EndIf}
    !insertmacro ForEachInstalledFile DropPreviousPackageFile
    ${If} $PackageNote != ""
      !insertmacro Log "No Windows 11 entry: $PackageNote."
      StrCpy $PackageNote "$\r$\n$\r$\nThe entry in Windows 11's first context menu is missing: $PackageNote. The entry under $\"Show more options$\" works."
    ${EndIf}
  ${EndIf}
!endif
!macroend

; Before the files go (the uninstaller removes them with every installed
; file, a TessavelCommand.dll that Explorer holds moved aside and deleted
; when Windows restarts): the registration. A registration that cannot be
; removed is reported and does not stop the removal.
!macro UninstallExplorerPackage
  ${If} $On_windows11_x64 == 1
  ${AndIf} ${FileExists} "$INSTDIR\${PACKAGE_FILE}"
    !insertmacro RunPowerShell "${PACKAGE_REMOVAL}"
    !insertmacro Log "Removing the Windows 11 package: $PackageResult"
    ${If} $PackageResult != 0
      !insertmacro Log "The Windows 11 package is still registered; in PowerShell as administrator: Get-AppxPackage -AllUsers ${PACKAGE_NAME} | Remove-AppxPackage -AllUsers"
    ${EndIf}
  ${EndIf}
!macroend
!endif
