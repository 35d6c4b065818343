-- The Windows 11 package's steps, added to an MSI that carries the package
-- (msi.cmake fills in the commands; build_msi.cmake runs each statement with
-- msibuild after wixl, which silently leaves out an ExeCommand run in a
-- Directory). Type 3170: an executable run in the install folder (34),
-- deferred (1024), not impersonating (2048: Local System, as provisioning for
-- every user needs), its exit code ignored (64: a failed step never fails the
-- install, the classic entry works, and the log names the step and its exit
-- code). Each command is the 64-bit Windows PowerShell with a fixed script
-- (windows11_step.ps1.in, given encoded: it holds quotes and no folder) that
-- runs .\TessavelPackage.ps1 STEP from the working folder, which Windows
-- Installer sets to the install folder, and ends it after the time limit
-- (exit code 1460, ERROR_TIMEOUT): the folder reaches PowerShell as the
-- working folder, never as part of a command. Removal runs before
-- RemoveFiles, while the script is there; staging and provisioning after the
-- files and the registry are written; where each runs, and on what condition
-- (the script's component going away, 2, or being installed, 3), is
-- sequence.txt's, and msi.cmake adds the rows from there.
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('RemovePackage', 3170, 'INSTALLDIR', '@REMOVE_COMMAND@')
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('StagePackage', 3170, 'INSTALLDIR', '@STAGE_COMMAND@')
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('ProvisionPackage', 3170, 'INSTALLDIR', '@PROVISION_COMMAND@')
