// Table rows that print as their labels, and test names made from them, so
// that CTest names the row that failed. A row is any struct with a
// `const char* label`.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace tessavel::testing {

template <typename Row>
void PrintRow(const Row& row, std::ostream* out) {
  *out << row.label;
}

template <typename Row>
std::string LabelName(const ::testing::TestParamInfo<Row>& info) {
  std::string name;
  for (const char* c = info.param.label; *c != '\0'; ++c) {
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  }
  return name;
}

}  // namespace tessavel::testing
