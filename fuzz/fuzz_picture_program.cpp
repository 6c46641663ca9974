// A picture program file loaded and run on the emulated PC in the fast clock, as plate runs it
// without a window. The input: one byte for the machine, one for the length of the command tail,
// the tail's bytes, then the program file. Key waits end at once as Escape. A run that goes on
// past kEmulatedBound of emulated time is a hang, reported as a crash.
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
#include "picture/image_layout.h"
#include "picture/viewer.h"

namespace {

// The longest wait a program can ask for is 99 seconds; fades and drawing take a few more.
constexpr std::uint64_t kEmulatedBoundMicros = 240'000'000;
constexpr std::size_t kTailLengthModulus = 128;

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

struct ViewerDeleter {
  void operator()(picture::Viewer* viewer) const { picture::destroyViewer(viewer); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const pc::MachineKind kind = kMachines[data[0] % std::size(kMachines)];
  const std::size_t tailLength = data[1] % kTailLengthModulus;
  if (size < 2 + tailLength) return 0;
  const std::vector<std::string> args = {
      std::string(reinterpret_cast<const char*>(data + 2), tailLength)};
  const std::span<const std::uint8_t> file(data + 2 + tailLength, size - 2 - tailLength);

  pc::Pc machine(pc::Config{.kind = kind, .clock = pc::ClockMode::Fast});
  machine.setOutput([](std::string_view) {});
  if (!machine.load(file, args).ok) return 0;
  std::unique_ptr<picture::Viewer, ViewerDeleter> viewer(picture::createViewer());
  machine.bindNative(picture::FarPtr{machine.imageSegment(), picture::kTickHandlerOffset},
                     [&machine, &viewer] { picture::tickHandler(machine, *viewer); });
  machine.closeKeys();
  {
    Watchdog watchdog(machine);
    picture::runViewer(machine, *viewer);
  }
  (void)machine.scanOut();
  return 0;
}
