# Sequences that deployment tools and users run, each a row of one table:
# the steps, then the end state they must leave: the files, each registry
# view, the Uninstall entry, what is due at restart, every step's exit code
# and lines the logs must hold. `bash sequence_test.sh ENV_FILE NAME` runs row
# NAME in a fresh prefix of its own.
#
# Places, in every column: pf (the setup's default folder: Program Files on
# both Windows), pfx86 (Program Files (x86), the x86 DLL's on 64-bit
# Windows), chosen (a folder given with /D), hand (where the zips' DLLs are
# registered by hand, in x64\ and x86\).
#
# Steps: setup, setup-chosen (/D=chosen, as a deployment tool writes it),
# next-setup (other DLLs, same version), older-setup (version 0.9.0),
# links-setup (built with a home page and a help link),
# broken-setup (its x86 DLL fails regsvr32), broken-x64-setup (its x64 DLL
# fails regsvr32), broken-put-back-refused-setup (broken-setup built to see
# every rename back of its rollback refused), never-registers-setup (its x86
# DLL's DllRegisterServer never returns; its limit on a regsvr32 run is 10
# seconds), arm64-setup (built to take the
# machine for ARM64, the x64 DLL standing in for the ARM64 one), armnt-setup
# (built to take it for 32-bit ARM), uninstall (the entry's QuietUninstallString, as
# registered, waited for; with no entry left the probe that runs it exits
# 1001, which Linux sees as 233, Wine passing on an exit code's low 8 bits),
# save-uninstaller / saved-uninstaller (a copy of it, run once the
# entry is gone), snapshot / unchanged (what snapshot() records on 64-bit
# Windows, taken, then found the same), restart (the end of Wine's session and the
# start of the next, which carries out what is due at restart), hold-x64 / release-x64 and
# hold-x86 / release-x86 (a process holding the installed DLL of that bitness), delete-x64-dll / delete-x86-dll (by
# hand), hand-register-x64/x86 and hand-unregister-x64/x86 (regsvr32 of that
# bitness, as the zip's install text says), lock-x64-class / unlock-x64-class
# (a key under the x64 view's class registration that nobody may delete),
# lock-entry / unlock-entry (the Uninstall entry a key nobody may open; the
# unlock deletes it),
# shellhost-x64 / shellhost-x86 (a right-click through the installed DLL of
# that bitness in a new process: its digests of "abc" must be the published
# ones), setup-icon (the setup carries Tessavel's icon).
#
# Columns: windows (64 or 32); files (every file under the places);
# view64 / view32 ("-" for none on 32-bit Windows, or not checked; "none";
# "classes-none", no class registered, whatever the keys both views share
# hold; or the DLL the view registers fully); entry ("none", or the folder
# of the entry, whose size must be the installed DLLs' and uninstaller's,
# or, where entry_files names files, theirs; with URLInfoAbout and HelpLink
# where entry_about and entry_help name them, else neither); same ("file=variable ...":
# the file holds the same bytes as the build file that release_test_env.sh
# names so); pending (what is due at restart, deletions all); exits (one per
# step that runs a program); logged ("setup: text" or "uninstall: text",
# separated by "|": the log of the setup's or the uninstaller's runs holds
# that text); within (the most seconds the steps may take together). After
# the steps no regsvr32 of the prefix is still running.
source "$(dirname "$0")/../../testing/test_lib.sh" release "$@"

