// The class table: one entry of plain data per creatable class, read by
// DllGetClassObject to hand out class objects and by registration to write
// and remove each class's registry entries.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <atomic>
#include <cstddef>

#include "com/critical_section.h"

namespace tessavel::com {

// Makes one object of the class: CLASS_E_NOAGGREGATION for an outer unknown,
// otherwise a new object asked for riid. What a class factory calls.
using InstanceCreator = HRESULT (*)(IUnknown* outer, REFIID riid, void** ppv) noexcept;

// Makes the class object (the class factory) that creates instances with
// createInstance, asked for riid.
using ClassObjectCreator = HRESULT (*)(InstanceCreator createInstance, REFIID riid,
                                       void** ppv) noexcept;

// Writes (registering true) or removes the class's registry entries.
using RegistrationFunction = HRESULT (*)(bool registering) noexcept;

struct ClassTableEntry {
  const CLSID* clsid;
  RegistrationFunction updateRegistry;
  ClassObjectCreator createClassObject;
  InstanceCreator createInstance;
  // The class object, created on the first request and then held by the
  // table, with one reference, until clean-up. The one field that changes,
  // hence mutable in an otherwise constant table.
  mutable std::atomic<IUnknown*> cachedClassObject{nullptr};
};

class ClassTable {
 public:
  template <std::size_t N>
  explicit ClassTable(const ClassTableEntry (&entries)[N]) noexcept
      : m_entries(entries), m_count(N) {}
  ~ClassTable() = default;
  ClassTable(const ClassTable&) = delete;
  ClassTable& operator=(const ClassTable&) = delete;

  // Creates the table's critical section; a failure means the DLL must not load.
  HRESULT Init() noexcept { return m_criticalSection.Init(); }

  // The class object of the first entry for clsid, asked for riid. Created
  // once: concurrent first requests meet at the table's critical section and
  // only the first of them calls the creator. E_POINTER for a null ppv,
  // CLASS_E_CLASSNOTAVAILABLE for a class the table does not hold, otherwise
  // the creator's failure or QueryInterface's result; the output is null on
  // every failure.
  HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) noexcept;

  // Runs every entry's registration function in table order; the first
  // failure ends the run and is the result. An entry without one is skipped.
  HRESULT UpdateRegistry(bool registering) noexcept;

  // Gives back the table's reference on every cached class object, which
  // destroys each one nobody else holds. A later request creates it anew.
  void ReleaseClassObjects() noexcept;

  const ClassTableEntry* begin() const noexcept { return m_entries; }
  const ClassTableEntry* end() const noexcept { return m_entries + m_count; }

 private:
  const ClassTableEntry* m_entries;
  std::size_t m_count;
  CComCriticalSection m_criticalSection;
};

}  // namespace tessavel::com
