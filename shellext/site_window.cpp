#include "shellext/site_window.h"

#include <oleidl.h>
#include <servprov.h>
#include <shlguid.h>

#include "win32/com_ptr.h"

namespace tessavel {
namespace {

HWND WindowOf(IOleWindow* window) noexcept {
  HWND handle = nullptr;
  if (FAILED(window->GetWindow(&handle))) return nullptr;
  return handle;
}

}  // namespace

HWND OwnerWindowOf(IUnknown* site) noexcept {
  if (!site) return nullptr;
  ComPtr<IOleWindow> window;
  if (SUCCEEDED(site->QueryInterface(IID_PPV_ARGS(&window))) && window) {
    if (HWND handle = WindowOf(window.Get())) return handle;
  }
  ComPtr<IServiceProvider> services;
  if (FAILED(site->QueryInterface(IID_PPV_ARGS(&services))) || !services) return nullptr;
  if (FAILED(services->QueryService(SID_STopLevelBrowser, IID_PPV_ARGS(&window))) || !window) return nullptr;
  return WindowOf(window.Get());
}

}  // namespace tessavel
