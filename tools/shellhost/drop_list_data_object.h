// A data object that offers just a drop list (CF_HDROP) of the given paths:
// the form in which a selection spanning several folders, such as a search
// result, reaches a handler. Wine's shell data objects render a drop list only
// for items of one folder, so shellhost uses this one for such selections.
#pragma once

#include <objidl.h>

#include <string>
#include <vector>

namespace shellhost {

HRESULT CreateDropListDataObject(const std::vector<std::wstring>& paths, IDataObject** object);

}  // namespace shellhost
