; Where each DLL goes and which regsvr32 registers it. On 64-bit Windows the
; x64 DLL serves 64-bit Explorer and is registered by the 64-bit regsvr32 in
; System32 (reached with file-system redirection off, since the setup is a
; 32-bit program); the x86 DLL serves 32-bit programs' file dialogs and is
; registered by the 32-bit one in SysWOW64. 32-bit Windows has the x86 DLL only.
!ifndef TESSAVEL_TARGETS_NSH
!define TESSAVEL_TARGETS_NSH
!include x64.nsh
!include LogicLib.nsh

Var Folder64
Var Folder32
Var Regsvr32_64
Var Regsvr32_32

!macro FindTargets
  ${If} ${RunningX64}
    StrCpy $Folder64 "$PROGRAMFILES64\Tessavel"
    StrCpy $Folder32 "$PROGRAMFILES32\Tessavel"
    StrCpy $Regsvr32_64 "$WINDIR\System32\regsvr32.exe"
    StrCpy $Regsvr32_32 "$WINDIR\SysWOW64\regsvr32.exe"
    ; The Uninstall key in the view that "Programs and Features" reads.
    SetRegView 64
  ${Else}
    StrCpy $Folder64 ""
    StrCpy $Folder32 "$PROGRAMFILES\Tessavel"
    StrCpy $Regsvr32_64 ""
    StrCpy $Regsvr32_32 "$WINDIR\System32\regsvr32.exe"
  ${EndIf}
!macroend
!endif