windows=64 files="" view64=none view32=none entry=none entry_files="" entry_about="" entry_help="" same=""
pending="" logged="" within=""
case $test_name in
  # The setup, silent: the x64 DLL in Program Files registered in the 64-bit
  # view, the x86 DLL in Program Files (x86) in the 32-bit view, the
  # Uninstall entry; Explorer's path through shellhost of each bitness.
  sequence.install_64)
    steps="setup setup-icon shellhost-x64 shellhost-x86"
    files="pf/Tessavel.dll pf/uninstall.exe pfx86/Tessavel.dll" same="pf/Tessavel.dll=dll_x64 pfx86/Tessavel.dll=dll_x86"
    view64=pf/Tessavel.dll view32=pfx86/Tessavel.dll entry=pf exits="0" ;;
  # On 32-bit Windows: the x86 DLL alone, in Program Files, registered; the
  # Uninstall entry; Explorer's path through shellhost.
  sequence.install_32)
    windows=32 steps="setup shellhost-x86"
    files="pf/Tessavel.dll pf/uninstall.exe" same="pf/Tessavel.dll=dll_x86"
    view64=- view32=pf/Tessavel.dll entry=pf exits="0" ;;
  # The setup run twice in a row leaves what one run leaves: the same files,
  # registration and entry, no moved-aside DLL and nothing due at restart
  # (no process held the first run's DLLs).
  sequence.install_twice)
    steps="setup snapshot setup unchanged"
    files="pf/Tessavel.dll pf/uninstall.exe pfx86/Tessavel.dll" same="pf/Tessavel.dll=dll_x64 pfx86/Tessavel.dll=dll_x86"
    view64=pf/Tessavel.dll view32=pfx86/Tessavel.dll entry=pf exits="0 0" ;;
  # The QuietUninstallString, run as a deployment tool runs it, with nothing
  # loaded: both views as regsvr32 /u leaves them, no entry; the x86 folder
  # gone when it returns, and of the other only the uninstaller's own file,
  # which the running uninstaller holds open, due for deletion with its
  # folder at restart. Run again, through the entry (gone) and as a saved
  # copy of the uninstaller, it fails cleanly and changes nothing.
  sequence.uninstall)
    steps="setup save-uninstaller uninstall snapshot uninstall saved-uninstaller unchanged"
    files="pf/uninstall.exe" pending="pf/uninstall.exe pf/" exits="0 0 233 2"
    logged="uninstall: Tessavel is not installed; nothing was removed." ;;
  # The same removal on 32-bit Windows.
  sequence.uninstall_32)
    windows=32 steps="setup uninstall"
    files="pf/uninstall.exe" view64=- pending="pf/uninstall.exe pf/" exits="0 0" ;;
  # The removal while processes hold both DLLs loaded: both unregistered, no
  # entry; each held DLL moved aside and, with its folder, due for deletion
  # at restart, each once.
  sequence.uninstall_in_use)
    steps="setup hold-x64 hold-x86 uninstall release-x64 release-x86"
    files="pf/Tessavel.dll.old-1 pf/uninstall.exe pfx86/Tessavel.dll.old-1"
    same="pf/Tessavel.dll.old-1=dll_x64 pfx86/Tessavel.dll.old-1=dll_x86"
    pending="pf/Tessavel.dll.old-1 pf/uninstall.exe pf/ pfx86/Tessavel.dll.old-1 pfx86/" exits="0 0" ;;
  # 1: "remove old, install new" before a restart, and what the restart does.
  sequence.reinstall_before_restart)
    steps="setup uninstall setup restart"
    files="pf/Tessavel.dll pf/uninstall.exe pfx86/Tessavel.dll"
    view64=pf/Tessavel.dll view32=pfx86/Tessavel.dll entry=pf exits="0 0 0" ;;
  sequence.reinstall_before_restart_then_remove)
    steps="setup uninstall setup restart uninstall restart"
    exits="0 0 0 0" logged="uninstall: Tessavel is removed." ;;
  sequence.reinstall_in_use_before_restart)
    steps="setup hold-x64 uninstall setup release-x64 restart"
    files="pf/Tessavel.dll pf/uninstall.exe pfx86/Tessavel.dll"
    view64=pf/Tessavel.dll view32=pfx86/Tessavel.dll entry=pf exits="0 0 0" ;;
  sequence.reinstall_before_restart_32)
    windows=32 steps="setup uninstall setup restart"
    files="pf/Tessavel.dll pf/uninstall.exe" view64=- view32=pf/Tessavel.dll entry=pf exits="0 0 0" ;;
  # 2: registrations already undone, or another copy's.
  sequence.hand_copies_unregistered_before_removal)
    steps="hand-register-x64 hand-register-x86 setup hand-unregister-x64 hand-unregister-x86 uninstall"
    files="hand/x64/Tessavel.dll hand/x86/Tessavel.dll pf/uninstall.exe" pending="pf/uninstall.exe pf/"
    exits="0 0 0 0 0 0" logged="uninstall: The 64-bit registry view registers no C:\\Program Files\\Tessavel\\Tessavel.dll" ;;
  sequence.removal_of_protected_registration_fails_then_succeeds)
    steps="setup lock-x64-class uninstall unlock-x64-class uninstall"
    files="pf/uninstall.exe" pending="pf/uninstall.exe pf/" exits="0 0 2 0 0"
    logged="uninstall: refuses deletion|uninstall: Tessavel was not removed|uninstall: Tessavel is removed." ;;
  sequence.hand_x64_copy_unregistered_before_removal)
    steps="hand-register-x64 hand-register-x86 setup hand-unregister-x64 uninstall"
    files="hand/x64/Tessavel.dll hand/x86/Tessavel.dll pf/uninstall.exe" pending="pf/uninstall.exe pf/"
    exits="0 0 0 0 0" ;;
  sequence.hand_copies_registered_after_setup)
    steps="setup hand-register-x64 hand-register-x86 uninstall"
    files="hand/x64/Tessavel.dll hand/x86/Tessavel.dll pf/uninstall.exe" pending="pf/uninstall.exe pf/"
    view64=hand/x64/Tessavel.dll view32=hand/x86/Tessavel.dll exits="0 0 0 0" ;;
  # 3: a DLL deleted by hand.
  sequence.x64_dll_deleted_before_removal)
    steps="setup delete-x64-dll uninstall"
    files="pf/uninstall.exe" pending="pf/uninstall.exe pf/" exits="0 0"
    logged="uninstall: C:\\Program Files\\Tessavel\\Tessavel.dll is missing" ;;
  sequence.x86_dll_deleted_before_removal)
    steps="setup delete-x86-dll uninstall"
    files="pf/uninstall.exe" pending="pf/uninstall.exe pf/" exits="0 0" ;;
  sequence.dll_deleted_before_removal_32)
    windows=32 steps="setup delete-x86-dll uninstall"
    files="pf/uninstall.exe" view64=- pending="pf/uninstall.exe pf/" exits="0 0" ;;
  # 4: a folder of the user's choice.
  sequence.chosen_folder)
    steps="setup-chosen"
    files="chosen/Tessavel.dll chosen/uninstall.exe chosen/x86/Tessavel.dll"
    view64=chosen/Tessavel.dll view32=chosen/x86/Tessavel.dll entry=chosen exits="0" ;;
  sequence.chosen_folder_removed)
    steps="setup-chosen uninstall restart"
    exits="0 0" ;;
  sequence.chosen_folder_32)
    windows=32 steps="setup-chosen"
    files="chosen/Tessavel.dll chosen/uninstall.exe" view64=- view32=chosen/Tessavel.dll entry=chosen exits="0" ;;
  sequence.chosen_folder_kept_by_update)
    steps="setup-chosen next-setup"
    files="chosen/Tessavel.dll chosen/uninstall.exe chosen/x86/Tessavel.dll"
    view64=chosen/Tessavel.dll view32=chosen/x86/Tessavel.dll entry=chosen exits="0 0" ;;
  sequence.chosen_folder_over_installed_copy)
    steps="setup setup-chosen"
    files="pf/Tessavel.dll pf/uninstall.exe pfx86/Tessavel.dll"
    view64=pf/Tessavel.dll view32=pfx86/Tessavel.dll entry=pf exits="0 2"
    logged="setup: Tessavel is installed in C:\\Program Files\\Tessavel. Remove it first" ;;
  # The home page and help links, as the build names them.
  sequence.entry_links)
    steps="links-setup"
    files="pf/Tessavel.dll pf/uninstall.exe pfx86/Tessavel.dll"
    view64=pf/Tessavel.dll view32=pfx86/Tessavel.dll entry=pf exits="0"
    entry_about=tessavel-home.example entry_help=tessavel-home.example/help ;;
  # 5: an older setup over a newer install.
  sequence.older_setup_over_newer_install)
    steps="setup older-setup"
    files="pf/Tessavel.dll pf/uninstall.exe pfx86/Tessavel.dll"
    view64=pf/Tessavel.dll view32=pfx86/Tessavel.dll entry=pf exits="0 2"
    logged="setup: Tessavel $version is installed (C:\\Program Files\\Tessavel\\Tessavel.dll), newer than this setup's Tessavel 0.9.0" ;;
  # 6: ARM64 Windows: its DLL where the x64 one goes, registered by the
  # native regsvr32 in System32, the x86 one as on x64; a Windows of another
  # processor is refused.
  sequence.arm64_installs)
    steps="arm64-setup"
    files="pf/Tessavel.dll pf/uninstall.exe pfx86/Tessavel.dll" same="pf/Tessavel.dll=arm64_stand_in_dll pfx86/Tessavel.dll=dll_x86"
    view64=pf/Tessavel.dll view32=pfx86/Tessavel.dll entry=pf exits="0"
    logged="setup: 64-bit regsvr32 C:\\Program Files\\Tessavel\\Tessavel.dll: exit code 0|setup: 32-bit regsvr32 C:\\Program Files (x86)\\Tessavel\\Tessavel.dll: exit code 0" ;;
  sequence.arm64_removed)
    steps="arm64-setup uninstall restart"
    exits="0 0" logged="uninstall: Tessavel is removed." ;;
  sequence.other_processor_refused)
    steps="armnt-setup" exits="2" logged="setup: Tessavel runs on x64, ARM64 and x86 Windows only; this one runs on machine type 452" ;;
  # 7: failures leave a log.
  sequence.failed_setup_logged)
    steps="broken-setup" exits="2"
    logged="setup: 32-bit regsvr32 C:\\Program Files (x86)\\Tessavel\\Tessavel.dll: exit code|setup: Tessavel was not installed; everything is as it was." ;;
  # A registration that never returns: regsvr32 ended at the limit, the
  # registration counted as failed and rolled back, within the limit and
  # the rollback's own runs.
  sequence.registration_never_returns)
    steps="never-registers-setup" exits="2" within=40
    logged="setup: 32-bit regsvr32 C:\\Program Files (x86)\\Tessavel\\Tessavel.dll: did not finish within 10 seconds and was ended|setup: Registering C:\\Program Files (x86)\\Tessavel\\Tessavel.dll failed (regsvr32: ended after 10 seconds).|setup: Tessavel was not installed; everything is as it was." ;;
  sequence.failed_setup_over_installed_copy)
    steps="setup broken-setup"
    files="pf/Tessavel.dll pf/uninstall.exe pfx86/Tessavel.dll" same="pf/Tessavel.dll=dll_x64 pfx86/Tessavel.dll=dll_x86"
    view64=pf/Tessavel.dll view32=pfx86/Tessavel.dll entry=pf exits="0 2"
    logged="setup: Moved C:\\Program Files (x86)\\Tessavel\\Tessavel.dll.old-1 back to C:\\Program Files (x86)\\Tessavel\\Tessavel.dll|setup: Tessavel was not installed; everything is as it was." ;;
  # 12: a rollback step that fails, and says what is left.
  # (The 32-bit view keeps its registration of the DLL left aside, to come
  # back once it is renamed back: not checked.)
  sequence.failed_setup_put_back_refused)
    steps="setup broken-put-back-refused-setup"
    files="pf/Tessavel.dll.old-1 pf/uninstall.exe pfx86/Tessavel.dll.old-1"
    same="pf/Tessavel.dll.old-1=dll_x64 pfx86/Tessavel.dll.old-1=dll_x86"
    view64=classes-none view32=- entry=pf entry_files="pf/Tessavel.dll.old-1 pf/uninstall.exe pfx86/Tessavel.dll.old-1" exits="0 2"
    logged="setup: C:\\Program Files (x86)\\Tessavel\\Tessavel.dll.old-1 could not be moved back|setup: Tessavel was not installed, and not everything is as it was: The previous C:\\Program Files (x86)\\Tessavel\\Tessavel.dll is left as C:\\Program Files (x86)\\Tessavel\\Tessavel.dll.old-1: rename it back. The previous C:\\Program Files\\Tessavel\\Tessavel.dll is left as C:\\Program Files\\Tessavel\\Tessavel.dll.old-1: rename it back. The 64-bit registration of C:\\Program Files\\Tessavel\\Tessavel.dll could not be made again" ;;
  # A key that nobody may delete: the x64 DLL's registration fails on it,
  # and so does the rollback's registering again of the hand-registered x64
  # copy, whose type library entry the unregistration took: the failure says
  # so. (That view, left partly registered, is not checked.)
  sequence.failed_setup_over_locked_hand_x64_copy)
    steps="hand-register-x64 hand-register-x86 lock-x64-class broken-setup unlock-x64-class"
    files="hand/x64/Tessavel.dll hand/x86/Tessavel.dll"
    view64=- view32=hand/x86/Tessavel.dll exits="0 0 0 2 0"
    logged="setup: Registering C:\\Program Files\\Tessavel\\Tessavel.dll failed|setup: 32-bit regsvr32 C:\\Hand\\x86\\Tessavel.dll: exit code 0|setup: Tessavel was not installed, and not everything is as it was: The 64-bit registration of C:\\Hand\\x64\\Tessavel.dll could not be made again" ;;
  sequence.failed_entry_rolled_back)
    steps="lock-entry setup unlock-entry" exits="0 2 0"
    logged="setup: The Uninstall entry's DisplayName could not be written|setup: Deleted C:\\Program Files\\Tessavel\\uninstall.exe|setup: Tessavel was not installed; everything is as it was." ;;
  # 8: the size of what is installed after an upgrade in use.
  sequence.upgrade_in_use_size)
    steps="setup hold-x64 next-setup shellhost-x64 release-x64"
    files="pf/Tessavel.dll pf/Tessavel.dll.old-1 pf/uninstall.exe pfx86/Tessavel.dll" pending="pf/Tessavel.dll.old-1"
    same="pf/Tessavel.dll=next_dll_x64 pfx86/Tessavel.dll=next_dll_x86 pf/Tessavel.dll.old-1=dll_x64"
    view64=pf/Tessavel.dll view32=pfx86/Tessavel.dll entry=pf exits="0 0"
    logged="setup: Moved C:\\Program Files\\Tessavel\\Tessavel.dll aside to C:\\Program Files\\Tessavel\\Tessavel.dll.old-1|setup: C:\\Program Files\\Tessavel\\Tessavel.dll.old-1 is in use" ;;
  # 11: the handler key both views share.
  sequence.removal_keeps_hand_x86_copy)
    steps="setup hand-register-x86 uninstall"
    files="hand/x86/Tessavel.dll pf/uninstall.exe" pending="pf/uninstall.exe pf/"
    view32=hand/x86/Tessavel.dll exits="0 0 0"
    logged="uninstall: The 32-bit view registers another copy, C:\\Hand\\x86\\Tessavel.dll" ;;
  sequence.failed_setup_keeps_hand_x86_copy)
    steps="hand-register-x86 broken-setup"
    files="hand/x86/Tessavel.dll" view32=hand/x86/Tessavel.dll exits="0 2"
    logged="setup: 32-bit regsvr32 C:\\Hand\\x86\\Tessavel.dll: exit code 0" ;;
  sequence.failed_x64_setup_keeps_hand_x86_copy)
    steps="hand-register-x86 broken-x64-setup"
    files="hand/x86/Tessavel.dll" view32=hand/x86/Tessavel.dll exits="0 2"
    logged="setup: Registering C:\\Program Files\\Tessavel\\Tessavel.dll failed|setup: 32-bit regsvr32 C:\\Hand\\x86\\Tessavel.dll: exit code 0|setup: Tessavel was not installed; everything is as it was." ;;
  *)
    fail "no row $test_name"
    finish_test ;;
