#include "tests/viewers/viewer_run.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "pc/board/display_adapter.h"
#include "picture/dos_viewer/viewer_image.h"
#include "picture/records/image_layout.h"
#include "picture/viewer.h"

namespace viewers_test {
namespace {

constexpr std::uint16_t kDacReadIndex = 0x3C7;
constexpr std::uint16_t kDacWriteIndex = 0x3C8;
constexpr std::uint16_t kDacData = 0x3C9;
constexpr std::uint16_t kGetMode = 0x0F00;
constexpr std::uint16_t kGetVesaMode = 0x4F03;
constexpr std::uint16_t kVesaAnswered = 0x004F;

bool isPortWrite(const pc::MachineEvent& event, std::uint16_t port) {
  return event.kind == pc::MachineEvent::Kind::PortWrite && event.port == port;
}

// Follows the trace as it is reported, before each entry takes effect. A DAC load is a sweep of
// index and data writes whose indexes rise (the viewers set each entry's index before its three
// components); it ends at the first entry that is neither, or at an index that does not rise (the
// next fade step's sweep), and that entry is the first moment the load's last write shows.
class TraceRecorder {
 public:
  TraceRecorder(const pc::Pc& machine, ViewerRun& run) : machine_(machine), run_(run) {}

  // The native viewer's tick handler reports from the machine's timer thread.
  void operator()(const pc::MachineEvent& event) {
    const std::lock_guard lock(mutex_);
    const bool index = isPortWrite(event, kDacWriteIndex);
    const bool data = isPortWrite(event, kDacData);
    if (inLoad_ && (!(index || data) || (index && event.value <= lastIndex_))) sealNow();
    if (index) lastIndex_ = event.value;
    if (data) inLoad_ = true;
    run_.trace.push_back(event);
  }
  void finish() {
    const std::lock_guard lock(mutex_);
    if (inLoad_) sealNow();
  }

 private:
  // On the program's own thread, maybe inside a service that holds the machine: the adapter's
  // capture, not the machine's scan-out, which would wait for the lock.
  void sealNow() {
    inLoad_ = false;
    run_.afterDacLoads.push_back(sealOfScreen(machine_));
  }

