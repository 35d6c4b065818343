; The uninstaller: both DLLs unregistered by their own regsvr32 /u, then the
; files, the folders and the Uninstall entry removed. If an unregistration
; fails, the DLLs already unregistered are registered again and nothing is
; removed, so the uninstaller can be run again. A DLL still loaded is moved
; aside and deleted at the next restart.
!include LogicLib.nsh
!include dll_file.nsh
!include registration.nsh
!include uninstall_entry.nsh

Var UnFailure
Var UnResult
Var UnUnregistered64
Var UnUnregistered32
Var UnRestartNeeded

!macro UnregisterDll BITS
  StrCpy $UnUnregistered${BITS} 0
  ${If} $UnFailure == ""
  ${AndIf} ${FileExists} "$Folder${BITS}\Tessavel.dll"
    !insertmacro RunRegsvr32 ${BITS} "/u" $UnResult
    ${If} $UnResult == 0
      StrCpy $UnUnregistered${BITS} 1
    ${Else}
      StrCpy $UnFailure "Unregistering $Folder${BITS}\Tessavel.dll failed (regsvr32 /u: $UnResult)."
    ${EndIf}
  ${EndIf}
!macroend

!macro RegisterAgain BITS
  ${If} $UnUnregistered${BITS} == 1
    !insertmacro RunRegsvr32 ${BITS} "" $UnResult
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
; registered points at it any more, so that alone needs no restart.
!macro RemoveOwnFile
  IfRebootFlag 0 +2
  StrCpy $UnRestartNeeded 1
  Delete /REBOOTOK "$INSTDIR\uninstall.exe"
  RMDir /REBOOTOK "$INSTDIR"
  ${If} $UnRestartNeeded == 1
    SetRebootFlag true
  ${Else}
    SetRebootFlag false
  ${EndIf}
!macroend

Function un.onInit
  !insertmacro RequireAdministrator
  !insertmacro FindTargets
FunctionEnd

Section "Uninstall"
  StrCpy $UnFailure ""
  StrCpy $UnRestartNeeded 0
  ClearErrors
  ReadRegStr $UnResult HKLM "${UNINSTALL_KEY}" "UninstallString"
  ${If} ${Errors}
  ${AndIfNot} ${FileExists} "$Folder32\Tessavel.dll"
  ${AndIfNot} ${FileExists} "$Folder64\Tessavel.dll"
    MessageBox MB_OK|MB_ICONSTOP "Tessavel is not installed; nothing was removed." /SD IDOK
    SetErrorLevel 2
    Abort "Tessavel is not installed."
  ${EndIf}

  ${If} $Folder64 != ""
    !insertmacro UnregisterDll 64
  ${EndIf}
  !insertmacro UnregisterDll 32
  ${If} $UnFailure != ""
    DetailPrint "$UnFailure"
    !insertmacro RegisterAgain 32
    ${If} $Folder64 != ""
      !insertmacro RegisterAgain 64
    ${EndIf}
    MessageBox MB_OK|MB_ICONSTOP "Tessavel was not removed: $UnFailure" /SD IDOK
    SetErrorLevel 2
    Abort "$UnFailure"
  ${EndIf}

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
SectionEnd
