; The Windows 11 entry: Explorer's first context menu takes commands only
; from packages with identity, so a setup that carries the signed package
; installs TessavelCommand.dll and the package into the install folder and
; registers the package with that folder as its external location, for the
; user who runs the setup and provisioned for every user of the machine.
; Only on 64-bit Windows 11 (build 22000 on) on an x64 processor: elsewhere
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

!define PACKAGE_FILE "Tessavel.msix"
!define COMMAND_DLL_FILE "TessavelCommand.dll"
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
Var PackageApplies  ; 1 on 64-bit Windows 11 on x64
Var PackageResult
!ifdef EXPLORER_PACKAGE
Var PackageAside
Var PackageFolder   ; the install folder as a PowerShell string's contents
Var PackageIndex
Var PackageChar
!endif

!macro FindWhetherPackageApplies
  StrCpy $PackageApplies 0
  ${If} ${RunningX64}
  ${AndIf} ${IsNativeAMD64}
  ${AndIf} ${AtLeastBuild} 22000
    StrCpy $PackageApplies 1
  ${EndIf}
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
!ifdef EXPLORER_PACKAGE
  !insertmacro FindWhetherPackageApplies
  ${If} $PackageApplies == 1
    StrCpy $PackageAside ""
    ${If} ${FileExists} "$INSTDIR\${COMMAND_DLL_FILE}"
      !insertmacro MoveAside "$INSTDIR\${COMMAND_DLL_FILE}" $PackageAside
      ${If} $PackageAside == ""
        StrCpy $PackageNote "$INSTDIR\${COMMAND_DLL_FILE} could not be replaced"
      ${EndIf}
    ${EndIf}
    ${If} $PackageNote == ""
      ClearErrors
      File "/oname=$INSTDIR\${COMMAND_DLL_FILE}" "${COMMAND_DLL}"
      File "/oname=$INSTDIR\${PACKAGE_FILE}" "${EXPLORER_PACKAGE}"
      ${If} ${Errors}
        StrCpy $PackageNote "the package's files could not be written to $INSTDIR"
        ; The registered package, if any, keeps the DLL it had.
        ${If} $PackageAside != ""
          Delete "$INSTDIR\${COMMAND_DLL_FILE}"
          Rename "$PackageAside" "$INSTDIR\${COMMAND_DLL_FILE}"
          StrCpy $PackageAside ""
        ${EndIf}
      ${EndIf}
    ${EndIf}
    ${If} $PackageNote == ""
      !insertmacro QuoteInstallFolder
      ; The command, about 560 characters and the folder, must fit an NSIS
      ; string (1024 characters), which would cut it off unnoticed.
      StrLen $PackageIndex $PackageFolder
      ${If} $PackageIndex > 400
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
    ${If} $PackageAside != ""
      Delete /REBOOTOK "$PackageAside"
    ${EndIf}
    ${If} $PackageNote != ""
      !insertmacro Log "No Windows 11 entry: $PackageNote."
      StrCpy $PackageNote "$\r$\n$\r$\nThe entry in Windows 11's first context menu is missing: $PackageNote. The entry under $\"Show more options$\" works."
    ${EndIf}
  ${EndIf}
!endif
!macroend

; Before the files go: the registration, then the package's files (a
; TessavelCommand.dll that Explorer holds is moved aside and deleted when
; Windows restarts). A registration that cannot be removed is reported and
; does not stop the removal.
!macro UninstallExplorerPackage
  !insertmacro FindWhetherPackageApplies
  ${If} $PackageApplies == 1
  ${AndIf} ${FileExists} "$INSTDIR\${PACKAGE_FILE}"
    !insertmacro RunPowerShell "${PACKAGE_REMOVAL}"
    !insertmacro Log "Removing the Windows 11 package: $PackageResult"
    ${If} $PackageResult != 0
      !insertmacro Log "The Windows 11 package is still registered; in PowerShell as administrator: Get-AppxPackage -AllUsers ${PACKAGE_NAME} | Remove-AppxPackage -AllUsers"
    ${EndIf}
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\${PACKAGE_FILE}"
    !insertmacro RemoveFile "$INSTDIR\${PACKAGE_FILE}"
  ${EndIf}
  Delete "$INSTDIR\${COMMAND_DLL_FILE}.old-*"
  ${If} ${FileExists} "$INSTDIR\${COMMAND_DLL_FILE}"
    !insertmacro RemoveFile "$INSTDIR\${COMMAND_DLL_FILE}"
  ${EndIf}
!macroend
!endif
