#include "pc_session.h"

#include <atomic>
#include <stdexcept>

#include "picture/image_layout.h"

namespace picture_test {

PcRun runOnPc(pc::MachineKind kind, std::span<const std::uint8_t> exe,
              const std::vector<std::string>& arguments, const std::vector<PcKey>& keys,
              bool closeKeys) {
  PcRun run;
  pc::Config config;
  config.kind = kind;
  config.clock = pc::ClockMode::Fast;
  run.machine = std::make_unique<pc::Pc>(config);
  run.viewer = makeViewer();
  const pc::LoadResult loaded = run.machine->load(exe, arguments);
  if (!loaded.ok) throw std::runtime_error("load: " + loaded.error);
  auto output = std::make_shared<std::string>();
  run.machine->setOutput([output](std::string_view text) { *output += text; });
  pc::Pc* machine = run.machine.get();
  picture::Viewer* viewer = run.viewer.get();
  auto calls = std::make_shared<std::atomic<int>>(0);
  auto counting = std::make_shared<std::atomic<int>>(0);
  machine->bindNative(picture::FarPtr{machine->imageSegment(), picture::kTickHandlerOffset},
                      [machine, viewer, calls, counting] {
                        ++*calls;
                        if (viewer->state.tickCountdown.load() != 0) ++*counting;
                        picture::tickHandler(*machine, *viewer);
                      });
  auto video = std::make_shared<std::vector<std::uint8_t>>();
  machine->setWaitHook([machine, video] {
    if (!video->empty()) return;
    video->assign(machine->videoMemory(), machine->videoMemory() + machine->videoMemorySize());
  });
  for (const PcKey& key : keys) machine->pushKey(key.code, key.scan);
  if (closeKeys) machine->closeKeys();
  run.returned = picture::runViewer(*machine, *viewer);
  run.handlerCalls = calls->load();
  run.countingTicks = counting->load();
  run.output = *output;
  run.videoAtWait = *video;
  return run;
}

std::uint8_t currentVideoMode(pc::Pc& machine) {
  picture::Regs r;
  r.ax = 0x0F00;
  machine.biosVideo(r);
  return static_cast<std::uint8_t>(r.ax & 0xFF);
}

}  // namespace picture_test
