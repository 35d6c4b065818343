; The entry of "Apps & features" / "Programs and Features". The uninstaller is
; run in place (_?=): it then does its work itself and returns when it is done,
; so a deployment tool that waits for it reads a true exit code. Without _?=
; an NSIS uninstaller copies itself to %TEMP%, starts the copy and returns at once.
!ifndef TESSAVEL_UNINSTALL_ENTRY_NSH
!define TESSAVEL_UNINSTALL_ENTRY_NSH
!include LogicLib.nsh
!include log.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessavel"

!macro WriteUninstallEntry
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tessavel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Veskaro"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\uninstall.exe,0"
  ; What is installed, in KiB: not the DLLs moved aside, which go at restart.
  StrCpy $0 0
  !insertmacro AddFileSize "$INSTDIR\uninstall.exe" $0
  !insertmacro AddFileSize "$Folder32\Tessavel.dll" $0
  ${If} $Folder64 != ""
    !insertmacro AddFileSize "$Folder64\Tessavel.dll" $0
  ${EndIf}
  ; The Windows 11 command and its package, where Windows 11 has them.
  !insertmacro AddFileSize "$INSTDIR\TessavelCommand.dll" $0
  !insertmacro AddFileSize "$INSTDIR\Tessavel.msix" $0
  !insertmacro AddFileSize "$INSTDIR\Tessavel.exe" $0
  !insertmacro AddFileSize "$INSTDIR\TessavelPackage.ps1" $0
  !insertmacro AddFileSize "$INSTDIR\Assets\StoreLogo.png" $0
  !insertmacro AddFileSize "$INSTDIR\Assets\Square150x150Logo.png" $0
  !insertmacro AddFileSize "$INSTDIR\Assets\Square44x44Logo.png" $0
  IntOp $0 $0 / 1024
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  !insertmacro Log "Wrote the Uninstall entry: Tessavel ${VERSION} in $INSTDIR, $0 KB"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
!macroend

; Adds FILE's size in bytes to TOTAL.
!macro AddFileSize FILE TOTAL
  ClearErrors
  FileOpen $1 "${FILE}" r
  ${IfNot} ${Errors}
    FileSeek $1 0 END $2
    FileClose $1
    IntOp ${TOTAL} ${TOTAL} + $2
  ${EndIf}
!macroend

!macro RemoveUninstallEntry
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
!macroend
!endif
