// The names a registry script refers to as %NAME% and the text each stands for.
#pragma once

#include <string>
#include <vector>

namespace tessavel::com {

struct Replacement {
  std::wstring name;   // without the percent signs; matched without regard to ASCII case
  std::wstring value;  // inserted as it stands: not searched for further replacements
};

// In the order given; when a name is given twice, the first one counts.
using Replacements = std::vector<Replacement>;

}  // namespace tessavel::com
