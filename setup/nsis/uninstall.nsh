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

Var UnFailure        ; what stops the removal, "" while all is well
Var UnResult         ; the exit code of the last regsvr32 run
Var UnNamed          ; 1 while a view names the installed DLL
Var UnRegisteredAgain ; 1 while every DLL registered again after a failure
Var UnRestartNeeded  ; 1 when a file is deleted only at the restart
Var UnFound          ; 1 when an installed DLL is there
Var UnOtherCopy      ; RegisterRemainingCopy: the copy a view registers
Var UnEntry          ; the Uninstall entry's UninstallString, when there is one

!macro UnregisterView ID
  !define UN_BITS ${INSTALLED_${ID}_REGISTER}
  !define UN_DLL "${INSTALLED_${ID}_PATH}"
  ${If} $UnFailure == ""
  ${AndIf} $Here_${ID} == 1
    !insertmacro ViewNamesDll ${UN_BITS} "${UN_DLL}" $UnNamed
    ${If} $UnNamed == 0
      !insertmacro Log "The ${UN_BITS}-bit registry view registers no ${UN_DLL}: nothing to unregister there."
    ${Else}
      ${If} ${FileExists} "${UN_DLL}"
        !insertmacro RunRegsvr32 ${UN_BITS} "/u" "${UN_DLL}" $UnResult
      ${Else}
        !insertmacro Log "${UN_DLL} is missing: its registration is removed without it."
      ${EndIf}
      ; What regsvr32 /u left, or what a missing DLL's registration wrote.
      !insertmacro ViewNamesDll ${UN_BITS} "${UN_DLL}" $UnNamed
      ${If} $UnNamed != 0
        !insertmacro RemoveKeysNamingDll ${UN_BITS} "${UN_DLL}"
        !insertmacro ViewNamesDll ${UN_BITS} "${UN_DLL}" $UnNamed
        ${If} $UnNamed != 0
          StrCpy $UnFailure "The ${UN_BITS}-bit registration of ${UN_DLL} does not come off: a key of it (under HKEY_CLASSES_ROOT\CLSID or \TypeLib) refuses deletion."
        ${EndIf}
      ${EndIf}
    ${EndIf}
  ${EndIf}
  !undef UN_BITS
  !undef UN_DLL
!macroend

; After a failure, every installed DLL, unregistered or not: the one not
; unregistered lost the keys both views share all the same.
!macro RegisterAgain ID
  ${If} $Here_${ID} == 1
  ${AndIf} ${FileExists} "${INSTALLED_${ID}_PATH}"
    !insertmacro RunRegsvr32 ${INSTALLED_${ID}_REGISTER} "" "${INSTALLED_${ID}_PATH}" $UnResult
    ${If} $UnResult != 0
      StrCpy $UnRegisteredAgain 0
    ${EndIf}
  ${EndIf}
!macroend

; A view that registers another copy of Tessavel (the zip's DLL, registered
; by hand) lost the keys both views share with the unregistration of ours:
; that copy is registered again, last.
!macro RegisterRemainingCopy BITS
  !insertmacro ReadRegisteredServer ${BITS} $UnOtherCopy
  ${If} $UnOtherCopy != ""
  ${AndIf} ${FileExists} $UnOtherCopy
    !insertmacro Log "The ${BITS}-bit view registers another copy, $UnOtherCopy: registering it again for the keys both views share."
    !insertmacro RunRegsvr32 ${BITS} "" "$UnOtherCopy" $UnResult
  ${EndIf}
!macroend

; UnFound: 1 when an installed DLL of this Windows is there.
!macro FindInstalledDll ID
  ${If} $Here_${ID} == 1
  ${AndIf} ${FileExists} "${INSTALLED_${ID}_PATH}"
    StrCpy $UnFound 1
  ${EndIf}
!macroend

; FILE, with what earlier setups moved aside of it (those still held are
; due at the restart already).
!macro RemoveInstalledFileAt FILE
  Delete "${FILE}.old-*"
  !insertmacro RemoveFile "${FILE}"
!macroend

; Each installed file but the uninstaller, where its folder exists on this
; Windows.
!macro RemoveInstalledFile ID
  !ifndef INSTALLED_${ID}_UNINSTALLER
    !if ${INSTALLED_${ID}_FOLDER} == 64
      ${If} $Windows64 == 1
        !insertmacro RemoveInstalledFileAt "${INSTALLED_${ID}_PATH}"
      ${EndIf}
    !else
      !insertmacro RemoveInstalledFileAt "${INSTALLED_${ID}_PATH}"
    !endif
  !endif
