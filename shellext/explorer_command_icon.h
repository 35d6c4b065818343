/* The resource identifier of Tessavel's icon in TessavelCommand.dll, which
   the command hands Explorer as "<dll path>,-<identifier>"; read by the
   resource compiler too. */
#pragma once

#define IDI_TESSAVEL_ICON 1
