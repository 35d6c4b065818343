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
  ${AndIf} $PendingPath == "${INSTALLED_${ID}_DIR}\${INSTALLED_${ID}_NAME}"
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
; Keeps every register.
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
  System::Call 'advapi32::RegOpenKeyExW(p ${HKEY_LOCAL_MACHINE}, w "${SESSION_MANAGER_KEY}", i 0, i ${KEY_QUERY_AND_SET_VALUE}, *p .r1) i .r0'
  ${If} $0 == 0
    System::Call 'advapi32::RegQueryValueExW(p r1, w "PendingFileRenameOperations", p 0, *i .r2, p 0, *i 0 r3) i .r0'
    ${If} $0 == 0
    ${AndIf} $2 == ${REG_MULTI_SZ}
    ${AndIf} $3 > 0
      ; Room for the terminating empty strings that a value may lack, and
      ; for reading a whole NSIS string from the last one (the memory comes
      ; zeroed).
      IntOp $9 ${NSIS_MAX_STRLEN} * 2
      IntOp $9 $9 + $3
      IntOp $9 $9 + 4
      System::Alloc $9
      Pop $4
      System::Alloc $9
      Pop $5
      System::Call 'advapi32::RegQueryValueExW(p r1, w "PendingFileRenameOperations", p 0, *i .r2, p r4, *i r3 r3) i .r0'
      ${If} $0 == 0
        IntPtrOp $7 $4 + $3   ; end of the data
        StrCpy $6 $4          ; the pair being read
        StrCpy $8 $5          ; where the next kept pair goes
        StrCpy $R3 0          ; pairs taken out
        ${Do}
          ${If} $6 Z>= $7
            ${Break}
          ${EndIf}
          System::Call 'kernel32::lstrlenW(p r6) i .r0'
          ${If} $0 == 0
            ${Break}
          ${EndIf}
          IntOp $0 $0 + 1
          IntOp $0 $0 * 2
          IntPtrOp $2 $6 + $0   ; the target
          ${If} $2 Z>= $7
            ${Break}
          ${EndIf}
          System::Call 'kernel32::lstrlenW(p r2) i .r0'
          IntOp $0 $0 + 1
          IntOp $0 $0 * 2
          IntPtrOp $9 $2 + $0   ; the next pair
          System::Call '*$6(&w${NSIS_MAX_STRLEN} .R0)'
          Call IsPlacedPath
          StrCpy $R2 $R0
          System::Call '*$2(&w${NSIS_MAX_STRLEN} .R0)'
          Call IsPlacedPath
          ${If} $R2 == 1
          ${OrIf} $R0 == 1
            System::Call '*$6(&w${NSIS_MAX_STRLEN} .R0)'
            System::Call '*$2(&w${NSIS_MAX_STRLEN} .R1)'
            !insertmacro Log "Took out of PendingFileRenameOperations: $R0 -> $R1"
            IntOp $R3 $R3 + 1
          ${Else}
            IntPtrOp $0 $9 - $6
            System::Call 'kernel32::RtlMoveMemory(p r8, p r6, i r0)'
            IntPtrOp $8 $8 + $0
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
            IntPtrOp $0 $8 - $5
            System::Call 'advapi32::RegSetValueExW(p r1, w "PendingFileRenameOperations", i 0, i ${REG_MULTI_SZ}, p r5, i r0) i .r0'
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
