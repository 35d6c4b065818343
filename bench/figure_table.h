// Rows of figures, each a label and a value: aligned for a reader, or as
// tab-separated lines that scripts/bench.sh gathers into one table.
#pragma once

#include <string>

namespace tessavel::bench {

class FigureTable {
 public:
  FigureTable(bool tsv, int labelWidth) : m_tsv(tsv), m_labelWidth(labelWidth) {}

  void Row(const std::string& label, const std::string& value) const;
  // `value` through the printf `format` given.
  void Row(const std::string& label, double value, const char* format) const;

 private:
  bool m_tsv;
  int m_labelWidth;
};

}  // namespace tessavel::bench