esac

[ "$windows" = 64 ] || use_32bit_windows

# A place as Windows and as Linux name it.
windows_place() {
  local path=$1 place=${1%%/*} rest=
  [[ $path == */* ]] && rest=${path#*/}
  case $place in
    pf) place=$pf64 ;;
    pfx86) place=$pf32 ;;
    chosen) place='C:\Some Folder\Täst' ;;
    hand) place='C:\Hand' ;;
  esac
  rest=${rest//\//\\}
  if [ -n "$rest" ]; then echo "$place\\$rest"; elif [[ $path == */ ]]; then echo "$place\\"; else echo "$place"; fi
}
linux_place() {
  local windows
  windows=$(windows_place "$1")
  windows=${windows#C:\\}
  echo "$drive_c/${windows//\\//}"
}

# The DLL each bitness installs to, as the setup chooses for this row.
folder64=pf folder32=pfx86
[ "$windows" = 32 ] && folder32=pf
probe_of_view() { if [ "$1" = 64 ]; then echo "$probe_x64"; else echo "$probe_x86"; fi; }
probe=$(probe_of_view "$windows")
regsvr32_of() { if [ "$1" = x64 ] || [ "$windows" = 32 ]; then echo 'C:\windows\system32\regsvr32.exe'; else echo 'C:\windows\syswow64\regsvr32.exe'; fi; }

exit_codes=()
run_step() {
  local status=0
  echo "== $1"
  case $1 in
    setup) win "$setup" /S || status=$? ;;
    next-setup) win "$next_setup" /S || status=$? ;;
    links-setup) win "$links_setup" /S || status=$? ;;
    older-setup) win "$older_setup" /S || status=$? ;;
    broken-setup) win "$broken_setup" /S || status=$? ;;
    broken-x64-setup) win "$broken_x64_setup" /S || status=$? ;;
    broken-put-back-refused-setup) win "$broken_put_back_refused_setup" /S || status=$? ;;
    never-registers-setup) win "$never_registers_setup" /S || status=$? ;;
    arm64-setup) win "$arm64_setup" /S || status=$? ;;
    armnt-setup) win "$armnt_setup" /S || status=$? ;;
    setup-chosen) win "$probe" run "\"$(windows_path "$setup")\" /S /D=$(windows_place chosen)" || status=$? ;;
    uninstall) win "$probe" run-entry QuietUninstallString || status=$? ;;
    save-uninstaller) cp "$(linux_place "$folder64/uninstall.exe")" "$state/uninstall-copy.exe"; return ;;
    saved-uninstaller)
      win "$probe" run "\"$(windows_path "$state/uninstall-copy.exe")\" /S _?=$(windows_place "$folder64")" || status=$? ;;
    restart) end_wine_session; win cmd /c exit 0 >/dev/null; return ;;
    hold-x64) hold x64 "$hold_dll_x64" "$(windows_place "$folder64/Tessavel.dll")"; return ;;
    hold-x86) hold x86 "$hold_dll_x86" "$(windows_place "$folder32/Tessavel.dll")"; return ;;
    release-x64) release_holder x64; return ;;
    release-x86) release_holder x86; return ;;
    shellhost-x64) expect_checksums_of_abc "$shellhost_x64"; return ;;
    shellhost-x86) expect_checksums_of_abc "$shellhost_x86"; return ;;
    setup-icon) expect_tessavel_icon "$setup"; return ;;
    snapshot) snapshot >"$state/snapshot.txt"; return ;;
    unchanged)
      local now
      now=$(snapshot)
      [ "$now" = "$(cat "$state/snapshot.txt")" ] || fail "the steps since the snapshot changed the state:
