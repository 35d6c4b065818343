; A DLL that some process has loaded cannot be overwritten or deleted, but it
; can be renamed within its folder. So a file in the way is moved aside first,
; and a moved-aside file that cannot be deleted yet is deleted when Windows
; restarts (MoveFileEx with MOVEFILE_DELAY_UNTIL_REBOOT, which Delete /REBOOTOK
; does). It is never the DLL's own name that is scheduled for deletion: a
; setup run before the restart puts a new DLL there.
!ifndef TESSAVEL_DLL_FILE_NSH
!define TESSAVEL_DLL_FILE_NSH
!include LogicLib.nsh
!include log.nsh

; Renames FILE to FILE.old-N with the first N not taken; OUT gets the new
; name, or "" when the rename failed.
!macro MoveAside FILE OUT
  Push $R9
  StrCpy $R9 1
  ${DoWhile} ${FileExists} "${FILE}.old-$R9"
    IntOp $R9 $R9 + 1
  ${Loop}
  ClearErrors
  Rename "${FILE}" "${FILE}.old-$R9"
  ${If} ${Errors}
    !insertmacro Log "${FILE} could not be moved aside"
    Pop $R9
    StrCpy ${OUT} ""
  ${Else}
    !insertmacro Log "Moved ${FILE} aside to ${FILE}.old-$R9"
    StrCpy ${OUT} "${FILE}.old-$R9"
    Pop $R9
  ${EndIf}
!macroend

; Deletes FILE now or, while a process holds it, at the next restart.
!macro DeleteNowOrAtRestart FILE
  Delete /REBOOTOK "${FILE}"
  ${If} ${FileExists} "${FILE}"
    !insertmacro Log "${FILE} is in use: Windows deletes it when it restarts"
  ${Else}
    !insertmacro Log "Deleted ${FILE}"
  ${EndIf}
!macroend

; Deletes FILE now, or moves it aside and deletes it at the next restart.
!macro RemoveFile FILE
  ${If} ${FileExists} "${FILE}"
    ClearErrors
    Delete "${FILE}"
    ${If} ${Errors}
      !insertmacro MoveAside "${FILE}" $R8
      ${If} $R8 != ""
        !insertmacro DeleteNowOrAtRestart "$R8"
      ${Else}
        !insertmacro DeleteNowOrAtRestart "${FILE}"
      ${EndIf}
    ${Else}
      !insertmacro Log "Deleted ${FILE}"
    ${EndIf}
  ${EndIf}
!macroend
!endif
