; The install section: each file of installed_files.cmake put in place (each
; DLL registered), the uninstaller and its entry. A step that fails undoes
; what the setup did so far, so that no half-registered DLL and no entry
; pointing at missing files is left: the entry put back as it was, each new
; file unregistered and removed, a previous one moved back, and then whatever
; each view registered before the setup wrote anything is registered again
; (last, as the views share the handler key), and the folders the setup made
; are removed. Each of those steps is checked: the failure's message says
; "Nothing was changed" only when all of them succeeded, and else what is left.
!include LogicLib.nsh
!include WordFunc.nsh
!include log.nsh
!include dll_file.nsh
!include registration.nsh
!include uninstall_entry.nsh
!include pending_operations.nsh

Var Failure      ; what went wrong, "" while all is well
Var Unrestored   ; what the rollback could not put back, "" while it put back all
Var Before64     ; the server each view registered before the setup wrote anything
Var Before32
Var Result       ; the exit code of the last regsvr32 run ("missing": no file to run it on)
Var InstalledFolder ; ChooseFolder: where the Uninstall entry says Tessavel is
Var InstalledVersion ; RefuseDowngradeOf: the installed DLL's version
Var VersionHigh
Var VersionLow
Var VersionOrder
Var StillNamed   ; TakeBackFile, CheckNoNewRegistration: 1 while a view names the new DLL
Var FileFailure  ; PlaceFile: what went wrong placing the file, "" while all is well
Var RegisteredNow ; RegisterAsBefore: the server the view registers after the rollback

