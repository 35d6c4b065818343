; The entry of "Apps & features" / "Programs and Features". The uninstaller is
; run in place (_?=): it then does its work itself and returns when it is done,
; so a deployment tool that waits for it reads a true exit code. Without _?=
; an NSIS uninstaller copies itself to %TEMP%, starts the copy and returns at once.
!ifndef TESSAVEL_UNINSTALL_ENTRY_NSH
!define TESSAVEL_UNINSTALL_ENTRY_NSH
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessavel"

!macro WriteUninstallEntry
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tessavel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Veskaro"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  ${GetSize} "$INSTDIR" "/S=0K /G=0" $0 $1 $2
  ${If} $Folder64 != ""
    ${GetSize} "$Folder32" "/S=0K /G=0" $3 $1 $2
    IntOp $0 $0 + $3
  ${EndIf}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
!macroend

!macro RemoveUninstallEntry
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
!macroend
!endif
