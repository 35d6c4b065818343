; Which Windows this is, where each DLL goes and which regsvr32 registers it:
; every platform and folder decision of the setup and the uninstaller is made
; here. On 64-bit Windows the x64 DLL serves 64-bit Explorer and is registered
; by the 64-bit regsvr32 in System32 (reached with file-system redirection
; off, since the setup is a 32-bit program); the x86 DLL serves 32-bit
; programs' file dialogs and is registered by the 32-bit one in SysWOW64.
; On ARM64 Windows the ARM64 DLL takes the x64 one's place, registered by
; its native regsvr32 in System32 for the ARM64 Explorer, and the x86 DLL
; is as on x64. (x64 programs there share the 64-bit registry view with the
; ARM64 ones but load neither DLL.) 32-bit Windows has the x86 DLL only. Which files go where is the list of
; installed_files.cmake; this file decides each kind of Windows it names.
;
; A test build may pretend to run on another machine, since Wine runs only on
; the machine it is: makensis -DTEST_NATIVE_MACHINE=ARM64 (or AMD64, I386,
; ARMNT).
!ifndef TESSAVEL_TARGETS_NSH
!define TESSAVEL_TARGETS_NSH
!include x64.nsh
!include LogicLib.nsh
!include WinVer.nsh
!include log.nsh
!include "${FACTS_NSH}"

Var Windows64      ; 1 on 64-bit Windows, 0 on 32-bit Windows
Var Folder64       ; the 64-bit folder, "" on 32-bit Windows
Var Folder32       ; the 32-bit folder
Var Regsvr32_64    ; the regsvr32 of each bitness, "" for none
Var Regsvr32_32
Var NativeMachine  ; IMAGE_FILE_MACHINE_* of this Windows
; Each kind of Windows of installed_files.cmake, $On_<kind> (1 when this
; Windows is one), is declared with the list.
!include "${INSTALLED_FILES_NSH}"

; IMAGE_FILE_MACHINE_* of the machine Windows runs on, not of the emulation
; the setup runs in (IsWow64Process2): RunningX64 is true on ARM64 too.
!define MACHINE_I386 332
!define MACHINE_AMD64 34404
!define MACHINE_ARM64 43620
; 32-bit ARM (Windows RT), which Tessavel has no DLL for: a test build may
; pretend it, to see the refusal.
!define MACHINE_ARMNT 452

!macro ReadNativeMachine
  !ifdef TEST_NATIVE_MACHINE
    StrCpy $NativeMachine ${MACHINE_${TEST_NATIVE_MACHINE}}
  !else
    ${GetNativeMachineArchitecture} $NativeMachine
  !endif
!macroend

; Refuses, before anything is written, a Windows for which Tessavel has no
; DLL: an Explorer loads only a DLL of its own processor. (The uninstaller
; refuses nothing: whatever an earlier setup left, it can remove.)
!macro RequireSupportedMachine
  ${If} $NativeMachine != ${MACHINE_AMD64}
  ${AndIf} $NativeMachine != ${MACHINE_ARM64}
  ${AndIf} $NativeMachine != ${MACHINE_I386}
    !insertmacro Refuse "${TESSAVEL_PRODUCT_NAME} runs on x64, ARM64 and x86 Windows only; this one runs on machine type $NativeMachine. Nothing was changed."
  ${EndIf}
!macroend

!macro FindTargets
  !insertmacro ReadNativeMachine
  ${If} $NativeMachine == ${MACHINE_I386}
    StrCpy $Windows64 0
    StrCpy $Regsvr32_64 ""
    StrCpy $Regsvr32_32 "$WINDIR\System32\regsvr32.exe"
  ${Else}
    StrCpy $Windows64 1
    StrCpy $Regsvr32_64 "$WINDIR\System32\regsvr32.exe"
    StrCpy $Regsvr32_32 "$WINDIR\SysWOW64\regsvr32.exe"
  ${EndIf}
  !insertmacro ForgetWindowsKinds
  ${If} $NativeMachine == ${MACHINE_AMD64}
    StrCpy $On_windows_x64 1
    ; Explorer's first context menu, which takes commands from packages
    ; only, came with Windows 11.
    ${If} ${AtLeastBuild} ${TESSAVEL_WINDOWS11_BUILD}
      StrCpy $On_windows11_x64 1
    ${EndIf}
  ${ElseIf} $NativeMachine == ${MACHINE_ARM64}
    StrCpy $On_windows_arm64 1
    ${If} ${AtLeastBuild} ${TESSAVEL_WINDOWS11_BUILD}
      StrCpy $On_windows11_arm64 1
    ${EndIf}
  ${ElseIf} $NativeMachine == ${MACHINE_I386}
    StrCpy $On_windows_x86 1
  ${EndIf}
  !insertmacro DecideInstalledFiles
  !insertmacro UseUninstallEntryView
!macroend

; The folder of a new install when /D names none.
!macro DefaultFolder OUT
  ${If} $Windows64 == 1
    StrCpy ${OUT} "$PROGRAMFILES64\${TESSAVEL_FOLDER_NAME}"
  ${Else}
    StrCpy ${OUT} "$PROGRAMFILES\${TESSAVEL_FOLDER_NAME}"
  ${EndIf}
!macroend

; Each DLL's folder from $INSTDIR, the folder of the uninstaller. In the
; default folder the x86 DLL of 64-bit Windows goes to its twin in Program
; Files (x86); a folder of the user's choice holds it in its subfolder x86.
!macro PlaceTargets
  ${If} $Windows64 == 1
    StrCpy $Folder64 "$INSTDIR"
    ${If} $INSTDIR == "$PROGRAMFILES64\${TESSAVEL_FOLDER_NAME}"
      StrCpy $Folder32 "$PROGRAMFILES32\${TESSAVEL_FOLDER_NAME}"
    ${Else}
      StrCpy $Folder32 "$INSTDIR\${TESSAVEL_X86_FOLDER_NAME}"
    ${EndIf}
  ${Else}
    StrCpy $Folder64 ""
    StrCpy $Folder32 "$INSTDIR"
  ${EndIf}
!macroend

; The Uninstall key (and the MSI's state key) in the view that "Programs and
; Features" reads; every macro that switches views for registration comes
; back to this one.
!macro UseUninstallEntryView
  ${If} $Windows64 == 1
    SetRegView 64
  ${Else}
    SetRegView 32
  ${EndIf}
!macroend
!endif