; The MSI owns Tessavel where it stored its product code (in the view of the
; Uninstall entry, targets.nsh's: the 64-bit one on 64-bit Windows): Windows
; Installer would neither see nor repair what this setup changed, so the
; setup refuses and names the MSI's removal.
Var MsiProductCode
!macro RefuseOverMsi
  !insertmacro UseUninstallEntryView
  ReadRegStr $MsiProductCode HKLM "${TESSAVEL_STATE_KEY}" "${TESSAVEL_STATE_MSI_PRODUCT_CODE_VALUE}"
  ${If} $MsiProductCode != ""
    !insertmacro Refuse "${TESSAVEL_PRODUCT_NAME} is installed by its MSI. Remove it first: msiexec /x $MsiProductCode. Nothing was changed."
  ${EndIf}
!macroend

; Where Tessavel goes: where /D says, else where it is installed, else the
; default folder. An installed copy elsewhere than /D says is refused rather
; than left behind with its own uninstaller and entry.
!macro ChooseFolder
  ReadRegStr $InstalledFolder HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $INSTDIR == ""
    ${If} $InstalledFolder != ""
      StrCpy $INSTDIR $InstalledFolder
    ${Else}
      !insertmacro DefaultFolder $INSTDIR
    ${EndIf}
  ${ElseIf} $InstalledFolder != ""
  ${AndIf} $InstalledFolder != $INSTDIR
    !insertmacro Refuse "${TESSAVEL_PRODUCT_NAME} is installed in $InstalledFolder. Remove it first to install it in $INSTDIR, or run the setup without /D to update it where it is. Nothing was changed."
  ${EndIf}
  !insertmacro PlaceTargets
  !insertmacro Log "Installing ${TESSAVEL_PRODUCT_NAME} ${VERSION} in $INSTDIR"
!macroend

; A newer installed DLL is not replaced by this setup's older one; the same
; version again (a repair) is.
!macro RefuseDowngradeOf ID
  ${If} $Here_${ID} == 1
  ${AndIf} ${FileExists} "${INSTALLED_${ID}_PATH}"
    ClearErrors
    GetDLLVersion "${INSTALLED_${ID}_PATH}" $VersionHigh $VersionLow
    ${IfNot} ${Errors}
      IntOp $InstalledVersion $VersionHigh >> 16
      IntOp $VersionHigh $VersionHigh & 0xFFFF
      IntOp $VersionLow $VersionLow >> 16
      StrCpy $InstalledVersion "$InstalledVersion.$VersionHigh.$VersionLow"
      ${VersionCompare} "${VERSION}" "$InstalledVersion" $VersionOrder
      ${If} $VersionOrder == 2
        !insertmacro Refuse "${TESSAVEL_PRODUCT_NAME} $InstalledVersion is installed (${INSTALLED_${ID}_PATH}), newer than this setup's ${TESSAVEL_PRODUCT_NAME} ${VERSION}. Remove it first to go back to ${VERSION}. Nothing was changed."
      ${EndIf}
    ${EndIf}
  ${EndIf}
!macroend

!macro RefuseDowngrade
  !insertmacro ForEachRegisteredFile RefuseDowngradeOf
!macroend

; Every file of the install step (the uninstaller with them) starts as not
; written.
!macro ForgetInstalledFile ID
  StrCpy $Aside_${ID} ""
  StrCpy $Placed_${ID} 0
!macroend

; Each step's files (INSTALLED_<ID>_STEP) go in, and come back off, as one:
; the install step's (main) in this section, where a file that fails fails
; the setup and what the rollback cannot put back is said in $Unrestored; the
; Windows 11 entry's (windows11) in InstallExplorerPackage, where a file that
; fails loses only the entry ($PackageFailure) and what cannot be put back
; is logged.
!define STEP_FAILURE_main $Failure
!define STEP_FAILURE_windows11 $PackageFailure
!define STEP_UNRESTORED_main $Unrestored
!define STEP_UNRESTORED_windows11 $FileFailure

; Puts the new file of STEP in place, where it is for this Windows, and
; registers it when it is a registered one.
!macro PlaceFile STEP ID
  !ifdef INSTALLED_${ID}_CARRIED
  ${If} ${STEP_FAILURE_${STEP}} == ""
  ${AndIf} $Here_${ID} == 1
    CreateDirectory "${INSTALLED_${ID}_DIR}"
    StrCpy $FileFailure ""
    !ifdef INSTALLED_${ID}_UNINSTALLER
      !insertmacro ReplaceFile "${INSTALLED_${ID}_PATH}" WriteUninstallerFile "" $Aside_${ID} $Placed_${ID} $FileFailure
    !else
      !insertmacro ReplaceFile "${INSTALLED_${ID}_PATH}" WriteCarriedFile "${INSTALLED_${ID}_SOURCE}" $Aside_${ID} $Placed_${ID} $FileFailure
    !endif
    !if ${STEP} == windows11
      ; The finish page says what became of the entry, in its own words.
      ${If} $NotMovedAside == 1
        StrCpy $PackageFailure "${INSTALLED_${ID}_PATH} could not be replaced"
      ${ElseIf} $FileFailure != ""
        StrCpy $PackageFailure "the package's files could not be written to $INSTDIR"
      ${EndIf}
    !else
      StrCpy $Failure $FileFailure
    !endif
    !if ${INSTALLED_${ID}_REGISTER} != none
      ${If} $Placed_${ID} == 1
        !insertmacro RunRegsvr32 ${INSTALLED_${ID}_REGISTER} "" "${INSTALLED_${ID}_PATH}" $Result
        ${If} $Result != 0
          StrCpy $Failure "Registering ${INSTALLED_${ID}_PATH} failed (regsvr32: $Result)."
        ${EndIf}
      ${EndIf}
    !endif
  ${EndIf}
  !endif
!macroend

; The rollback of PlaceFile: the new file unregistered, and removed, where
; it was written; the previous one moved back. What does not come off or
; back goes into the step's STEP_UNRESTORED.
!macro TakeBackFile STEP ID
  !define TAKE_BACK_FILE "${INSTALLED_${ID}_PATH}"
  ${If} $Placed_${ID} == 1
    !if ${INSTALLED_${ID}_REGISTER} != none
      !insertmacro RunRegsvr32 ${INSTALLED_${ID}_REGISTER} "/u" "${TAKE_BACK_FILE}" $Result
      ; What regsvr32 /u left, as the uninstaller finds it; unless the
      ; view registered this path before, which RegisterAsBefore writes anew.
      ${If} $Before${INSTALLED_${ID}_REGISTER} != "${TAKE_BACK_FILE}"
        !insertmacro ViewNamesDll ${INSTALLED_${ID}_REGISTER} "${TAKE_BACK_FILE}" $StillNamed
        ${If} $StillNamed == 1
          !insertmacro RemoveKeysNamingDll ${INSTALLED_${ID}_REGISTER} "${TAKE_BACK_FILE}"
        ${EndIf}
      ${EndIf}
    !endif
    !insertmacro RemoveFile "${TAKE_BACK_FILE}"
    ${If} ${FileExists} "${TAKE_BACK_FILE}"
    ${AndIf} $Aside_${ID} == ""
      StrCpy ${STEP_UNRESTORED_${STEP}} "${STEP_UNRESTORED_${STEP}} The new ${TAKE_BACK_FILE} is deleted only when Windows restarts."
    ${EndIf}
  ${EndIf}
  !insertmacro PutBack $Aside_${ID} "${TAKE_BACK_FILE}" ${STEP_UNRESTORED_${STEP}}
  !undef TAKE_BACK_FILE
!macroend

; After the rollback of the files: each view's registration as it was before
; the setup ran, registered again last, as the views share the handler key,
; and checked. A view that registered nothing before must name none of the
; new DLLs now.
!macro RegisterAsBefore BITS
  ${If} $Before${BITS} != ""
    ${If} ${FileExists} "$Before${BITS}"
      !insertmacro RunRegsvr32 ${BITS} "" "$Before${BITS}" $Result
    ${Else}
      StrCpy $Result "missing"
    ${EndIf}
    !insertmacro ReadRegisteredServer ${BITS} $RegisteredNow
    ${If} $Result != 0
    ${OrIf} $RegisteredNow != $Before${BITS}
      StrCpy $Unrestored "$Unrestored The ${BITS}-bit registration of $Before${BITS} could not be made again: register it with the ${BITS}-bit regsvr32."
    ${EndIf}
  ${EndIf}
!macroend
!macro CheckNoNewRegistration ID
  ${If} $Placed_${ID} == 1
  ${AndIf} $Before${INSTALLED_${ID}_REGISTER} == ""
    !insertmacro ViewNamesDll ${INSTALLED_${ID}_REGISTER} "${INSTALLED_${ID}_PATH}" $StillNamed
    ${If} $StillNamed == 1
      StrCpy $Unrestored "$Unrestored The ${INSTALLED_${ID}_REGISTER}-bit registry view still names ${INSTALLED_${ID}_PATH}: a key of it (under HKEY_CLASSES_ROOT\CLSID or \TypeLib) refuses deletion."
    ${EndIf}
  ${EndIf}
!macroend

; The previous file of either step, moved aside: deleted now, or at the next
; restart while a process still holds it loaded.
!macro DropPreviousFile ID
  ${If} $Aside_${ID} != ""
    !insertmacro DeleteNowOrAtRestart "$Aside_${ID}"
  ${EndIf}
!macroend

Section "${TESSAVEL_PRODUCT_NAME}"
  StrCpy $Failure ""
  StrCpy $Unrestored ""
  ; Both views as they are before anything is written: a rollback puts back
  ; what either registered, even after the other view's step failed.
  StrCpy $Before64 ""
  ${If} $Windows64 == 1
    !insertmacro ReadRegisteredServer 64 $Before64
  ${EndIf}
  !insertmacro ReadRegisteredServer 32 $Before32
  !insertmacro ReadUninstallEntryBefore
  !insertmacro ForEachInstalledFile ForgetInstalledFile
  !insertmacro ForEachMainFile "PlaceFile main"
  ${If} $Failure == ""
    !insertmacro WriteUninstallEntry
  ${EndIf}

  ${If} $Failure != ""
    !insertmacro Log "$Failure"
    !insertmacro RestoreUninstallEntry
    !insertmacro ForEachMainFileReversed "TakeBackFile main"
    ${If} $Windows64 == 1
      !insertmacro RegisterAsBefore 64
    ${EndIf}
    !insertmacro RegisterAsBefore 32
    !insertmacro ForEachRegisteredFile CheckNoNewRegistration
    ; Only folders the setup made are empty now.
    RMDir "$Folder32"
    RMDir "$INSTDIR"
    ${If} $Unrestored == ""
      !insertmacro Log "${TESSAVEL_PRODUCT_NAME} was not installed; everything is as it was."
      MessageBox MB_OK|MB_ICONSTOP "${TESSAVEL_PRODUCT_NAME} was not installed: $Failure$\r$\nNothing was changed. The log is $TEMP\${TESSAVEL_SETUP_LOG_NAME}." /SD IDOK
    ${Else}
      !insertmacro Log "${TESSAVEL_PRODUCT_NAME} was not installed, and not everything is as it was:$Unrestored"
      MessageBox MB_OK|MB_ICONSTOP "${TESSAVEL_PRODUCT_NAME} was not installed: $Failure$\r$\nNot everything could be put back:$Unrestored$\r$\nThe log is $TEMP\${TESSAVEL_SETUP_LOG_NAME}." /SD IDOK
    ${EndIf}
    SetErrorLevel ${TESSAVEL_SETUP_EXIT_FAILED}
    Abort "$Failure"
  ${EndIf}

  !insertmacro ForEachMainFile DropPreviousFile
  !insertmacro InstallExplorerPackage
  ; An uninstaller run before this setup, with no restart since, left its
  ; own file and folder due for deletion: they are this setup's now.
  Call DropPendingOperationsOnPlacedFiles
  !insertmacro WriteEstimatedSize
  !insertmacro Log "${TESSAVEL_PRODUCT_NAME} ${VERSION} is installed."
SectionEnd
