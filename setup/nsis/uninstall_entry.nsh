; The entry of "Apps & features" / "Programs and Features". The uninstaller is
; run in place (_?=): it then does its work itself and returns when it is done,
; so a deployment tool that waits for it reads a true exit code. Without _?=
; an NSIS uninstaller copies itself to %TEMP%, starts the copy and returns at once.
;
; The build may name the project's home page: makensis -DABOUT_URL=... and
; -DHELP_URL=... become URLInfoAbout and HelpLink; without them the entry has
; neither.
!ifndef TESSAVEL_UNINSTALL_ENTRY_NSH
!define TESSAVEL_UNINSTALL_ENTRY_NSH
!include LogicLib.nsh
!include log.nsh
!include targets.nsh

!define UNINSTALL_KEY "${TESSAVEL_UNINSTALL_KEY}"

Var EntryBefore        ; 1 when an entry was there before the setup ran
Var EntryVersionBefore ; its values that a setup in the same folder changes,
Var EntryAboutBefore   ; to put back ("" for none)
Var EntryHelpBefore
Var EntryWritten       ; 1 once the setup has written a value of the entry
Var EntryNotBack       ; RestoreUninstallEntry: 1 when a value did not go back
Var EntryValueNow      ; RestoreUninstallEntry: a value as it is now
Var InstalledSize      ; what the installed files take, in bytes, then KiB
Var SizeHandle         ; AddSizeOf: the file being measured, open
Var SizeOfFile         ; AddSizeOf: its size

!macro ReadUninstallEntryBefore
  StrCpy $EntryWritten 0
  ClearErrors
  ReadRegStr $EntryVersionBefore HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} ${Errors}
    StrCpy $EntryBefore 0
  ${Else}
    StrCpy $EntryBefore 1
  ${EndIf}
  ReadRegStr $EntryAboutBefore HKLM "${UNINSTALL_KEY}" "URLInfoAbout"
  ReadRegStr $EntryHelpBefore HKLM "${UNINSTALL_KEY}" "HelpLink"
  ClearErrors
!macroend

; One value of the entry; a value that is not written fails the setup.
!macro WriteEntryValue TYPE NAME VALUE
  ${If} $Failure == ""
    ClearErrors
    WriteReg${TYPE} HKLM "${UNINSTALL_KEY}" "${NAME}" `${VALUE}`
    ${If} ${Errors}
      StrCpy $Failure "The Uninstall entry's ${NAME} could not be written (HKEY_LOCAL_MACHINE\${UNINSTALL_KEY})."
    ${Else}
      StrCpy $EntryWritten 1
    ${EndIf}
  ${EndIf}
!macroend

; Every value but EstimatedSize, which WriteEstimatedSize writes once the
; Windows 11 entry's files are in place too.
!macro WriteUninstallEntry
  !insertmacro WriteEntryValue Str "DisplayName" "${TESSAVEL_PRODUCT_NAME}"
  !insertmacro WriteEntryValue Str "DisplayVersion" "${VERSION}"
  !insertmacro WriteEntryValue Str "Publisher" "${TESSAVEL_PUBLISHER}"
  !insertmacro WriteEntryValue Str "InstallLocation" "$INSTDIR"
  !insertmacro WriteEntryValue Str "UninstallString" '"$INSTDIR\${INSTALLED_uninstaller_NAME}" _?=$INSTDIR'
  !insertmacro WriteEntryValue Str "QuietUninstallString" '"$INSTDIR\${INSTALLED_uninstaller_NAME}" /S _?=$INSTDIR'
  !insertmacro WriteEntryValue Str "DisplayIcon" "$INSTDIR\${INSTALLED_uninstaller_NAME},0"
  !ifdef ABOUT_URL
    !insertmacro WriteEntryValue Str "URLInfoAbout" "${ABOUT_URL}"
  !endif
  !ifdef HELP_URL
    !insertmacro WriteEntryValue Str "HelpLink" "${HELP_URL}"
  !endif
  !insertmacro WriteEntryValue DWORD "NoModify" 1
  !insertmacro WriteEntryValue DWORD "NoRepair" 1
