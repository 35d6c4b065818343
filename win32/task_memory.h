// Memory the COM task allocator handed out (a string from GetDisplayName,
// SHStrDupW or StrRetToStrW, an ID list from the shell), freed with
// CoTaskMemFree on every path out.
#pragma once

#include <windows.h>
#include <objbase.h>

namespace tessavel {

template <class T>
class TaskMemory {
 public:
  explicit TaskMemory(T* memory = nullptr) noexcept : m_memory(memory) {}
  ~TaskMemory() { CoTaskMemFree(m_memory); }
  TaskMemory(TaskMemory&& other) noexcept : m_memory(other.Release()) {}
  TaskMemory& operator=(TaskMemory&& other) noexcept {
    if (this != &other) {
      CoTaskMemFree(m_memory);
      m_memory = other.Release();
    }
    return *this;
  }
  TaskMemory(const TaskMemory&) = delete;
  TaskMemory& operator=(const TaskMemory&) = delete;

  explicit operator bool() const noexcept { return m_memory != nullptr; }
  T* Get() const noexcept { return m_memory; }
  // For a call that hands the memory out through a parameter: what the guard
  // held is freed first.
  T** Put() noexcept {
    CoTaskMemFree(m_memory);
    m_memory = nullptr;
    return &m_memory;
  }
  // Gives the memory to a new owner, which frees it from then on.
  T* Release() noexcept {
    T* memory = m_memory;
    m_memory = nullptr;
    return memory;
  }

 private:
  T* m_memory;
};

// A string the caller of a shell or COM method is to free.
using TaskMemoryString = TaskMemory<wchar_t>;

}  // namespace tessavel
