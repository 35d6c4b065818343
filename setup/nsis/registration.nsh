; Registration of each DLL, by the regsvr32 of its own bitness, and what the
; setup and the uninstaller read of it in each registry view.
;
; Since Windows 7 the two views share HKCR\AppID, HKCR\TypeLib and
; HKCR\*\ShellEx; of the keys Tessavel writes only CLSID and Interface are
; kept apart (Microsoft, "Registry Keys Affected by WOW64"). So regsvr32 /u of
; one DLL also takes the handler key, the AppID and the type library's key
; away from the other: whenever one DLL is unregistered while the other stays
; registered, the one that stays is registered again afterwards.
!ifndef TESSAVEL_REGISTRATION_NSH
!define TESSAVEL_REGISTRATION_NSH
!include x64.nsh
!include LogicLib.nsh
!include log.nsh
!include targets.nsh
!include "${FACTS_NSH}"

; The keys of the registry scripts and of the type library's registration.
!define CREATEHASH_SERVER_KEY "CLSID\${TESSAVEL_CLSID_CREATEHASH}\InprocServer32"
!define MODULESCRIPT_SERVER_KEY "CLSID\${TESSAVEL_CLSID_MODULESCRIPT}\InprocServer32"
!define TYPELIB_KEY "TypeLib\${TESSAVEL_LIBID_TESSAVELLIB}"
!define TYPELIB_LCID_KEY "${TYPELIB_KEY}\${TESSAVEL_TYPELIB_VERSION}\0"
!define INTERFACE_KEY "Interface\${TESSAVEL_IID_ICREATEHASH}"
!define HANDLER_KEY "*\ShellEx\ContextMenuHandlers\${TESSAVEL_HANDLER_NAME}"
!define APPID_KEY "AppID\${TESSAVEL_APPID_SERVER}"
!define APPID_NAME_KEY "AppID\${TESSAVEL_APPID_NAME}"

; How long one regsvr32 run may take before it is ended and counted as a
; failure. A registration writes a few keys in well under a second; a DLL
; whose DllRegisterServer waits on something that never comes would hold the
; setup, and the deployment tool waiting on it, forever. nsExec counts the
; limit from the program's last output, and regsvr32 /s writes none, so the
; limit is the run's.
!ifndef REGSVR32_TIME_LIMIT_SECONDS
  !define REGSVR32_TIME_LIMIT_SECONDS ${TESSAVEL_REGSVR32_TIME_LIMIT_SECONDS}
!endif
!define /math REGSVR32_TIME_LIMIT_MS ${REGSVR32_TIME_LIMIT_SECONDS} * 1000

; regsvr32 of BITS (64 or 32) with ARGS ("" to register, "/u" to unregister)
; on DLL; OUT gets its exit code, "error" when it could not be started, or
; what happened when it was ended at the time limit.
!macro RunRegsvr32 BITS ARGS DLL OUT
  !if ${BITS} == 64
    ${DisableX64FSRedirection}
  !endif
  nsExec::Exec /TIMEOUT=${REGSVR32_TIME_LIMIT_MS} '"$Regsvr32_${BITS}" /s ${ARGS} "${DLL}"'
  Pop ${OUT}
  !if ${BITS} == 64
    ${EnableX64FSRedirection}
  !endif
  !if "${ARGS}" == ""
    !define REGSVR32_RUN "${BITS}-bit regsvr32 ${DLL}"
  !else
    !define REGSVR32_RUN "${BITS}-bit regsvr32 ${ARGS} ${DLL}"
  !endif
  ${If} ${OUT} == "timeout"
    StrCpy ${OUT} "ended after ${REGSVR32_TIME_LIMIT_SECONDS} seconds"
    !insertmacro Log "${REGSVR32_RUN}: did not finish within ${REGSVR32_TIME_LIMIT_SECONDS} seconds and was ended"
  ${Else}
    !insertmacro Log "${REGSVR32_RUN}: exit code ${OUT}"
  ${EndIf}
  !undef REGSVR32_RUN
!macroend

; OUT gets the file that the BITS-bit view registers as Tessavel's server,
; "" when it registers none.
!macro ReadRegisteredServer BITS OUT
  SetRegView ${BITS}
  ReadRegStr ${OUT} HKCR "${CREATEHASH_SERVER_KEY}" ""
  ${If} ${OUT} == ""
    ReadRegStr ${OUT} HKCR "${MODULESCRIPT_SERVER_KEY}" ""
  ${EndIf}
  !insertmacro UseUninstallEntryView
!macroend

Var RegistryValue    ; the value just read, compared at once
Var RegisteredServers ; RemoveSharedKeys: every server and type library file still registered, run together

; OUT gets 1 when anything in the BITS-bit view names DLL as the server or
; as the type library's file of that bitness, else 0.
!macro ViewNamesDll BITS DLL OUT
  StrCpy ${OUT} 0
  SetRegView ${BITS}
  ReadRegStr $RegistryValue HKCR "${CREATEHASH_SERVER_KEY}" ""
  ${If} $RegistryValue == "${DLL}"
    StrCpy ${OUT} 1
  ${EndIf}
  ReadRegStr $RegistryValue HKCR "${MODULESCRIPT_SERVER_KEY}" ""
  ${If} $RegistryValue == "${DLL}"
    StrCpy ${OUT} 1
  ${EndIf}
  ReadRegStr $RegistryValue HKCR "${TYPELIB_LCID_KEY}\win${BITS}" ""
  ${If} $RegistryValue == "${DLL}"
    StrCpy ${OUT} 1
  ${EndIf}
  !insertmacro UseUninstallEntryView
