// Which of Crypto++'s SHA-1 and SHA-256 code runs on ARM64: the ARMv8 crypto
// instructions where the processor has them, the plain C++ code where not.
// The runner says which processor it describes (TESSAVEL_EXPECTED_SHA, armv8
// or plain), so that the published vectors beside this test are known to
// have been checked on the path meant, never on the other one by mistake.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include <cryptopp/cpu.h>

namespace tessavel::testing {
namespace {

TEST(ProcessorPathTest, CryptoPPTakesThePathOfTheProcessorDescribed) {
  const char* expected = std::getenv("TESSAVEL_EXPECTED_SHA");
  ASSERT_NE(expected, nullptr) << "the runner names no expected path";
  const std::string path = expected;
  ASSERT_TRUE(path == "armv8" || path == "plain") << path;

  const bool armv8 = path == "armv8";
  EXPECT_EQ(IsProcessorFeaturePresent(PF_ARM_V8_CRYPTO_INSTRUCTIONS_AVAILABLE) != FALSE, armv8);
  EXPECT_EQ(CryptoPP::HasSHA1(), armv8);
  EXPECT_EQ(CryptoPP::HasSHA2(), armv8);
}

}  // namespace
}  // namespace tessavel::testing
