; The uninstaller: Tessavel's registration taken out of each registry view,
; then the files, the folders and the Uninstall entry removed. A view that no
; longer registers the installed DLL (someone unregistered it, or registered
; another copy since) needs nothing. Where the DLL is gone, or its regsvr32 /u
; stops at a part already removed, the keys that name it are deleted here.
; Only if a registration of the installed DLL stays after all that does the
; uninstaller fail: the installed DLLs are registered again (the x86 one
; last, for the keys both views share) and nothing is removed, so that it can
; be run again once the key that refused deletion is opened up. A DLL still
; loaded is moved aside and deleted at the next restart.
!include LogicLib.nsh
!include log.nsh
!include dll_file.nsh
!include registration.nsh
!include uninstall_entry.nsh

Var UnFailure
Var UnResult
Var UnRegisteredAgain
Var UnRestartNeeded

!macro UnregisterView BITS
  ${If} $UnFailure == ""
    !insertmacro ViewNamesDll ${BITS} "$Folder${BITS}\Tessavel.dll" $UnResult
    ${If} $UnResult == 0
      !insertmacro Log "The ${BITS}-bit registry view registers no $Folder${BITS}\Tessavel.dll: nothing to unregister there."
    ${Else}
      ${If} ${FileExists} "$Folder${BITS}\Tessavel.dll"
        !insertmacro RunRegsvr32 ${BITS} "/u" "$Folder${BITS}\Tessavel.dll" $UnResult
      ${Else}
        !insertmacro Log "$Folder${BITS}\Tessavel.dll is missing: its registration is removed without it."
      ${EndIf}
      ; What regsvr32 /u left, or what a missing DLL's registration wrote.
      !insertmacro ViewNamesDll ${BITS} "$Folder${BITS}\Tessavel.dll" $UnResult
      ${If} $UnResult != 0
        !insertmacro RemoveKeysNamingDll ${BITS} "$Folder${BITS}\Tessavel.dll"
        !insertmacro ViewNamesDll ${BITS} "$Folder${BITS}\Tessavel.dll" $UnResult
        ${If} $UnResult != 0
          StrCpy $UnFailure "The ${BITS}-bit registration of $Folder${BITS}\Tessavel.dll does not come off: a key of it (under HKEY_CLASSES_ROOT\CLSID or \TypeLib) refuses deletion."
        ${EndIf}
      ${EndIf}
    ${EndIf}
  ${EndIf}
!macroend

; After a failure, every installed DLL, unregistered or not: the one not
; unregistered lost the keys both views share all the same.
!macro RegisterAgain BITS
  ${If} ${FileExists} "$Folder${BITS}\Tessavel.dll"
    !insertmacro RunRegsvr32 ${BITS} "" "$Folder${BITS}\Tessavel.dll" $UnResult
    ${If} $UnResult != 0
      StrCpy $UnRegisteredAgain 0
    ${EndIf}
  ${EndIf}
!macroend

; A view that registers another copy of Tessavel (the zip's DLL, registered
; by hand) lost the keys both views share with the unregistration of ours:
; that copy is registered again, last.
!macro RegisterRemainingCopy BITS
  !insertmacro ReadRegisteredServer ${BITS} $0
  ${If} $0 != ""
  ${AndIf} ${FileExists} $0
    !insertmacro Log "The ${BITS}-bit view registers another copy, $0: registering it again for the keys both views share."
    !insertmacro RunRegsvr32 ${BITS} "" "$0" $UnResult
  ${EndIf}
!macroend

!macro RemoveFolder BITS
  ; Earlier setups' moved-aside DLLs: those still held are due at the restart.
  Delete "$Folder${BITS}\Tessavel.dll.old-*"
  !insertmacro RemoveFile "$Folder${BITS}\Tessavel.dll"
!macroend

; The uninstaller runs in place, so that the process a deployment tool waits
; for is the one doing the work. NSIS keeps its own file open while it runs,
; without sharing deletion: the file can be neither deleted nor moved aside
; now. Windows deletes it, and then the folder, when it restarts; nothing
; registered points at it any more, so that alone needs no restart. A setup
; run before the restart takes both out of what is due then.
!macro RemoveOwnFile
  IfRebootFlag 0 +2
  StrCpy $UnRestartNeeded 1
  Delete /REBOOTOK "$INSTDIR\uninstall.exe"
  RMDir /REBOOTOK "$INSTDIR"
  !insertmacro Log "$INSTDIR\uninstall.exe and its folder are deleted when Windows restarts"
  ${If} $UnRestartNeeded == 1
    SetRebootFlag true
  ${Else}
    SetRebootFlag false
  ${EndIf}
!macroend

Function un.onInit
  !insertmacro OpenLog "Tessavel-uninstall.log" "Tessavel ${VERSION} uninstaller"
  !insertmacro RequireAdministrator
  !insertmacro FindTargets
  !insertmacro PlaceTargets
FunctionEnd

Section "Uninstall"
  StrCpy $UnFailure ""
  StrCpy $UnRestartNeeded 0
  ClearErrors
  ReadRegStr $UnResult HKLM "${UNINSTALL_KEY}" "UninstallString"
  ${If} ${Errors}
  ${AndIfNot} ${FileExists} "$Folder32\Tessavel.dll"
  ${AndIfNot} ${FileExists} "$Folder64\Tessavel.dll"
    !insertmacro Log "Tessavel is not installed; nothing was removed."
    MessageBox MB_OK|MB_ICONSTOP "Tessavel is not installed; nothing was removed." /SD IDOK
    SetErrorLevel 2
    Abort "Tessavel is not installed."
  ${EndIf}
  !insertmacro Log "Removing Tessavel from $INSTDIR"

  ${If} $Folder64 != ""
    !insertmacro UnregisterView 64
  ${EndIf}
  !insertmacro UnregisterView 32
  ${If} $UnFailure != ""
    !insertmacro Log "$UnFailure"
    StrCpy $UnRegisteredAgain 1
    ${If} $Folder64 != ""
      !insertmacro RegisterAgain 64
    ${EndIf}
    !insertmacro RegisterAgain 32
    ${If} $UnRegisteredAgain == 1
      !insertmacro Log "Tessavel was not removed; both DLLs are registered again."
    ${Else}
      !insertmacro Log "Tessavel was not removed, and a DLL could not be registered again."
    ${EndIf}
    MessageBox MB_OK|MB_ICONSTOP "Tessavel was not removed: $UnFailure$\r$\nGive administrators full control of that key (the log, $TEMP\Tessavel-uninstall.log, names it), then run the removal again." /SD IDOK
    SetErrorLevel 2
    Abort "$UnFailure"
  ${EndIf}
  !insertmacro RemoveSharedKeys
  ${If} $Folder64 != ""
    !insertmacro RegisterRemainingCopy 64
  ${EndIf}
  !insertmacro RegisterRemainingCopy 32

  !insertmacro UninstallExplorerPackage
  !insertmacro RemoveFolder 32
  ${If} $Folder32 != $INSTDIR
    RMDir /REBOOTOK "$Folder32"
  ${EndIf}
  ${If} $Folder64 != ""
    !insertmacro RemoveFolder 64
  ${EndIf}
  !insertmacro RemoveUninstallEntry
  !insertmacro RemoveOwnFile
  !insertmacro Log "Tessavel is removed."
SectionEnd