!macroend

; Without regsvr32: deletes what registration writes in the BITS-bit view
; where it names DLL (both classes, the type library's entry of that
; bitness). For a DLL that is gone, or whose DllUnregisterServer stops at a
; part someone else already removed. The keys the views share go later, in
; RemoveSharedKeys, once neither view registers Tessavel.
!macro RemoveKeysNamingDll BITS DLL
  SetRegView ${BITS}
  !insertmacro DeleteKeyNamingDll "CLSID\${TESSAVEL_CLSID_CREATEHASH}" "${CREATEHASH_SERVER_KEY}" ${BITS} "${DLL}"
  !insertmacro DeleteKeyNamingDll "CLSID\${TESSAVEL_CLSID_MODULESCRIPT}" "${MODULESCRIPT_SERVER_KEY}" ${BITS} "${DLL}"
  !insertmacro DeleteKeyNamingDll "${TYPELIB_LCID_KEY}\win${BITS}" "${TYPELIB_LCID_KEY}\win${BITS}" ${BITS} "${DLL}"
  DeleteRegKey /ifempty HKCR "${TYPELIB_LCID_KEY}"
  !insertmacro UseUninstallEntryView
!macroend

; KEY, when NAMING (itself or below it) names DLL.
!macro DeleteKeyNamingDll KEY NAMING BITS DLL
  ReadRegStr $RegistryValue HKCR "${NAMING}" ""
  ${If} $RegistryValue == "${DLL}"
    ClearErrors
    DeleteRegKey HKCR "${KEY}"
    ClearErrors
    ReadRegStr $RegistryValue HKCR "${NAMING}" ""
    ${If} $RegistryValue == "${DLL}"
      !insertmacro Log "HKCR\${KEY} (${BITS}-bit view), which names ${DLL}, refuses deletion"
    ${Else}
      !insertmacro Log "Deleted HKCR\${KEY} (${BITS}-bit view), which named ${DLL}"
    ${EndIf}
  ${EndIf}
!macroend

; The shared keys and the interface's keys, once no view registers a
; Tessavel server and no type library file of either bitness is registered.
!macro RemoveSharedKeys
  StrCpy $RegisteredServers ""
  ${If} $Windows64 == 1
    !insertmacro ReadRegisteredServer 64 $RegistryValue
    StrCpy $RegisteredServers "$RegisteredServers$RegistryValue"
  ${EndIf}
  !insertmacro ReadRegisteredServer 32 $RegistryValue
  StrCpy $RegisteredServers "$RegisteredServers$RegistryValue"
  ReadRegStr $RegistryValue HKCR "${TYPELIB_LCID_KEY}\win32" ""
  StrCpy $RegisteredServers "$RegisteredServers$RegistryValue"
  ReadRegStr $RegistryValue HKCR "${TYPELIB_LCID_KEY}\win64" ""
  StrCpy $RegisteredServers "$RegisteredServers$RegistryValue"
  ${If} $RegisteredServers == ""
    ReadRegStr $RegistryValue HKCR "${HANDLER_KEY}" ""
    ${If} $RegistryValue == "${TESSAVEL_CLSID_CREATEHASH}"
    ${OrIf} $RegistryValue == "${TESSAVEL_CLSID_MODULESCRIPT}"
      ClearErrors
      DeleteRegKey HKCR "${HANDLER_KEY}"
      ReadRegStr $RegistryValue HKCR "${HANDLER_KEY}" ""
      ${If} $RegistryValue == ""
        !insertmacro Log "Deleted HKCR\${HANDLER_KEY}"
      ${Else}
        !insertmacro Log "HKCR\${HANDLER_KEY} refuses deletion"
      ${EndIf}
    ${EndIf}
    ReadRegStr $RegistryValue HKCR "${APPID_NAME_KEY}" "AppID"
    ${If} $RegistryValue == "${TESSAVEL_APPID_SERVER}"
      DeleteRegKey HKCR "${APPID_NAME_KEY}"
    ${EndIf}
    DeleteRegKey HKCR "${APPID_KEY}"
    DeleteRegKey HKCR "${TYPELIB_KEY}"
    ${If} $Windows64 == 1
      SetRegView 64
      !insertmacro RemoveInterfaceKey
    ${EndIf}
    SetRegView 32
    !insertmacro RemoveInterfaceKey
    !insertmacro UseUninstallEntryView
  ${EndIf}
!macroend

!macro RemoveInterfaceKey
  ReadRegStr $RegistryValue HKCR "${INTERFACE_KEY}\TypeLib" ""
  ${If} $RegistryValue == "${TESSAVEL_LIBID_TESSAVELLIB}"
    DeleteRegKey HKCR "${INTERFACE_KEY}"
  ${EndIf}
!macroend
!endif