$(diff "$state/snapshot.txt" <(echo "$now"))"
      return ;;
    delete-x64-dll) rm "$(linux_place "$folder64/Tessavel.dll")"; return ;;
    delete-x86-dll) rm "$(linux_place "$folder32/Tessavel.dll")"; return ;;
    lock-x64-class) win "$probe_x64" lock-class || status=$? ;;
    unlock-x64-class) win "$probe_x64" unlock-class || status=$? ;;
    lock-entry) win "$probe" lock-entry || status=$? ;;
    unlock-entry) win "$probe" unlock-entry || status=$? ;;
    hand-register-*)
      local arch=${1#hand-register-}
      mkdir -p "$(linux_place "hand/$arch")"
      unzip -p "$dist/Tessavel-$version-$arch.zip" Tessavel.dll >"$(linux_place "hand/$arch/Tessavel.dll")"
      win "$(regsvr32_of "$arch")" /s "$(windows_place "hand/$arch/Tessavel.dll")" || status=$? ;;
    hand-unregister-*)
      local arch=${1#hand-unregister-}
      win "$(regsvr32_of "$arch")" /s /u "$(windows_place "hand/$arch/Tessavel.dll")" || status=$? ;;
    *) fail "no step $1"; return ;;
  esac
  exit_codes+=("$status")
}

