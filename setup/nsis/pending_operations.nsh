; What Windows does at its next restart is in PendingFileRenameOperations
; (REG_MULTI_SZ under the Session Manager): pairs of strings, a source "\??\path"
; and a target ("" deletes the source, a leading "!" replaces an existing
; target). An uninstaller run before this setup leaves its own file and folder
; in there, which are the files the setup writes anew: without taking those
; pairs out, the restart would delete the new uninstaller. NSIS reads no
; REG_MULTI_SZ, so the value is edited through the registry API.
!ifndef TESSAVEL_PENDING_OPERATIONS_NSH
!define TESSAVEL_PENDING_OPERATIONS_NSH
!include LogicLib.nsh
!include log.nsh
!include targets.nsh

!define HKEY_LOCAL_MACHINE 0x80000002
!define KEY_QUERY_AND_SET_VALUE 0x0003
!define REG_MULTI_SZ 7
!define SESSION_MANAGER_KEY "SYSTEM\CurrentControlSet\Control\Session Manager"

Var PendingPath      ; IsPlacedPath: the path, without its prefixes
Var PendingIsPlaced  ; IsPlacedPath: 1 once the path names a placed file or folder

; Sets PendingIsPlaced when PendingPath is the installed file ID, where this
; setup has put it. StrCmp, behind ==, ignores case, as the file system does.
!macro IsPlacedFile ID
  ${If} $Here_${ID} == 1
  ${AndIf} $PendingPath == "${INSTALLED_${ID}_PATH}"
    StrCpy $PendingIsPlaced 1
  ${EndIf}
!macroend

; $R0 in: one path of the pair, as stored; $R0 out: 1 when it names a file or
; folder that this setup has written. Keeps every other register.
Function IsPlacedPath
  StrCpy $PendingPath $R0
  StrCpy $R0 $PendingPath 4
  ${If} $R0 == "\??\"
    StrCpy $PendingPath $PendingPath "" 4
  ${EndIf}
  StrCpy $R0 $PendingPath 1
  ${If} $R0 == "!"
    StrCpy $PendingPath $PendingPath "" 1
  ${EndIf}
  StrCpy $R0 $PendingPath "" -1
  ${If} $R0 == "\"
    StrCpy $PendingPath $PendingPath -1
  ${EndIf}
  StrCpy $PendingIsPlaced 0
  ${If} $PendingPath == "$INSTDIR"
  ${OrIf} $PendingPath == "$Folder32"
    StrCpy $PendingIsPlaced 1
  ${EndIf}
  !insertmacro ForEachInstalledFile IsPlacedFile
  StrCpy $R0 $PendingIsPlaced
FunctionEnd

; Takes out every pair whose source or target is a placed file or folder.
; Keeps every register. The registers it uses, one job each:
;   $0 what the last registry call returned   $1 the Session Manager key
;   $2 the value's type    $3 the value's size in bytes    $4 the value read
;   $5 the value written   $6 the pair being read           $7 the end of $4
;   $8 where the next kept pair goes in $5    $9 the pair after $6
;   $R0 a path of the pair (IsPlacedPath's input and output), then the source
;   $R1 the target, for the log   $R2 1 when the source is placed
;   $R3 the pairs taken out       $R4 the size of $4 and of $5
;   $R5 a string's size in bytes  $R6 the pair's target
;   $R7 the size of a kept pair   $R8 the size of the value written
Function DropPendingOperationsOnPlacedFiles
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  Push $7
  Push $8
  Push $9
  Push $R0
  Push $R1
  Push $R2
  Push $R3
  Push $R4
  Push $R5
  Push $R6
  Push $R7
  Push $R8
  System::Call 'advapi32::RegOpenKeyExW(p ${HKEY_LOCAL_MACHINE}, w "${SESSION_MANAGER_KEY}", i 0, i ${KEY_QUERY_AND_SET_VALUE}, *p .r1) i .r0'
  ${If} $0 == 0
    System::Call 'advapi32::RegQueryValueExW(p r1, w "PendingFileRenameOperations", p 0, *i .r2, p 0, *i 0 r3) i .r0'
    ${If} $0 == 0
    ${AndIf} $2 == ${REG_MULTI_SZ}
    ${AndIf} $3 > 0
      ; Room for the terminating empty strings that a value may lack, and
      ; for reading a whole NSIS string from the last one (the memory comes
      ; zeroed).
      IntOp $R4 ${NSIS_MAX_STRLEN} * 2
      IntOp $R4 $R4 + $3
      IntOp $R4 $R4 + 4
      System::Alloc $R4
      Pop $4
      System::Alloc $R4
      Pop $5
      System::Call 'advapi32::RegQueryValueExW(p r1, w "PendingFileRenameOperations", p 0, *i .r2, p r4, *i r3 r3) i .r0'
      ${If} $0 == 0
        IntPtrOp $7 $4 + $3
        StrCpy $6 $4
        StrCpy $8 $5
        StrCpy $R3 0
        ${Do}
          ${If} $6 Z>= $7
            ${Break}
          ${EndIf}
          System::Call 'kernel32::lstrlenW(p r6) i .R5'
          ${If} $R5 == 0
            ${Break}
          ${EndIf}
          IntOp $R5 $R5 + 1
          IntOp $R5 $R5 * 2
          IntPtrOp $R6 $6 + $R5
          ${If} $R6 Z>= $7
            ${Break}
          ${EndIf}
          System::Call 'kernel32::lstrlenW(p R6) i .R5'
          IntOp $R5 $R5 + 1
          IntOp $R5 $R5 * 2
          IntPtrOp $9 $R6 + $R5
          System::Call '*$6(&w${NSIS_MAX_STRLEN} .R0)'
          Call IsPlacedPath
          StrCpy $R2 $R0
          System::Call '*$R6(&w${NSIS_MAX_STRLEN} .R0)'
          Call IsPlacedPath
          ${If} $R2 == 1
          ${OrIf} $R0 == 1
            System::Call '*$6(&w${NSIS_MAX_STRLEN} .R0)'
            System::Call '*$R6(&w${NSIS_MAX_STRLEN} .R1)'
            !insertmacro Log "Took out of PendingFileRenameOperations: $R0 -> $R1"
            IntOp $R3 $R3 + 1
          ${Else}
            IntPtrOp $R7 $9 - $6
            System::Call 'kernel32::RtlMoveMemory(p r8, p r6, i R7)'
            IntPtrOp $8 $8 + $R7
          ${EndIf}
          StrCpy $6 $9
        ${Loop}
        ${If} $R3 > 0
          ${If} $8 == $5
            System::Call 'advapi32::RegDeleteValueW(p r1, w "PendingFileRenameOperations") i .r0'
          ${Else}
            ; The list ends with an empty string.
            System::Call '*$8(&i2 0)'
            IntPtrOp $8 $8 + 2
            IntPtrOp $R8 $8 - $5
            System::Call 'advapi32::RegSetValueExW(p r1, w "PendingFileRenameOperations", i 0, i ${REG_MULTI_SZ}, p r5, i R8) i .r0'
          ${EndIf}
          ${If} $0 != 0
            !insertmacro Log "PendingFileRenameOperations could not be written (error $0)"
          ${EndIf}
        ${EndIf}
      ${EndIf}
      System::Free $4
      System::Free $5
    ${EndIf}
    System::Call 'advapi32::RegCloseKey(p r1)'
  ${EndIf}
  Pop $R8
  Pop $R7
  Pop $R6
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
  Pop $9
  Pop $8
  Pop $7
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!endif
