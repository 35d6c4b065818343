; Every run, silent or not, leaves its trace in a fixed file of %TEMP%:
; Tessavel-setup.log for the setup, Tessavel-uninstall.log for the
; uninstaller, each run appending to it after a line that names the run
; (UTF-16, as paths may need). A line goes to the details window too, where
; there is one.
!ifndef TESSAVEL_LOG_NSH
!define TESSAVEL_LOG_NSH
!include LogicLib.nsh

Var LogFile

!macro OpenLog NAME TITLE
  ClearErrors
  FileOpen $LogFile "$TEMP\${NAME}" a
  ${If} ${Errors}
    StrCpy $LogFile ""
  ${Else}
    FileSeek $LogFile 0 END $0
    ${If} $0 == 0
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
    IfErrors 0 +3
    FileWriteUTF16LE $LogFile "${TEXT}$\r$\n"
    Goto +3
    FileWriteUTF16LE $LogFile "${TEXT}$\r$\n"
    ClearErrors
  ${EndIf}
!macroend

; Ends a run that must change nothing, with exit code 2.
!macro Refuse TEXT
  !insertmacro Log "${TEXT}"
  MessageBox MB_OK|MB_ICONSTOP "${TEXT}" /SD IDOK
  SetErrorLevel 2
  Quit
!macroend
!endif
