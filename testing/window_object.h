// A window as a COM object, counting its references: what Explorer's site,
// or the top-level browser the site offers, is to a command that looks for
// the window to own its clipboard and box.
#pragma once

#include <windows.h>
#include <oleidl.h>

namespace tessavel::testing {

class WindowObject final : public IOleWindow {
 public:
  explicit WindowObject(HWND window) : m_window(window) {}
  WindowObject(const WindowObject&) = delete;
  WindowObject& operator=(const WindowObject&) = delete;
  // Starts at 1, the test's own reference, and never frees the object.
  LONG references() const { return m_references; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = iid == IID_IUnknown || iid == IID_IOleWindow ? static_cast<IOleWindow*>(this) : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_references); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_references); }
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = m_window;
    return m_window ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

 private:
  HWND m_window;
  LONG m_references = 1;
};

}  // namespace tessavel::testing
