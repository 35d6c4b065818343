// A copy of the built server in a folder of its own, registered by the test,
// and a prefix left unregistered afterwards, whatever the test did: the
// registration is state of the whole Wine prefix, and the tests of the DLL
// itself need the server unregistered.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testing/built_files.h"
#include "server/tests/registration/child_process.h"
#include "server/tests/registration/server_registry.h"
#include "testing/temp_folder.h"

namespace tessavel::testing {

class ServerCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RemoveServerRegistration()) << "an earlier registration could not be removed";
    // A single quote in the folder: the scripts must write the path unchanged.
    m_dll = m_scratch.CopyInto(BuiltServerPath(), L"O'Brien\\Tessavel.dll");
    ASSERT_FALSE(m_dll.empty()) << "cannot copy the server to the scratch folder";
  }
  void TearDown() override { EXPECT_TRUE(RemoveServerRegistration()) << "the registration could not be removed"; }

  // regsvr32 on the copy, expected to succeed.
  static void Register(const std::wstring& dll) {
    const Regsvr32Result result = RunRegsvr32(dll, false);
    ASSERT_TRUE(result.finished) << "regsvr32 did not finish";
    ASSERT_EQ(result.exitCode, 0u) << "regsvr32 failed";
  }
  static void Unregister(const std::wstring& dll) {
    const Regsvr32Result result = RunRegsvr32(dll, true);
    ASSERT_TRUE(result.finished) << "regsvr32 /u did not finish";
    ASSERT_EQ(result.exitCode, 0u) << "regsvr32 /u failed";
  }

  TempFolder m_scratch{L"registration"};
  std::wstring m_dll;
};

}  // namespace tessavel::testing
