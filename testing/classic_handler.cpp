#include "testing/classic_handler.h"

#include <gtest/gtest.h>

namespace tessavel::testing {

HRESULT ReadyClassicHandler(const LoadedServer& server, IDataObject* selection, ComPtr<IContextMenu>* contextMenu) {
  const ComPtr<IShellExtInit> shellExtInit = server.NewHandler();
  if (!shellExtInit) return E_FAIL;
  if (selection) {
    const HRESULT initialized = shellExtInit->Initialize(nullptr, selection, nullptr);
    if (initialized != S_OK) return FAILED(initialized) ? initialized : E_FAIL;
  }
  return shellExtInit.As(contextMenu);
}

void InitializeClassicHandler(const LoadedServer& server, IDataObject* selection,
                              ComPtr<IContextMenu>* contextMenu) {
  ASSERT_NE(selection, nullptr);
  ASSERT_EQ(ReadyClassicHandler(server, selection, contextMenu), S_OK);
}

}  // namespace tessavel::testing