!macroend

; NAME as it was before (BEFORE, "" for none); $EntryNotBack gets 1 when
; the registry refuses.
!macro PutEntryValueBack NAME BEFORE
  ClearErrors
  ${If} ${BEFORE} == ""
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "${NAME}"
    ; A value that was not there is none to delete: what counts is that
    ; none is there now.
    ReadRegStr $EntryValueNow HKLM "${UNINSTALL_KEY}" "${NAME}"
    ${If} $EntryValueNow != ""
      StrCpy $EntryNotBack 1
    ${EndIf}
  ${Else}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "${NAME}" "${BEFORE}"
    ${If} ${Errors}
      StrCpy $EntryNotBack 1
    ${EndIf}
  ${EndIf}
  ClearErrors
!macroend

; The rollback of WriteUninstallEntry: the entry removed when there was none
; before, else the values a setup in the same folder (the only one
; ChooseFolder lets through) changes put back as they were.
!macro RestoreUninstallEntry
  ${If} $EntryWritten == 1
    StrCpy $EntryNotBack 0
    ${If} $EntryBefore == 0
      DeleteRegKey HKLM "${UNINSTALL_KEY}"
      ReadRegStr $EntryValueNow HKLM "${UNINSTALL_KEY}" "UninstallString"
      ${If} $EntryValueNow != ""
        StrCpy $EntryNotBack 1
      ${EndIf}
      ClearErrors
    ${Else}
      !insertmacro PutEntryValueBack "DisplayVersion" "$EntryVersionBefore"
      !insertmacro PutEntryValueBack "URLInfoAbout" "$EntryAboutBefore"
      !insertmacro PutEntryValueBack "HelpLink" "$EntryHelpBefore"
    ${EndIf}
    ${If} $EntryNotBack == 1
      StrCpy $Unrestored "$Unrestored The Uninstall entry (HKEY_LOCAL_MACHINE\${UNINSTALL_KEY}) could not be put back as it was."
    ${Else}
      !insertmacro Log "Put the Uninstall entry back as it was"
    ${EndIf}
  ${EndIf}
!macroend

; Adds FILE's size in bytes to $InstalledSize, when it is there.
!macro AddSizeOf FILE
  ClearErrors
  FileOpen $SizeHandle "${FILE}" r
  ${IfNot} ${Errors}
    FileSeek $SizeHandle 0 END $SizeOfFile
    FileClose $SizeHandle
    IntOp $InstalledSize $InstalledSize + $SizeOfFile
  ${EndIf}
!macroend

; The size of an installed file, where its folder exists on this Windows;
; once for a place that two entries share.
!macro AddFileSize ID
  !ifdef INSTALLED_${ID}_PATH_OF_EARLIER
  !else if ${INSTALLED_${ID}_FOLDER} == 64
    ${If} $Windows64 == 1
      !insertmacro AddSizeOf "${INSTALLED_${ID}_PATH}"
    ${EndIf}
  !else
    !insertmacro AddSizeOf "${INSTALLED_${ID}_PATH}"
  !endif
!macroend

; What is installed, in KiB: not the files moved aside, which go at restart.
!macro WriteEstimatedSize
  StrCpy $InstalledSize 0
  !insertmacro ForEachInstalledFile AddFileSize
  IntOp $InstalledSize $InstalledSize / 1024
  ClearErrors
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $InstalledSize
  ${If} ${Errors}
    !insertmacro Log "The Uninstall entry's EstimatedSize could not be written"
  ${Else}
    !insertmacro Log "Wrote the Uninstall entry: ${TESSAVEL_PRODUCT_NAME} ${VERSION} in $INSTDIR, $InstalledSize KB"
  ${EndIf}
!macroend

!macro RemoveUninstallEntry
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
!macroend
!endif
