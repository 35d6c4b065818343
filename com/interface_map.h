// A class's interface map: the interfaces QueryInterface hands out, as a
// static table searched in order. Each entry pairs an interface identifier
// with a function that finds that interface's pointer inside the object, so
// the table stays plain data and the compiler checks every conversion.
//
//   static constexpr InterfaceMapEntry<CMyClass> kInterfaceMap[] = {
//       InterfaceEntry<CMyClass, IDispatch>(IID_IDispatch),
//       InterfaceEntry<CMyClass, IMyOther>(IID_IMyOther),
//   };
//
// IUnknown is answered with the first entry's pointer, so it must not appear
// in the table itself.
#pragma once

#include <windows.h>
#include <objbase.h>

namespace tessavel::com {

template <class T>
struct InterfaceMapEntry {
  const IID* iid;
  IUnknown* (*getInterface)(T& object) noexcept;
};

// The Interface part of object: a static_cast, so an interface the class does
// not derive from, or derives from twice, fails to compile.
template <class T, class Interface>
IUnknown* InterfacePointerOf(T& object) noexcept {
  return static_cast<Interface*>(&object);
}

template <class T, class Interface>
constexpr InterfaceMapEntry<T> InterfaceEntry(const IID& iid) noexcept {
  return {&iid, &InterfacePointerOf<T, Interface>};
}

}  // namespace tessavel::com
