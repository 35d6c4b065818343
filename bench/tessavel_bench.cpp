// Throughput of the digest engine against the fastest a single thread could
// do: each of the eleven algorithms alone over the same file, read the same
// way, gives the limit 1 / sum(1 / speed) for computing all of them. Also
// prints the process's peak memory and the bytes it read, to show that the
// file is read once and never held whole.
//
//   tessavel_bench [--tsv] [SIZE_MIB [ROUNDS]]     (defaults: 256 MiB, 1)
//
// With --tsv every figure is one "label<TAB>value" line, for scripts/bench.sh.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <cryptopp/cpu.h>
#include <cryptopp/files.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>

#include "bench/bench_timing.h"
#include "bench/figure_table.h"
#include "bench/process_figures.h"
#ifdef _WIN32
#include "bench/progress_dialog_figures.h"
#endif
#include "digest/compute_digests.h"
#include "digest/file_opening.h"
#include "digest/large_piece_channel_switch.h"
#include "testing/algorithm_table.h"
#include "testing/temp_folder.h"
#include "testing/wide_path.h"

namespace tessavel::bench {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

// Whether Crypto++ hashes SHA-1 and SHA-256 with the processor's own
// instructions: SHA-NI on x86, the ARMv8 crypto extensions on ARM, each
// asked under its own name.
bool ShaExtensionsInUse() {
#if CRYPTOPP_BOOL_ARMV8 || CRYPTOPP_BOOL_ARM32
  return CryptoPP::HasSHA1() && CryptoPP::HasSHA2();
#else
  return CryptoPP::HasSHA();
#endif
}

struct Options {
  bool tsv = false;
  std::uint64_t sizeMiB = 256;
  int rounds = 1;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  std::vector<std::string> numbers;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tsv") == 0) {
      options.tsv = true;
    } else {
      numbers.push_back(argv[i]);
    }
  }
  if (numbers.size() > 2) {
    return false;
  }
  if (!numbers.empty()) {
    options.sizeMiB = std::strtoull(numbers[0].c_str(), nullptr, 10);
  }
  if (numbers.size() == 2) {
    options.rounds = std::atoi(numbers[1].c_str());
  }
  return options.sizeMiB > 0 && options.rounds > 0;
}

// A scratch folder with the test file, removed with it at the end.
class BenchFile {
 public:
  explicit BenchFile(std::uint64_t size) : m_path(testing::PathFromWide(m_folder.PathOf(L"bench.bin"))) {

    std::vector<char> chunk(kMiB);
    std::mt19937 generator(20240601);
    std::ofstream file(m_path, std::ios::binary);
    for (std::uint64_t written = 0; written < size; written += chunk.size()) {
      for (char& c : chunk) {
        c = static_cast<char>(generator());
      }
      file.write(chunk.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(chunk.size(), size - written)));
    }
    if (!file.flush()) {
      throw std::runtime_error("could not write the benchmark file");
    }
  }
  BenchFile(const BenchFile&) = delete;
  BenchFile& operator=(const BenchFile&) = delete;

  std::wstring WidePath() const { return m_path.wstring(); }

  // One untimed read, so that every timed run finds the file in the cache.
  void Warm() const {
    std::vector<char> chunk(kMiB);
    std::ifstream file(m_path, std::ios::binary);
    while (file.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || file.gcount()) {
    }
  }

 private:
  testing::TempFolder m_folder{L"bench"};
  std::filesystem::path m_path;
};

// One algorithm over the file, read as the engine reads it: the same stream,
// the same file source, the same 64 KiB pieces, a switch with one route.
std::wstring DigestAlone(const std::wstring& path, CryptoPP::HashTransformation& hash) {
  std::string hex;
  CryptoPP::HashFilter filter(hash, new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex)));
  auto routes = std::make_unique<LargePieceChannelSwitch>();
  routes->AddDefaultRoute(filter);
  DiskFileStream file;
  if (!OpenForBinaryReading(path, file)) {
    throw std::runtime_error("could not open the benchmark file");
  }
  CryptoPP::FileSource source(file, /*pumpAll=*/true, routes.release());
  return WidenString(hex);
}

// One algorithm over `size` bytes already in memory, one piece over and over:
// the speed of the arithmetic alone, with no file and no pipeline.
void DigestInMemory(CryptoPP::HashTransformation& hash, std::uint64_t size) {
  std::vector<CryptoPP::byte> piece(LargePieceChannelSwitch::kPieceSize, 0x5A);
  for (std::uint64_t done = 0; done < size; done += piece.size()) {
    hash.Update(piece.data(), static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), size - done)));
  }
  std::vector<CryptoPP::byte> digest(hash.DigestSize());
  hash.Final(digest.data());
}

// 1 / sum(1 / speed): all eleven one after another on one thread.
double LimitOf(const std::vector<double>& seconds, std::uint64_t size) {
  double secondsPerByte = 0;
  for (double each : seconds) {
    secondsPerByte += each / size;
  }
  return 1 / secondsPerByte / 1e6;
}

double MegabytesPerSecond(std::uint64_t bytes, double seconds) { return bytes / seconds / 1e6; }

