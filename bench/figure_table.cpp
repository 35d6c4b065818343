#include "bench/figure_table.h"

#include <cstdio>

namespace tessavel::bench {

void FigureTable::Row(const std::string& label, const std::string& value) const {
  if (m_tsv) {
    std::printf("%s\t%s\n", label.c_str(), value.c_str());
  } else {
    std::printf("  %-*s %10s\n", m_labelWidth, label.c_str(), value.c_str());
  }
  // Long runs print as they go, also through a pipe.
  std::fflush(stdout);
}

void FigureTable::Row(const std::string& label, double value, const char* format) const {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  Row(label, text);
}

}  // namespace tessavel::bench
