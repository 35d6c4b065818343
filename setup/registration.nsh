; regsvr32 of the DLL's own bitness on the DLL in its folder. BITS is 64 or
; 32; ARGS is "" to register or "/u" to unregister; OUT gets regsvr32's exit
; code, or "error" when it could not be started.
!ifndef TESSAVEL_REGISTRATION_NSH
!define TESSAVEL_REGISTRATION_NSH
!include x64.nsh

!macro RunRegsvr32 BITS ARGS OUT
  !if ${BITS} == 64
    ${DisableX64FSRedirection}
  !endif
  ClearErrors
  ExecWait '"$Regsvr32_${BITS}" /s ${ARGS} "$Folder${BITS}\Tessavel.dll"' ${OUT}
  ${If} ${Errors}
    StrCpy ${OUT} "error"
  ${EndIf}
  !if ${BITS} == 64
    ${EnableX64FSRedirection}
  !endif
  DetailPrint "regsvr32 ${ARGS} $Folder${BITS}\Tessavel.dll: ${OUT}"
!macroend
!endif