int Run(const Options& options) {
  const std::uint64_t size = options.sizeMiB * kMiB;
  BenchFile benchFile(size);
  const std::wstring path = benchFile.WidePath();
  benchFile.Warm();
  const ProcessFigures beforePipeline = ReadProcessFigures();

  // Each round times everything once; every figure keeps its fastest round.
  // Rounds rather than back-to-back repeats spread a slow spell of the
  // machine over all figures instead of one.
  const auto hashes = testing::TableHashes();
  std::vector<std::wstring> names;
  std::vector<std::wstring> pipelineDigests;
  std::uint64_t pipelineBytesRead = 0;
  bool bytesReadKnown = false;
  double pipelineSeconds = 0;
  std::vector<double> aloneSeconds(hashes.size());
  std::vector<double> inMemorySeconds(hashes.size());
  ProcessFigures afterPipeline;  // after the first run, before any other
  bool digestsAgree = true;
#ifdef _WIN32
  double withoutDialogSeconds = std::numeric_limits<double>::infinity();
  double withDialogSeconds = std::numeric_limits<double>::infinity();
  bool reportsBuilt = true;
#endif
  const auto keepFastest = [](bool first, double& best, double seconds) {
    if (first || seconds < best) {
      best = seconds;
    }
  };
  for (int round = 0; round < options.rounds; ++round) {
    const bool first = round == 0;
    const ProcessFigures before = ReadProcessFigures();
    bool succeeded = false;
    keepFastest(first, pipelineSeconds,
                SecondsOf([&] { succeeded = ComputeDigests(path, names, pipelineDigests); }));
    const ProcessFigures after = ReadProcessFigures();
    if (first) {
      afterPipeline = after;
    }
    if (!succeeded || names.size() != hashes.size()) {
      std::fprintf(stderr, "ComputeDigests failed on the benchmark file\n");
      return 1;
    }
    pipelineBytesRead = after.bytesRead - before.bytesRead;
    bytesReadKnown = after.bytesReadKnown;

    for (std::size_t row = 0; row < hashes.size(); ++row) {
      std::wstring digest;
      keepFastest(first, aloneSeconds[row],
                  SecondsOf([&] { digest = DigestAlone(path, *hashes[row]); }));
      digestsAgree = digestsAgree && digest == pipelineDigests[row];
      keepFastest(first, inMemorySeconds[row],
                  SecondsOf([&] { DigestInMemory(*hashes[row], size); }));
    }
#ifdef _WIN32
    // Without, with, with, without in every round, so that a slow spell of
    // the machine, or one that passes, weighs on both alike: the difference
    // sought is a percent, no more than the noise of a busy machine.
    for (const bool dialogUp : {false, true, true, false}) {
      const ReportRun run = TimeReport(path, dialogUp);
      double& fastest = dialogUp ? withDialogSeconds : withoutDialogSeconds;
      fastest = std::min(fastest, run.seconds);
      reportsBuilt = reportsBuilt && run.succeeded;
    }
#endif
  }

  // Each single run reads the file anew, so the engine, reading it once, may
  // pass the file limit; the in-memory limit leaves it no reads to save.
  const double limit = LimitOf(aloneSeconds, size);
  const double inMemoryLimit = LimitOf(inMemorySeconds, size);
  const double pipeline = MegabytesPerSecond(size, pipelineSeconds);

  const FigureTable table(options.tsv, 44);
  if (!options.tsv) {
    std::printf("Tessavel digest benchmark, %s, %llu MiB file, fastest of %d rounds"
                " (MB = 10^6 bytes)\n",
                TargetName(), static_cast<unsigned long long>(options.sizeMiB), options.rounds);
  }
  table.Row("target", TargetName());
  table.Row("file size (MiB)", static_cast<double>(options.sizeMiB), "%.0f");
  table.Row("SHA extensions in use", ShaExtensionsInUse() ? "yes" : "no");
  for (std::size_t row = 0; row < names.size(); ++row) {
    const std::string name(names[row].begin(), names[row].end());
    table.Row(name + " alone, from the file (MB/s)", MegabytesPerSecond(size, aloneSeconds[row]),
              "%.1f");
  }
  table.Row("single-thread limit, from the file (MB/s)", limit, "%.1f");
  table.Row("single-thread limit, in memory (MB/s)", inMemoryLimit, "%.1f");
  table.Row("ComputeDigests, all eleven (MB/s)", pipeline, "%.1f");
  table.Row("ComputeDigests / limit from the file", pipeline / limit, "%.3f");
  table.Row("ComputeDigests / limit in memory", pipeline / inMemoryLimit, "%.3f");
  table.Row("digests agree with the single runs", digestsAgree ? "yes" : "NO");
  table.Row("peak memory before ComputeDigests (MiB)",
            static_cast<double>(beforePipeline.peakMemoryBytes) / kMiB, "%.1f");
  table.Row("peak memory after ComputeDigests (MiB)",
            static_cast<double>(afterPipeline.peakMemoryBytes) / kMiB, "%.1f");
  if (bytesReadKnown) {
    table.Row("bytes read by ComputeDigests / file size",
              static_cast<double>(pipelineBytesRead) / size, "%.4f");
  } else {
    table.Row("bytes read by ComputeDigests / file size", "not counted");
  }
#ifdef _WIN32
  table.Row("report with the progress dialog up (MB/s)", MegabytesPerSecond(size, withDialogSeconds), "%.1f");
  table.Row("report with the dialog up / without it", withDialogSeconds / withoutDialogSeconds, "%.3f");
  table.Row("report with and without the dialog built", reportsBuilt ? "yes" : "NO");
  return digestsAgree && reportsBuilt ? 0 : 1;
#else
  return digestsAgree ? 0 : 1;
#endif
}

}  // namespace
}  // namespace tessavel::bench

int main(int argc, char** argv) {
  tessavel::bench::Options options;
  if (!tessavel::bench::ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: tessavel_bench [--tsv] [SIZE_MIB [ROUNDS]]\n");
    return 2;
  }
  try {
    return tessavel::bench::Run(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tessavel_bench: %s\n", error.what());
    return 1;
  }
}
