; Every run, silent or not, leaves its trace in a fixed file of %TEMP%:
; Tessavel-setup.log for the setup, Tessavel-uninstall.log for the
; uninstaller, each run appending to it after a line that names the run
; (UTF-16, as paths may need). A line goes to the details window too, where
; there is one.
!ifndef TESSAVEL_LOG_NSH
!define TESSAVEL_LOG_NSH
!include LogicLib.nsh

Var LogFile  ; the open log, "" when it could not be opened
Var LogSize  ; OpenLog: the log's size before this run

!macro OpenLog NAME TITLE
  ClearErrors
  FileOpen $LogFile "$TEMP\${NAME}" a
  ${If} ${Errors}
    StrCpy $LogFile ""
  ${Else}
    FileSeek $LogFile 0 END $LogSize
    ${If} $LogSize == 0
      FileWriteUTF16LE /BOM $LogFile ""
    ${EndIf}
    FileWriteUTF16LE $LogFile "${TITLE}: $CMDLINE$\r$\n"
  ${EndIf}
  ClearErrors
!macroend

; Leaves the error flag as it was, so that a step can be logged between an
; instruction and the test of its outcome.
!macro Log TEXT
  DetailPrint "${TEXT}"
  ${If} $LogFile != ""
    ; Testing the flag clears it: it is set again where it was set.
    ${If} ${Errors}
      FileWriteUTF16LE $LogFile "${TEXT}$\r$\n"
      SetErrors
    ${Else}
      FileWriteUTF16LE $LogFile "${TEXT}$\r$\n"
      ClearErrors
    ${EndIf}
  ${EndIf}
!macroend

; Ends a run that must change nothing, with exit code 2.
!macro Refuse TEXT
  !insertmacro Log "${TEXT}"
  MessageBox MB_OK|MB_ICONSTOP "${TEXT}" /SD IDOK
  SetErrorLevel ${TESSAVEL_SETUP_EXIT_FAILED}
  Quit
!macroend
!endif
