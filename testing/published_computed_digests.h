// What the checksum command would have computed for a selection, from the
// published digests of what each file holds: the download check's tests
// hold references against it without reading a file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/computed_digests.h"
#include "testing/published_vectors.h"

namespace tessavel::testing {

// A selected file: its full path, and what it holds, a message whose eleven
// digests are all published ("", "abc"); nothing for a file not read.
struct PublishedFile {
  std::wstring path;
  std::optional<std::string> contents;
};

inline ComputedDigests PublishedComputedDigests(const std::vector<PublishedFile>& files) {
  ComputedDigests computed;
  for (const PublishedFile& file : files) {
    computed.digests.emplace_back();
    if (!file.contents) continue;
    computed.names.clear();
    for (const PublishedDigest& digest : PublishedDigestsOf(*file.contents)) {
      computed.names.push_back(WideAscii(digest.algorithm));
      computed.digests.back().push_back(UppercaseWide(digest.digest));
    }
  }
  return computed;
}

// The published digest of `message` by `algorithm`, in lowercase as the
// standards print it; empty when none is published, which no reference reads.
inline std::wstring PublishedDigits(const std::string& message, const std::string& algorithm) {
  for (const PublishedDigest& digest : PublishedDigestsOf(message)) {
    if (digest.algorithm == algorithm) return WideAscii(digest.digest);
  }
  return L"";
}

// The files' paths, in their order.
inline std::vector<std::wstring> PathsOf(const std::vector<PublishedFile>& files) {
  std::vector<std::wstring> paths;
  for (const PublishedFile& file : files) paths.push_back(file.path);
  return paths;
}

}  // namespace tessavel::testing
