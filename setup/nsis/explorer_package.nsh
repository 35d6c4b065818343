; The Windows 11 entry: Explorer's first context menu takes commands only
; from packages with identity, so a setup that carries the signed package
; installs, beside Tessavel.dll, TessavelCommand.dll, Tessavel.exe (the
; application the package declares), the logos the manifest names, the
; package and TessavelPackage.ps1, and then registers the package the way
; Microsoft gives for a machine-wide install of a package with external
; location: staged with the install folder as its external location, then
; provisioned for every user, each of whom gets it at their next sign-in.
; Then, a step whose failure changes nothing, it is registered at once for
; the account that runs the setup, unless that is Local System, which
; Windows does not let register packages.
;
; Only on 64-bit Windows 11 (build TESSAVEL_WINDOWS11_BUILD on) on an x64 or an ARM64 processor
; (with the DLL and the program of that processor), which targets.nsh decides, as installed_files.cmake names the files: elsewhere
; the classic entry alone serves. Nothing here fails the setup: a package
; that does not register leaves the classic entry working, and the finish
; page and the log say why the Windows 11 entry is missing.
;
; Each step is one run of TessavelPackage.ps1 in the 64-bit Windows
; PowerShell, started as the MSI starts it: the script's own folder is the
; working folder, and the command line is fixed text naming the script
; relative to it, so no character of a folder's name is ever parsed as
; PowerShell.
; A test build may pretend to run as Local System: makensis -DTEST_LOCAL_SYSTEM.
!ifndef TESSAVEL_EXPLORER_PACKAGE_NSH
!define TESSAVEL_EXPLORER_PACKAGE_NSH
!include LogicLib.nsh
!include x64.nsh
!include WinVer.nsh
!include dll_file.nsh
!include log.nsh
!include targets.nsh

!define PACKAGE_FILE "${INSTALLED_explorer_package_NAME}"
!define PACKAGE_SCRIPT_FILE "${INSTALLED_package_script_NAME}"
; The package's identity name, as the manifest and the script have it.
!define PACKAGE_NAME "${TESSAVEL_PACKAGE_NAME}"
; How long one PowerShell run may take before it is ended and counted as a
; failure. Each step on this small package takes seconds; provisioning,
; through DISM, the longest, up to a minute on a slow machine. Three minutes
; leave room for a busy one, and a whole install (three runs) stays under ten
; minutes, well inside the time deployment tools give an install. nsExec
; counts the limit from PowerShell's last output, and the script writes only
; when its step ends, so for it the limit is the run's.
!ifndef POWERSHELL_TIME_LIMIT_SECONDS
  !define POWERSHELL_TIME_LIMIT_SECONDS ${TESSAVEL_POWERSHELL_TIME_LIMIT_SECONDS}
!endif
!define /math POWERSHELL_TIME_LIMIT_MS ${POWERSHELL_TIME_LIMIT_SECONDS} * 1000

Var PackageNote     ; for the finish page: "", or what became of the Windows 11 entry
Var PackageFailure  ; why the Windows 11 entry is missing, "" while all is well
Var PackageResult   ; the last step's exit code, "timeout" or "error"
Var PackageOutput   ; what it wrote
!ifdef INSTALLED_explorer_package_CARRIED
Var PackageLocalSystem
!endif

; OUT gets 1 when the setup runs as Local System (S-1-5-18), as deployment
; tools run it, else 0: the user of the process token, compared with the
; well-known SID (WinLocalSystemSid, 22).
!macro ReadWhetherLocalSystem OUT
  !ifdef TEST_LOCAL_SYSTEM
    StrCpy ${OUT} 1
  !else
    Push $0
    Push $1
    Push $2
    Push $3
    StrCpy ${OUT} 0
    ; TOKEN_QUERY (8); TokenUser (1), whose first member points at the SID.
    System::Call 'advapi32::OpenProcessToken(p -1, i 8, *p .r0) i .r1'
    ${If} $1 != 0
      System::Alloc 256
      Pop $2
      System::Call 'advapi32::GetTokenInformation(p r0, i 1, p r2, i 256, *i .r3) i .r1'
      ${If} $1 != 0
        System::Call '*$2(p .r1)'
        System::Call 'advapi32::IsWellKnownSid(p r1, i 22) i .r1'
        ${If} $1 != 0
          StrCpy ${OUT} 1
        ${EndIf}
      ${EndIf}
      System::Free $2
      System::Call 'kernel32::CloseHandle(p r0)'
    ${EndIf}
    Pop $3
    Pop $2
    Pop $1
    Pop $0
  !endif
