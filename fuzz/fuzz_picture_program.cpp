// A picture program file loaded and run on the emulated PC in the fast clock, as plate runs it
// without a window. The input: one byte for the machine, one for the length of the command tail,
// the tail's bytes, then the program file. With bit 7 of the first byte set the file comes short:
// its MZ header and the image up to the viewer's region (the entry and the PictureHeader), then
// its rows; the viewer's region and the stack, which the viewer never reads from the file, are
// put in as zeros and the MZ size fields made to fit, so that mutations fall on what is read.
// Key waits end at once as Escape. A run that goes on past kEmulatedBoundMicros of emulated time
// is a hang, reported as a crash.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "pc/pc.h"
#include "picture/records/image_layout.h"
#include "picture/viewer.h"

namespace {

// The longest wait a program can ask for is 99 seconds; fades and drawing take a few more.
constexpr std::uint64_t kEmulatedBoundMicros = 240'000'000;
constexpr std::size_t kTailLengthModulus = 128;
constexpr std::uint8_t kShortFile = 0x80;
constexpr std::size_t kLastPageField = 2;
constexpr std::size_t kPagesField = 4;

void putWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t word) {
  bytes[at] = static_cast<std::uint8_t>(word & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>((word >> 8) & 0xFF);
}

// The whole file from its short form, or nothing when the input is too short for it.
std::vector<std::uint8_t> wholeFile(std::span<const std::uint8_t> shortForm) {
  constexpr std::size_t kFront = picture::kMzHeaderBytes + picture::kViewerOffset;
  if (shortForm.size() < kFront) return {};
  std::vector<std::uint8_t> file(shortForm.begin(), shortForm.begin() + kFront);
  file.resize(picture::kMzHeaderBytes + picture::kRowsOffset, 0);
  file.insert(file.end(), shortForm.begin() + kFront, shortForm.end());
  putWord(file, kLastPageField, file.size() % 512);
  putWord(file, kPagesField, (file.size() + 511) / 512);
  return file;
}

constexpr pc::MachineKind kMachines[] = {pc::MachineKind::Vesa, pc::MachineKind::Vga,
                                         pc::MachineKind::VesaGran4k,
                                         pc::MachineKind::VesaNoWindowFn};

// Aborts the process when the machine's emulated time passes the bound before the run ends.
class Watchdog {
 public:
  explicit Watchdog(const pc::Pc& machine) : machine_(machine), thread_([this] { watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

 private:
  void watch() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(5), [this] { return done_; })) {
      if (machine_.emulatedMicros() > kEmulatedBoundMicros) {
        std::fprintf(stderr, "the run has gone on for %llu us of emulated time: it hangs\n",
                     static_cast<unsigned long long>(machine_.emulatedMicros()));
        std::abort();
      }
    }
  }

  const pc::Pc& machine_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const pc::MachineKind kind = kMachines[data[0] % std::size(kMachines)];
  const std::size_t tailLength = data[1] % kTailLengthModulus;
  if (size < 2 + tailLength) return 0;
  const std::vector<std::string> args = {
      std::string(reinterpret_cast<const char*>(data + 2), tailLength)};
  const std::span<const std::uint8_t> input(data + 2 + tailLength, size - 2 - tailLength);
  std::vector<std::uint8_t> assembled;
  if ((data[0] & kShortFile) != 0) {
    assembled = wholeFile(input);
    if (assembled.empty()) return 0;
  }
  const std::span<const std::uint8_t> file =
      (data[0] & kShortFile) != 0 ? std::span<const std::uint8_t>(assembled) : input;

  // The viewer's records outlive the machine: its timer thread may run the tick handler until
  // the machine is gone.
  picture::ViewerPtr viewer = picture::createViewer();
  pc::Pc machine(pc::Config{.kind = kind, .clock = pc::ClockMode::Fast});
  machine.setOutput([](std::string_view) {});
  if (!machine.load(file, args).ok) return 0;
  machine.bindNative(machine_services::FarPtr{machine.imageSegment(), picture::kTickHandlerOffset},
                     [&machine, &viewer] { picture::tickHandler(machine, *viewer); });
  machine.closeKeys();
  {
    Watchdog watchdog(machine);
    picture::runViewer(machine, *viewer);
  }
  (void)machine.scanOut();
  return 0;
}
