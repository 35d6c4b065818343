# The x64 MSI's Windows 11 entry: its files install only on Windows 11
# (TESSAVEL_WINDOWS11_BUILD on) on an x64 processor, and there the package's
# own PowerShell steps stage, provision and remove the package. Where each
# action runs is sequence.txt's, with every other action's; the rest is
# here: the fragment wixl reads, the statements msibuild adds after it, and
# the components' condition. wixl leaves out an ExeCommand run in a Directory
# and fails on a Condition inside a Component, so those two come after it.
#
# Included by msi.cmake; tessavel_msi_windows11(WORK COMPONENTS ids...)
# writes WORK/windows11_actions.wxi and sets, in the caller:
#   windows11_fragment    that fragment's name
#   windows11_statements  the SQL statements for msibuild
#   windows11_conditions  id=condition of each component, for build_msi.cmake
#   windows11_inputs      the files they are made from

# The property that says this Windows gets the entry: set by SetWindows11
# (its condition in sequence.txt), the condition of every component of it.
set(msi_windows11_property TESSAVEL_WINDOWS11)

# How long one step may take before it is ended (its failure is ignored: the
# classic entry stays), as long as the setup gives one: Windows Installer
# itself waits without end.
math(EXPR msi_powershell_time_limit_ms "${TESSAVEL_POWERSHELL_TIME_LIMIT_SECONDS} * 1000")

function(tessavel_msi_windows11)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "WORK" "COMPONENTS")
  if(NOT "package_script" IN_LIST arg_COMPONENTS)
    message(FATAL_ERROR "an MSI carrying the Windows 11 files needs the package's steps (package_script)")
  endif()
  file(CONFIGURE OUTPUT ${arg_WORK}/windows11_actions.wxi CONTENT "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<!-- The Windows 11 entry (windows11.cmake): the Windows build, and the
     action that decides the entry's components' condition. -->
<Include>
    <Property Id=\"TESSAVEL_WINDOWS_BUILD\">
      <RegistrySearch Id=\"windowsbuild\" Root=\"HKLM\" Key=\"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\"
                      Name=\"CurrentBuildNumber\" Type=\"raw\" Win64=\"yes\"/>
    </Property>
    <CustomAction Id=\"SetWindows11\" Property=\"${msi_windows11_property}\" Value=\"1\" Impersonate=\"yes\"/>
</Include>
" @ONLY)

  # Each step: the 64-bit Windows PowerShell with a fixed script
  # (windows11_step.ps1.in, encoded as -EncodedCommand takes it: UTF-16LE,
  # base64; it holds quotes and no folder) that runs the package's script
  # with the step from the working folder, which Windows Installer sets to
  # the install folder, and ends it after the time limit (exit code 1460,
  # ERROR_TIMEOUT): the folder reaches PowerShell as the working folder,
  # never as part of a command.
  file(READ ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows11_step.ps1.in step_script)
  string(STRIP "${step_script}" step_script)
  set(PACKAGE_SCRIPT_NAME ${TESSAVEL_INSTALLED_package_script_NAME})
  set(TIME_LIMIT_MS ${msi_powershell_time_limit_ms})
  # Type 3170: an executable run in the install folder (34), deferred (1024),
  # not impersonating (2048: Local System, as provisioning for every user
  # needs), its exit code ignored (64: a failed step never fails the install,
  # the classic entry works, and the log names the step and its exit code).
  set(statements "")
  foreach(STEP IN ITEMS Remove Stage Provision)
    string(CONFIGURE "${step_script}" script @ONLY)
    execute_process(COMMAND ${PYTHON3} -c
        "import base64, sys; print(base64.b64encode(sys.argv[1].encode('utf-16-le')).decode())" "${script}"
      OUTPUT_VARIABLE encoded OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(command "\"[System64Folder]${TESSAVEL_POWERSHELL_PATH}\" ${TESSAVEL_POWERSHELL_ARGUMENTS} -EncodedCommand ${encoded}")
    string(APPEND statements "INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) "
      "VALUES ('${STEP}Package', 3170, 'INSTALLDIR', '${command}')\n")
  endforeach()

  set(conditions ${arg_COMPONENTS})
  list(TRANSFORM conditions APPEND "=${msi_windows11_property}")
  set(windows11_fragment windows11_actions.wxi PARENT_SCOPE)
  set(windows11_statements "${statements}" PARENT_SCOPE)
  set(windows11_conditions ${conditions} PARENT_SCOPE)
  set(windows11_inputs ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows11.cmake
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows11_step.ps1.in PARENT_SCOPE)
endfunction()