started=$SECONDS
for step in $steps; do run_step "$step"; done
[ -z "$within" ] || [ $((SECONDS - started)) -le "$within" ] ||
  fail "the steps took $((SECONDS - started)) s, more than $within s"
left=$(programs_running regsvr32.exe)
[ -z "$left" ] || fail "regsvr32 still runs: $left"

# The end state.
[ "${exit_codes[*]}" = "$exits" ] || fail "exit codes [${exit_codes[*]}], expected [$exits]"

actual_files=$(for place in pf pfx86 chosen hand; do
  root=$(linux_place "$place")
  if [ -d "$root" ]; then (cd "$root" && find . -type f -printf "$place/%P\n"); fi
done | LC_ALL=C sort | tr '\n' ' ')
expected_files=$(for file in $files; do echo "$file"; done | LC_ALL=C sort | tr '\n' ' ')
[ "$actual_files" = "$expected_files" ] || fail "files [$actual_files], expected [$expected_files]"
# A place that holds nothing is gone, unless a deletion is still due for it.
for place in pf pfx86 chosen; do
  if [ -d "$(linux_place "$place")" ] && ! grep -q "\\b$place/" <<<"$files $pending"; then
    fail "$(windows_place "$place") is left, empty"
  fi
done

for pair in $same; do
  file=${pair%%=*} variable=${pair#*=}
  cmp -s "$(linux_place "$file")" "${!variable}" || fail "$(windows_place "$file") is not $variable (${!variable})"
done

check_view() {
  local bits=$1 expected=$2 other=$3 view_probe
  [ "$expected" != - ] || return 0
  view_probe=$(probe_of_view "$bits")
  if [ "$expected" = classes-none ]; then
    win "$view_probe" classes-unregistered || fail "the $bits-bit view registers a class"
  elif [ "$expected" != none ]; then
    win "$view_probe" registered "$(windows_place "$expected")" ||
      fail "the $bits-bit view does not register $(windows_place "$expected") fully"
  elif [ "$other" = none ] || [ "$other" = - ]; then
    win "$view_probe" unregistered || fail "the $bits-bit view holds registration"
  else
    win "$view_probe" classes-unregistered || fail "the $bits-bit view registers a class"
  fi
}
check_view 64 "$view64" "$view32"
check_view 32 "$view32" "$view64"

if [ "$entry" = none ]; then
  expect_no_uninstall_entry "$probe"
else
  installed=()
  for file in $files; do
    case $file in
      "$entry"/*Tessavel.dll | "$entry"/uninstall.exe | pfx86/Tessavel.dll) installed+=("$(linux_place "$file")") ;;
    esac
  done
  if [ -n "$entry_files" ]; then
    installed=()
    for file in $entry_files; do installed+=("$(linux_place "$file")"); done
  fi
  entry_version=$version
  expect_uninstall_entry "$probe" "$(windows_place "$entry")" "$entry_version" "${installed[@]}"
  # In the 64-bit view only, where "Programs and Features" reads it; its
  # DisplayIcon, the uninstaller's, Tessavel's.
  [ "$windows" = 32 ] || expect_no_uninstall_entry "$probe_x86"
  expect_tessavel_icon "$(linux_place "$entry/uninstall.exe")"
fi

expected_pending=$(for due in $pending; do echo "\\??\\$(windows_place "$due") -> (delete)"; done | LC_ALL=C sort)
actual_pending=$(win "$probe" pending-renames | LC_ALL=C sort)
[ "$actual_pending" = "$expected_pending" ] || fail "due at restart:
[$actual_pending]
expected:
[$expected_pending]"

if [ -n "$logged" ]; then
  IFS='|' read -ra wanted <<<"$logged"
  for line in "${wanted[@]}"; do
    program=${line%%: *}
    text=${line#*: }
    expect_setup_logged "$program" "$text"
  done
fi
finish_test
