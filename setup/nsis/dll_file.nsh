; A file that some process holds (a loaded DLL, a running program) cannot be
; overwritten or deleted, but it can be renamed within its folder. So a file
; in the way is moved aside first, and a moved-aside file that cannot be
; deleted yet is deleted when Windows restarts (MoveFileEx with
; MOVEFILE_DELAY_UNTIL_REBOOT, which Delete /REBOOTOK does). A file's own
; name is scheduled for deletion only where moving it aside failed too (a
; removal, never a setup's write); a setup run before the restart takes that
; deletion out again (pending_operations.nsh).
!ifndef TESSAVEL_DLL_FILE_NSH
!define TESSAVEL_DLL_FILE_NSH
!include LogicLib.nsh
!include log.nsh

Var AsideNumber     ; MoveAside: the N of FILE.old-N being tried
Var RemovedAside    ; RemoveFile: where the file was moved, "" if it was not
Var NotMovedAside   ; ReplaceFile: 1 when the file in the way could not be moved aside

; Renames FILE to FILE.old-N with the first N not taken; OUT gets the new
; name, or "" when the rename failed.
!macro MoveAside FILE OUT
  StrCpy $AsideNumber 1
  ${DoWhile} ${FileExists} "${FILE}.old-$AsideNumber"
    IntOp $AsideNumber $AsideNumber + 1
  ${Loop}
  ClearErrors
  Rename "${FILE}" "${FILE}.old-$AsideNumber"
  ${If} ${Errors}
    !insertmacro Log "${FILE} could not be moved aside"
    StrCpy ${OUT} ""
  ${Else}
    !insertmacro Log "Moved ${FILE} aside to ${FILE}.old-$AsideNumber"
    StrCpy ${OUT} "${FILE}.old-$AsideNumber"
  ${EndIf}
!macroend

; Replaces FILE, which a process may hold, with a new one: the file there is
; moved aside, then WRITER (a macro: WRITER FILE SOURCE, which sets the error
; flag when it fails) writes the new one. ASIDE gets where the previous file
; went ("" when there was none), PLACED 1 once FILE is the new file, else 0;
; FAILURE gets what went wrong, and stays as it was when all went well;
; $NotMovedAside is 1 when that was a file in the way that could not be
; moved aside (a file held without sharing), else 0. A failed write leaves
; the previous file back in place when it can.
!macro ReplaceFile FILE WRITER SOURCE ASIDE PLACED FAILURE
  StrCpy ${ASIDE} ""
  StrCpy ${PLACED} 0
  StrCpy $NotMovedAside 0
  ${If} ${FileExists} "${FILE}"
    !insertmacro MoveAside "${FILE}" ${ASIDE}
    ${If} ${ASIDE} == ""
      StrCpy ${FAILURE} "${FILE} could not be moved aside."
      StrCpy $NotMovedAside 1
    ${EndIf}
  ${EndIf}
  ${IfNot} ${FileExists} "${FILE}"
    ClearErrors
    !insertmacro ${WRITER} "${FILE}" "${SOURCE}"
    ${If} ${Errors}
      StrCpy ${FAILURE} "${FILE} could not be written."
      Delete "${FILE}"
      !insertmacro PutBack ${ASIDE} "${FILE}" ${FAILURE}
    ${Else}
      !insertmacro Log "Wrote ${FILE}"
      StrCpy ${PLACED} 1
    ${EndIf}
  ${EndIf}
!macroend

; The writers of ReplaceFile: a file the setup carries, and the uninstaller.
!macro WriteCarriedFile FILE SOURCE
  File "/oname=${FILE}" "${SOURCE}"
!macroend
!macro WriteUninstallerFile FILE SOURCE
  WriteUninstaller "${FILE}"
!macroend

; Moves the file that ReplaceFile moved aside (ASIDE, "" for none) back to
; FILE, and empties ASIDE once it is back; when the rename is refused, ASIDE
; keeps the name it has now and PROBLEMS ("" when all is well) gets a
; sentence that says so.
!macro PutBack ASIDE FILE PROBLEMS
  ${If} ${ASIDE} != ""
    ClearErrors
    !ifdef TEST_PUT_BACK_REFUSED
      ; A test build refuses every rename back, as a file system may.
      SetErrors
    !else
      Rename "${ASIDE}" "${FILE}"
    !endif
    ${If} ${Errors}
      !insertmacro Log "${ASIDE} could not be moved back to ${FILE}"
      StrCpy ${PROBLEMS} "${PROBLEMS} The previous ${FILE} is left as ${ASIDE}: rename it back."
    ${Else}
      !insertmacro Log "Moved ${ASIDE} back to ${FILE}"
      StrCpy ${ASIDE} ""
    ${EndIf}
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
      !insertmacro MoveAside "${FILE}" $RemovedAside
      ${If} $RemovedAside != ""
        !insertmacro DeleteNowOrAtRestart "$RemovedAside"
      ${Else}
        !insertmacro DeleteNowOrAtRestart "${FILE}"
      ${EndIf}
    ${Else}
      !insertmacro Log "Deleted ${FILE}"
    ${EndIf}
  ${EndIf}
!macroend
!endif
