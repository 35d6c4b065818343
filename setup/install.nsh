; The install section: each DLL put in place and registered, then the
; uninstaller and its entry. A step that fails undoes what the setup did so
; far, so that no half-registered DLL and no entry pointing at missing files
; is left: a new DLL is unregistered and removed, a previous one moved back and
; registered again, and the folders the setup made are removed.
!include LogicLib.nsh
!include dll_file.nsh
!include registration.nsh
!include uninstall_entry.nsh

Var Failure      ; what went wrong, "" while all is well
Var Aside64      ; where the previous DLL was moved, "" when there was none
Var Aside32
Var Placed64     ; 1 once the new DLL is in place
Var Placed32
Var Result

; Puts the new DLL (SOURCE, on the build machine) in place and registers it.
!macro InstallDll BITS SOURCE
  ${If} $Failure == ""
    CreateDirectory "$Folder${BITS}"
    StrCpy $Aside${BITS} ""
    StrCpy $Placed${BITS} 0
    ${If} ${FileExists} "$Folder${BITS}\Tessavel.dll"
      !insertmacro MoveAside "$Folder${BITS}\Tessavel.dll" $Aside${BITS}
      ${If} $Aside${BITS} == ""
        StrCpy $Failure "$Folder${BITS}\Tessavel.dll could not be moved aside."
      ${EndIf}
    ${EndIf}
  ${EndIf}
  ${If} $Failure == ""
    ClearErrors
    File "/oname=$Folder${BITS}\Tessavel.dll" "${SOURCE}"
    ${If} ${Errors}
      StrCpy $Failure "$Folder${BITS}\Tessavel.dll could not be written."
    ${Else}
      StrCpy $Placed${BITS} 1
      !insertmacro RunRegsvr32 ${BITS} "" $Result
      ${If} $Result != 0
        StrCpy $Failure "Registering $Folder${BITS}\Tessavel.dll failed (regsvr32: $Result)."
      ${EndIf}
    ${EndIf}
  ${EndIf}
!macroend

!macro UndoDll BITS
  ${If} $Placed${BITS} == 1
    !insertmacro RunRegsvr32 ${BITS} "/u" $Result
    !insertmacro RemoveFile "$Folder${BITS}\Tessavel.dll"
  ${EndIf}
  ${If} $Aside${BITS} != ""
    Rename "$Aside${BITS}" "$Folder${BITS}\Tessavel.dll"
    !insertmacro RunRegsvr32 ${BITS} "" $Result
  ${Else}
    RMDir "$Folder${BITS}"
  ${EndIf}
!macroend

; The previous DLL, moved aside: deleted now, or at the next restart while a
; process still holds it loaded.
!macro DropPreviousDll BITS
  ${If} $Aside${BITS} != ""
    Delete /REBOOTOK "$Aside${BITS}"
  ${EndIf}
!macroend

Section "Tessavel"
  StrCpy $Failure ""
  StrCpy $Placed64 0
  StrCpy $Placed32 0
  StrCpy $Aside64 ""
  StrCpy $Aside32 ""
  ${If} $Folder64 != ""
    !insertmacro InstallDll 64 "${X64_DLL}"
  ${EndIf}
  !insertmacro InstallDll 32 "${X86_DLL}"

  ${If} $Failure == ""
    ClearErrors
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ${If} ${Errors}
      StrCpy $Failure "$INSTDIR\uninstall.exe could not be written."
    ${EndIf}
  ${EndIf}

  ${If} $Failure != ""
    DetailPrint "$Failure"
    !insertmacro UndoDll 32
    ${If} $Folder64 != ""
      !insertmacro UndoDll 64
    ${EndIf}
    MessageBox MB_OK|MB_ICONSTOP "Tessavel was not installed: $Failure$\r$\nNothing was changed." /SD IDOK
    SetErrorLevel 2
    Abort "$Failure"
  ${EndIf}

  !insertmacro DropPreviousDll 32
  ${If} $Folder64 != ""
    !insertmacro DropPreviousDll 64
  ${EndIf}
  !insertmacro InstallExplorerPackage
  !insertmacro WriteUninstallEntry
SectionEnd
