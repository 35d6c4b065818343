#include "testing/classic_handler.h"

#include <gtest/gtest.h>

namespace tessavel::testing {

void InitializeClassicHandler(const LoadedServer& server, IDataObject* selection,
                              ComPtr<IContextMenu>* contextMenu) {
  const ComPtr<IShellExtInit> shellExtInit = server.NewHandler();
  ASSERT_TRUE(shellExtInit);
  ASSERT_EQ(shellExtInit->Initialize(nullptr, selection, nullptr), S_OK);
  ASSERT_EQ(shellExtInit.As(contextMenu), S_OK);
}

}  // namespace tessavel::testing
