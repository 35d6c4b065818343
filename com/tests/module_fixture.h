// What every test of the COM layer shares: the test module starts each test
// unlocked, must be unlocked again at the end (every object and reference a
// test took is given back), and is cleaned up as at unload, so that the next
// test in the same process finds no cached class object or type information.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "win32/com_ptr.h"
#include "com/tests/test_server.h"
#include "testing/unwritten_pointer.h"

namespace tessavel::com::test {

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(g_testModule.GetLockCount(), 0); }
  void TearDown() override {
    EXPECT_EQ(g_testModule.GetLockCount(), 0) << "the test left the module locked";
    g_testModule.Term();
  }

  static ComPtr<IClassFactory> GetFactory(REFCLSID clsid) {
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(g_testModule.DllGetClassObject(clsid, IID_IClassFactory, &factory), S_OK);
    return factory;
  }

  template <class Interface>
  static ComPtr<Interface> Query(IUnknown* from, REFIID iid) {
    ComPtr<Interface> result;
    EXPECT_EQ(from->QueryInterface(iid, &result), S_OK);
    return result;
  }
};

// The object's reference count as it stands, read by a balanced AddRef and Release.
inline ULONG CountReferences(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

// A pointer value stored in an output before a call, to catch a call that
// leaves its output alone.
using testing::kUnwritten;

}  // namespace tessavel::com::test
