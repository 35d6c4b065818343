/* Resource identifiers of Tessavel.dll; read by the resource compiler too. */
#pragma once

#define IDR_MODULE_SCRIPT 101 /* "REGISTRY": AppID, CLSID_ModuleScript, handler key */
#define IDR_CLASS_SCRIPT 102  /* "REGISTRY": CLSID_CreateHash and the handler key */
#define IDR_TYPELIB 1         /* "TYPELIB": TessavelLib */
#define IDS_PROJNAME 100      /* string: "Tessavel" */