  const pc::Pc& machine_;
  ViewerRun& run_;
  std::mutex mutex_;
  bool inLoad_ = false;
  std::uint8_t lastIndex_ = 0;
};

}  // namespace

FrameSeal sealOfScreen(const pc::Pc& machine) {
  const std::unique_ptr<pc::DisplayAdapter::Snapshot> snapshot = machine.adapter().capture();
  if (const std::optional<pc::TextScreen> text = snapshot->textScreen()) return sealOf(*text);
  return sealOf(snapshot->render());
}

const char* viewerName(ViewerKind kind) { return kind == ViewerKind::Native ? "native" : "8086"; }

namespace {

constexpr std::uint64_t kFnvBasis = 14695981039346656037ull;  // FNV-1a
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t mixed(std::uint64_t hash, std::uint64_t value) { return (hash ^ value) * kFnvPrime; }

}  // namespace

FrameSeal sealOf(const pc::Frame& frame) {
  std::uint64_t hash = kFnvBasis;
  for (std::uint32_t pixel : frame.pixels) hash = mixed(hash, pixel);
  return {.width = frame.width, .height = frame.height, .hash = hash};
}

FrameSeal sealOf(const pc::TextScreen& screen) {
  std::uint64_t hash = kFnvBasis;
  for (const pc::TextCell& cell : screen.cells) hash = mixed(hash, (cell.character << 8) | cell.attribute);
  const pc::TextCursor& cursor = screen.cursor;
  for (int value : {int{cursor.enabled}, cursor.row, cursor.column, cursor.firstLine, cursor.lastLine}) {
    hash = mixed(hash, static_cast<std::uint64_t>(value));
  }
  return {.text = true, .width = screen.columns, .height = screen.rows, .hash = hash};
}

bool hasDac(pc::MachineKind machine) {
  switch (machine) {
    case pc::MachineKind::Cga:
    case pc::MachineKind::Ega:
    case pc::MachineKind::Hercules:
    case pc::MachineKind::Mda: return false;
    default: return true;
  }
}

ViewerRun runViewer(ViewerKind kind, const RunRequest& request) {
  ViewerRun run;
  // The native viewer's records outlive the machine: its timer thread may run the tick handler
  // until the machine is gone.
  picture::ViewerPtr viewer = picture::createViewer();
  auto machine = std::make_unique<pc::Pc>(pc::Config{request.machine, pc::ClockMode::Fast});
  const pc::LoadResult loaded = machine->load(request.file, request.arguments, request.fileName);
  if (!loaded.ok) throw std::runtime_error("load: " + loaded.error);
  machine->setOutput([&run](std::string_view text) { run.output += text; });
  pc::Pc* pc = machine.get();
  picture::Viewer* records = viewer.get();
  if (kind == ViewerKind::Native) {
    machine->bindNative(machine_services::FarPtr{machine->imageSegment(), picture::kTickHandlerOffset},
                        [pc, records] { picture::tickHandler(*pc, *records); });
  }
  machine->setWaitHook([pc, &run] {
    if (!run.atWait) run.atWait = sealOfScreen(*pc);
  });
  TraceRecorder recorder(*machine, run);
  machine->setTrace([&recorder](const pc::MachineEvent& event) { recorder(event); });
  for (const Key& key : request.keys) machine->pushKey(key.code, key.scan);
  machine->closeKeys();

  if (kind == ViewerKind::Native) {
    run.exitCode = picture::runViewer(*machine, *viewer);
  } else {
    const pc::Pc::ProgramEnd end = machine->runProgram();
    run.exitCode = end.exitCode;
    run.fault = end.fault;
  }
  recorder.finish();
  machine->setTrace({});
  machine->setWaitHook({});

  run.finalFrame = machine->scanOut();
  run.finalText = machine->scanOutText();
  run.finalVideo.assign(machine->videoMemory(), machine->videoMemory() + machine->adapter().memorySize());
  machine_services::Regs r;
  r.ax = kGetMode;
  machine->biosVideo(r);
  run.mode = static_cast<std::uint8_t>(r.ax & 0xFF);
  r = {.ax = kGetVesaMode};
  machine->biosVideo(r);
  if (r.ax == kVesaAnswered) run.vesaMode = r.bx;
  if (kind == ViewerKind::Native) {
    std::copy(std::begin(viewer->workingPalette), std::end(viewer->workingPalette), run.workingPalette.begin());
  } else {
    machine->readBytes(machine->imageSegment(), picture::dosViewerWorkingPalette(), run.workingPalette.data(),
                       run.workingPalette.size());
  }
  if (hasDac(request.machine)) {
    machine->portOut8(kDacReadIndex, 0);
    for (std::uint8_t& component : run.dac) component = machine->portIn8(kDacData);
  }
  return run;
}

std::string describe(const pc::MachineEvent& event) {
  char text[200];
  const machine_services::Regs& r = event.in;
  switch (event.kind) {
    case pc::MachineEvent::Kind::PortWrite:
      std::snprintf(text, sizeof text, "OUT %03Xh, %02Xh", event.port, event.value);
      return text;
    case pc::MachineEvent::Kind::Dos:
      std::snprintf(text, sizeof text, "INT 21h AX=%04X DX=%04X DS=%04X \"%s\"", r.ax, r.dx, event.ds,
                    event.text.c_str());
      return text;
    default: break;
  }
  const char* name = "INT 10h";
  if (event.kind == pc::MachineEvent::Kind::VesaWindow) name = "window call";
  if (event.kind == pc::MachineEvent::Kind::Keyboard) name = "INT 16h";
  if (event.kind == pc::MachineEvent::Kind::TimeOfDay) name = "INT 1Ah";
  std::snprintf(text, sizeof text, "%s AX=%04X BX=%04X CX=%04X DX=%04X ES=%04X DI=%04X", name, r.ax,
                r.bx, r.cx, r.dx, r.es, r.di);
  return text;
}

}  // namespace viewers_test
