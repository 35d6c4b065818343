# The identifiers, chosen once. Everything that names them - the type library,
# the C++ code, both registry scripts, the package manifest - is generated from here.
set(TESSAVEL_CLSID_CREATEHASH   0231F1B0-7198-4951-9750-FB241BF138A4)
set(TESSAVEL_IID_ICREATEHASH    831F7733-3464-4891-A0E2-8F8187A89008)
set(TESSAVEL_LIBID_TESSAVELLIB  734195E0-CF24-4090-BB17-BAD9B803F804)
set(TESSAVEL_APPID_SERVER       F3CB0709-2149-4224-B5FF-DE2625A491FB)
set(TESSAVEL_CLSID_MODULESCRIPT 04562388-8186-4C64-ABF7-3BF45EF59F32)
# Windows 11's first-level menu: the class of TessavelCommand.dll that the
# package declares, and the fixed canonical name its IExplorerCommand gives.
set(TESSAVEL_CLSID_EXPLORERCOMMAND      CA3395CD-75C6-4B97-8ED2-4696D84BCD0D)
set(TESSAVEL_GUID_COMMANDCANONICALNAME  399EC30B-A6DD-4BE2-81E7-66FA6C80D423)
# The MSIs' UpgradeCode: the same for every version, so that each upgrades
# the one before it.
set(TESSAVEL_GUID_MSIUPGRADECODE        58C1FBC3-9C99-42BC-8293-E9BE30E246F3)
# The names the registry scripts give: the context-menu handler's key under
# *\ShellEx\ContextMenuHandlers, the AppID's name (the DLL's module name, as
# COM looks a server's AppID up by it: tessavel.def names the module with it)
# and the type library's version (the IDL's version(), the key under
# TypeLib\{LIBID}). The setup reads the same keys.
set(TESSAVEL_HANDLER_NAME       Tessavel)
set(TESSAVEL_APPID_NAME         Tessavel.DLL)
set(TESSAVEL_TYPELIB_VERSION    1.0)