!macroend

; The uninstaller runs in place, so that the process a deployment tool waits
; for is the one doing the work. NSIS keeps its own file open while it runs,
; without sharing deletion: the file can be neither deleted nor moved aside
; now. Windows deletes it, and then the folder, when it restarts; nothing
; registered points at it any more, so that alone needs no restart. A setup
; run before the restart takes both out of what is due then.
!macro RemoveOwnFile
  ${If} ${RebootFlag}
    StrCpy $UnRestartNeeded 1
  ${EndIf}
  Delete /REBOOTOK "$INSTDIR\${INSTALLED_uninstaller_NAME}"
  RMDir /REBOOTOK "$INSTDIR"
  !insertmacro Log "$INSTDIR\${INSTALLED_uninstaller_NAME} and its folder are deleted when Windows restarts"
  ${If} $UnRestartNeeded == 1
    SetRebootFlag true
  ${Else}
    SetRebootFlag false
  ${EndIf}
!macroend

Function un.onInit
  !insertmacro OpenLog "${TESSAVEL_UNINSTALL_LOG_NAME}" "${TESSAVEL_PRODUCT_NAME} ${VERSION} uninstaller"
  !insertmacro RequireAdministrator
  !insertmacro FindTargets
  !insertmacro PlaceTargets
FunctionEnd

Section "Uninstall"
  StrCpy $UnFailure ""
  StrCpy $UnRestartNeeded 0
  StrCpy $UnFound 0
  ClearErrors
  ReadRegStr $UnEntry HKLM "${UNINSTALL_KEY}" "UninstallString"
  ${IfNot} ${Errors}
    StrCpy $UnFound 1
  ${EndIf}
  !insertmacro ForEachRegisteredFile FindInstalledDll
  ${If} $UnFound == 0
    !insertmacro Log "${TESSAVEL_PRODUCT_NAME} is not installed; nothing was removed."
    MessageBox MB_OK|MB_ICONSTOP "${TESSAVEL_PRODUCT_NAME} is not installed; nothing was removed." /SD IDOK
    SetErrorLevel ${TESSAVEL_SETUP_EXIT_FAILED}
    Abort "${TESSAVEL_PRODUCT_NAME} is not installed."
  ${EndIf}
  !insertmacro Log "Removing ${TESSAVEL_PRODUCT_NAME} from $INSTDIR"

  ; In the registration order (TESSAVEL_REGISTRATION_ORDER): the x86 view's
  ; last, as everywhere.
  !insertmacro ForEachRegisteredFile UnregisterView
  ${If} $UnFailure != ""
    !insertmacro Log "$UnFailure"
    StrCpy $UnRegisteredAgain 1
    !insertmacro ForEachRegisteredFile RegisterAgain
    ${If} $UnRegisteredAgain == 1
      !insertmacro Log "${TESSAVEL_PRODUCT_NAME} was not removed; both DLLs are registered again."
    ${Else}
      !insertmacro Log "${TESSAVEL_PRODUCT_NAME} was not removed, and a DLL could not be registered again."
    ${EndIf}
    MessageBox MB_OK|MB_ICONSTOP "${TESSAVEL_PRODUCT_NAME} was not removed: $UnFailure$\r$\nGive administrators full control of that key (the log, $TEMP\${TESSAVEL_UNINSTALL_LOG_NAME}, names it), then run the removal again." /SD IDOK
    SetErrorLevel ${TESSAVEL_SETUP_EXIT_FAILED}
    Abort "$UnFailure"
  ${EndIf}
  !insertmacro RemoveSharedKeys
  ${If} $Windows64 == 1
    !insertmacro RegisterRemainingCopy 64
  ${EndIf}
  !insertmacro RegisterRemainingCopy 32

  !insertmacro UninstallExplorerPackage
  !insertmacro ForEachInstalledFile RemoveInstalledFile
  ${If} $Folder32 != $INSTDIR
    RMDir /REBOOTOK "$Folder32"
  ${EndIf}
  !insertmacro RemoveUninstallEntry
  !insertmacro RemoveOwnFile
  !insertmacro Log "${TESSAVEL_PRODUCT_NAME} is removed."
SectionEnd
