// A single-threaded apartment for the calling thread, as the shell's own.
#pragma once

#include <windows.h>
#include <objbase.h>

namespace tessavel::testing {

class ComApartment {
 public:
  ComApartment() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(m_result)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  HRESULT result() const { return m_result; }

 private:
  HRESULT m_result;
};

}  // namespace tessavel::testing
