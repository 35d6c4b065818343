#include <gtest/gtest.h>
#include <cryptopp/sha.h>
TEST(Smoke, Runs) { CryptoPP::SHA256 h; EXPECT_EQ(h.DigestSize(), 32u); }
