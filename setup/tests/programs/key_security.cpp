#include "setup/tests/programs/key_security.h"

#include <sddl.h>

namespace tessavel::release_probe {

bool SetKeySecurity(HKEY key, const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR security = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &security, nullptr)) return false;
  const LSTATUS status = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, security);
  LocalFree(security);
  return status == ERROR_SUCCESS;
}

}  // namespace tessavel::release_probe
