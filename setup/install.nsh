; The install section: each DLL put in place and registered, then the
; uninstaller and its entry. A step that fails undoes what the setup did so
; far, so that no half-registered DLL and no entry pointing at missing files
; is left: each new DLL is unregistered and removed, a previous one moved back,
; and then whatever each view registered before is registered again (last, as
; the views share the handler key), and the folders the setup made are removed.
!include LogicLib.nsh
!include WordFunc.nsh
!include log.nsh
!include dll_file.nsh
!include registration.nsh
!include uninstall_entry.nsh
!include pending_operations.nsh

Var Failure      ; what went wrong, "" while all is well
Var Aside64      ; where the previous DLL was moved, "" when there was none
Var Aside32
Var Placed64     ; 1 once the new DLL is in place
Var Placed32
Var Before64     ; the server each view registered before the setup ran
Var Before32
Var Result

; Where Tessavel goes: where /D says, else where it is installed, else the
; default folder. An installed copy elsewhere than /D says is refused rather
; than left behind with its own uninstaller and entry.
!macro ChooseFolder
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $INSTDIR == ""
    ${If} $0 != ""
      StrCpy $INSTDIR $0
    ${Else}
      !insertmacro DefaultFolder $INSTDIR
    ${EndIf}
  ${ElseIf} $0 != ""
  ${AndIf} $0 != $INSTDIR
    !insertmacro Refuse "Tessavel is installed in $0. Remove it first to install it in $INSTDIR, or run the setup without /D to update it where it is. Nothing was changed."
  ${EndIf}
  !insertmacro PlaceTargets
  !insertmacro Log "Installing Tessavel ${VERSION} in $INSTDIR"
!macroend

; A newer installed DLL is not replaced by this setup's older one; the same
; version again (a repair) is.
!macro RefuseDowngradeOf DLL
  ${If} ${FileExists} "${DLL}"
    ClearErrors
    GetDLLVersion "${DLL}" $1 $2
    ${IfNot} ${Errors}
      IntOp $3 $1 >> 16
      IntOp $4 $1 & 0xFFFF
      IntOp $5 $2 >> 16
      ${VersionCompare} "${VERSION}" "$3.$4.$5" $6
      ${If} $6 == 2
        !insertmacro Refuse "Tessavel $3.$4.$5 is installed (${DLL}), newer than this setup's Tessavel ${VERSION}. Remove it first to go back to ${VERSION}. Nothing was changed."
      ${EndIf}
    ${EndIf}
  ${EndIf}
!macroend

!macro RefuseDowngrade
  ${If} $Folder64 != ""
    !insertmacro RefuseDowngradeOf "$Folder64\Tessavel.dll"
  ${EndIf}
  !insertmacro RefuseDowngradeOf "$Folder32\Tessavel.dll"
!macroend

; Puts the new DLL (SOURCE, on the build machine) in place and registers it.
!macro InstallDll BITS SOURCE
  ${If} $Failure == ""
    CreateDirectory "$Folder${BITS}"
    StrCpy $Aside${BITS} ""
    StrCpy $Placed${BITS} 0
    !insertmacro ReadRegisteredServer ${BITS} $Before${BITS}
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
      !insertmacro Log "Wrote $Folder${BITS}\Tessavel.dll"
      StrCpy $Placed${BITS} 1
      !insertmacro RunRegsvr32 ${BITS} "" "$Folder${BITS}\Tessavel.dll" $Result
      ${If} $Result != 0
        StrCpy $Failure "Registering $Folder${BITS}\Tessavel.dll failed (regsvr32: $Result)."
      ${EndIf}
    ${EndIf}
  ${EndIf}
!macroend

!macro RemoveNewDll BITS
  ${If} $Placed${BITS} == 1
    !insertmacro RunRegsvr32 ${BITS} "/u" "$Folder${BITS}\Tessavel.dll" $Result
    !insertmacro RemoveFile "$Folder${BITS}\Tessavel.dll"
  ${EndIf}
  ${If} $Aside${BITS} != ""
    Rename "$Aside${BITS}" "$Folder${BITS}\Tessavel.dll"
    !insertmacro Log "Moved $Aside${BITS} back to $Folder${BITS}\Tessavel.dll"
  ${EndIf}
!macroend

!macro RegisterAsBefore BITS
  ${If} $Before${BITS} != ""
  ${AndIf} ${FileExists} "$Before${BITS}"
    !insertmacro RunRegsvr32 ${BITS} "" "$Before${BITS}" $Result
  ${EndIf}
!macroend

; The previous DLL, moved aside: deleted now, or at the next restart while a
; process still holds it loaded.
!macro DropPreviousDll BITS
  ${If} $Aside${BITS} != ""
    !insertmacro DeleteNowOrAtRestart "$Aside${BITS}"
  ${EndIf}
!macroend

Section "Tessavel"
  StrCpy $Failure ""
  StrCpy $Placed64 0
  StrCpy $Placed32 0
  StrCpy $Aside64 ""
  StrCpy $Aside32 ""
  StrCpy $Before64 ""
  StrCpy $Before32 ""
  ${If} $Folder64 != ""
    !insertmacro InstallDll 64 "${X64_DLL}"
  ${EndIf}
  !insertmacro InstallDll 32 "${X86_DLL}"

  ${If} $Failure == ""
    ClearErrors
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ${If} ${Errors}
      StrCpy $Failure "$INSTDIR\uninstall.exe could not be written."
    ${Else}
      !insertmacro Log "Wrote $INSTDIR\uninstall.exe"
    ${EndIf}
  ${EndIf}

  ${If} $Failure != ""
    !insertmacro Log "$Failure"
    !insertmacro RemoveNewDll 32
    ${If} $Folder64 != ""
      !insertmacro RemoveNewDll 64
      !insertmacro RegisterAsBefore 64
    ${EndIf}
    !insertmacro RegisterAsBefore 32
    ; Only folders the setup made are empty now.
    RMDir "$Folder32"
    RMDir "$INSTDIR"
    !insertmacro Log "Tessavel was not installed; everything is as it was."
    MessageBox MB_OK|MB_ICONSTOP "Tessavel was not installed: $Failure$\r$\nNothing was changed. The log is $TEMP\Tessavel-setup.log." /SD IDOK
    SetErrorLevel 2
    Abort "$Failure"
  ${EndIf}

  !insertmacro DropPreviousDll 32
  ${If} $Folder64 != ""
    !insertmacro DropPreviousDll 64
  ${EndIf}
  !insertmacro InstallExplorerPackage
  ; An uninstaller run before this setup, with no restart since, left its
  ; own file and folder due for deletion: they are this setup's now.
  Call DropPendingOperationsOnPlacedFiles
  !insertmacro WriteUninstallEntry
  !insertmacro Log "Tessavel ${VERSION} is installed."
SectionEnd
