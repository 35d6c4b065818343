// Test support: reads the clipboard back, fills it with known contents and
// holds it open from another thread, as another program would.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win32/kernel_handle.h"

namespace tessavel::testing {

struct ClipboardUnicodeText {
  bool present = false;
  SIZE_T blockBytes = 0;               // GlobalSize of the data block
  std::vector<unsigned char> bytes;    // the whole block
  std::wstring text;                   // the block up to its first 16-bit zero
};

// The probes below wait a few seconds while someone else has the clipboard
// open, and record a test failure if it never opens.

// What CF_UNICODETEXT holds now.
ClipboardUnicodeText ReadClipboardUnicodeText();

// Every format the clipboard offers now, in its order.
std::vector<UINT> ClipboardFormats();

// A format of the tests' own, which only they place.
UINT SentinelFormat();

// Replaces the clipboard's contents by the sentinel format holding `marker`.
// Returns false if the clipboard could not be filled.
bool PlaceSentinel(const std::string& marker);

// The sentinel's contents, or nothing when it is gone (a text that is neither
// when the clipboard could not be opened).
std::string ReadSentinel();

// Replaces the clipboard's contents by CF_UNICODETEXT holding `text` and its
// terminating zero, as a program the user copied from places it ...
bool PlaceUnicodeText(const std::wstring& text);
// ... or by a CF_UNICODETEXT block of exactly these bytes, which need not be
// whole code units nor end in a zero. False if the clipboard could not be filled.
bool PlaceUnicodeBlock(const std::string& bytes);

// True when another thread can open the clipboard right now: nobody left it open.
bool ClipboardIsFree();

// Keeps the clipboard open, for a window of a thread of its own, for as long
// as it lives.
class ClipboardHolder {
 public:
  ClipboardHolder();
  ~ClipboardHolder();
  ClipboardHolder(const ClipboardHolder&) = delete;
  ClipboardHolder& operator=(const ClipboardHolder&) = delete;

  // Whether the other thread managed to open the clipboard.
  bool holding() const { return m_openedInTime && m_holding; }

 private:
  static DWORD WINAPI Hold(void* self);

  KernelHandle m_opened;
  KernelHandle m_release;
  bool m_holding = false;
  bool m_openedInTime = false;
  // Last, so that it is closed first, once the destructor has waited for it.
  KernelHandle m_thread;
};

// An invisible top-level window of the calling thread, destroyed with the object.
class TestWindow {
 public:
  TestWindow();
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND get() const { return m_window; }

 private:
  HWND m_window;
};

}  // namespace tessavel::testing