!macroend

; Runs STEP of the script in FOLDER (the package's folder, or the
; uninstaller's copy) in the 64-bit Windows PowerShell, found by its full path
; (a 32-bit setup reaches System32's own with redirection off), for at most
; POWERSHELL_TIME_LIMIT_SECONDS: from FOLDER as the working folder, with
; `-File .\TessavelPackage.ps1 STEP`, as the MSI runs it. The working folder
; is $TEMP again afterwards, so that none of the setup's folders is held.
; $PackageResult gets the exit code, "timeout" or "error" (not started),
; $PackageOutput what the step wrote; both are logged.
!macro RunPackageStep FOLDER STEP
  !ifdef PACKAGE_UNSIGNED_FOR_TESTS
    System::Call 'kernel32::SetEnvironmentVariableW(w "TESSAVEL_PACKAGE_UNSIGNED", w "1")'
  !endif
  SetOutPath "${FOLDER}"
  ${DisableX64FSRedirection}
  nsExec::ExecToStack /TIMEOUT=${POWERSHELL_TIME_LIMIT_MS} `"$SYSDIR\${TESSAVEL_POWERSHELL_PATH}" ${TESSAVEL_POWERSHELL_ARGUMENTS} -File .\${PACKAGE_SCRIPT_FILE} ${STEP}`
  Pop $PackageResult
  Pop $PackageOutput
  ${EnableX64FSRedirection}
  SetOutPath "$TEMP"
  ${If} $PackageResult == "timeout"
    !insertmacro Log "Windows 11 package, ${STEP}: PowerShell did not finish within ${POWERSHELL_TIME_LIMIT_SECONDS} seconds and was ended."
  ${ElseIf} $PackageResult == "error"
    !insertmacro Log "Windows 11 package, ${STEP}: PowerShell could not be started ($SYSDIR\${TESSAVEL_POWERSHELL_PATH})."
  ${Else}
    !insertmacro Log "Windows 11 package, ${STEP}: PowerShell exit code $PackageResult."
  ${EndIf}
  ${If} $PackageOutput != ""
    !insertmacro Log "$PackageOutput"
  ${EndIf}
!macroend

; $PackageFailure: why WHAT (a step, "staging" or "provisioning") left no
; Windows 11 entry, from $PackageResult.
!macro PackageStepFailed WHAT
  ${If} $PackageResult == "timeout"
    StrCpy $PackageFailure "${WHAT} ${TESSAVEL_PRODUCT_NAME}'s package took longer than ${POWERSHELL_TIME_LIMIT_SECONDS} seconds, and PowerShell was ended"
  ${ElseIf} $PackageResult == "error"
    StrCpy $PackageFailure "Windows PowerShell, which ${WHAT} ${TESSAVEL_PRODUCT_NAME}'s package needs, could not be started"
  ${Else}
    StrCpy $PackageFailure "${WHAT} ${TESSAVEL_PRODUCT_NAME}'s package with Windows failed (PowerShell: exit code $PackageResult)"
  ${EndIf}
!macroend

!ifdef INSTALLED_explorer_package_CARRIED
; Stage, provision, then register for this account; $PackageNote and
; $PackageFailure say what came of it.
!macro RegisterExplorerPackage
  !insertmacro RunPackageStep "$INSTDIR" Stage
  ${If} $PackageResult != 0
    !insertmacro PackageStepFailed "staging"
  ${Else}
    !insertmacro RunPackageStep "$INSTDIR" Provision
    ${If} $PackageResult != 0
      !insertmacro PackageStepFailed "provisioning"
    ${EndIf}
  ${EndIf}
  ${If} $PackageFailure == ""
    !insertmacro ReadWhetherLocalSystem $PackageLocalSystem
    ${If} $PackageLocalSystem == 1
      StrCpy $PackageNote "${TESSAVEL_PRODUCT_NAME}'s package is provisioned for every user of this computer: each user gets the entry in Windows 11's first context menu at their next sign-in. (The setup runs as Local System, for which Windows registers no package.)"
    ${Else}
      !insertmacro RunPackageStep "$INSTDIR" Register
      ${If} $PackageResult == 0
        StrCpy $PackageNote "The entry in Windows 11's first context menu appears once Explorer restarts: sign out and in again, or restart Explorer. Every other user gets it at their next sign-in."
      ${Else}
        !insertmacro Log "Registering ${TESSAVEL_PRODUCT_NAME}'s package for this account at once failed; it is provisioned all the same, so this account gets the entry at its next sign-in, as every user does."
        StrCpy $PackageNote "${TESSAVEL_PRODUCT_NAME}'s package is provisioned for every user of this computer: each user, you too, gets the entry in Windows 11's first context menu at their next sign-in."
      ${EndIf}
    ${EndIf}
  ${EndIf}
!macroend
!endif

!macro InstallExplorerPackage
  StrCpy $PackageNote ""
  StrCpy $PackageFailure ""
!ifdef INSTALLED_explorer_package_CARRIED
  ${If} $Here_explorer_package == 1
    ; Each file of the entry, replaced as every installed file is
    ; (install.nsh); after one failed, the registered package, if any,
    ; keeps the files it had.
    !insertmacro ForEachWindows11File "PlaceFile windows11"
    ${If} $PackageFailure != ""
      StrCpy $FileFailure ""
      !insertmacro ForEachWindows11FileReversed "TakeBackFile windows11"
      ${If} $FileFailure != ""
        !insertmacro Log "$FileFailure"
      ${EndIf}
    ${EndIf}
    ${If} $PackageFailure == ""
      !insertmacro RegisterExplorerPackage
    ${EndIf}
    !insertmacro ForEachWindows11File DropPreviousFile
    ${If} $PackageFailure != ""
      StrCpy $PackageNote "The entry in Windows 11's first context menu is missing: $PackageFailure. The entry under $\"Show more options$\" works."
    ${EndIf}
    !insertmacro Log "$PackageNote"
    StrCpy $PackageNote "$\r$\n$\r$\n$PackageNote"
  ${EndIf}
!endif
!macroend

; Before the files go (the uninstaller removes them with every installed
; file, a TessavelCommand.dll that Explorer holds moved aside and deleted
; when Windows restarts): the provisioning and every user's registration,
; by the uninstaller's own copy of the script (from an uninstaller that
; carries none, the installed one). A registration that cannot be removed
; is reported and does not stop the removal.
!macro UninstallExplorerPackage
  ${If} $On_windows11 == 1
  ${AndIf} ${FileExists} "$INSTDIR\${PACKAGE_FILE}"
    !ifdef INSTALLED_package_script_CARRIED
      InitPluginsDir
      File "/oname=$PLUGINSDIR\${PACKAGE_SCRIPT_FILE}" "${INSTALLED_package_script_SOURCE}"
      !insertmacro RunPackageStep "$PLUGINSDIR" Remove
    !else
      !insertmacro RunPackageStep "$INSTDIR" Remove
    !endif
    ${If} $PackageResult != 0
      !insertmacro Log "${TESSAVEL_PRODUCT_NAME}'s package may still be registered or provisioned; in PowerShell as administrator: Get-AppxProvisionedPackage -Online | Where-Object DisplayName -eq ${PACKAGE_NAME} | Remove-AppxProvisionedPackage -Online; Get-AppxPackage -AllUsers ${PACKAGE_NAME} | Remove-AppxPackage -AllUsers"
    ${EndIf}
  ${EndIf}
!macroend
!endif
