/*
 * Runs the viewer on the emulated PC and collects what a test wants to look at. runOnPc does a
 * whole session: load the program, install the output, tick and wait hooks, queue the keys, run,
 * then copy the results out. loadOnPc stops once the picture header is read, so a test can take
 * the next steps itself.
 */
#include "pc_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "pc/board/display_adapter.h"
#include "picture/header.h"
#include "picture/records/image_layout.h"
#include "tests/pc/machine_helpers.h"

namespace picture_test {

PcRun runOnPc(pc::MachineKind kind, std::span<const std::uint8_t> exe,
              const std::vector<std::string>& arguments, const std::vector<PcKey>& keys,
              bool closeKeys) {
  PcRun run;
  run.machine = std::make_unique<pc::Pc>(pc_test::fast(kind));
  run.viewer = picture::createViewer();
  const pc::LoadResult loaded = run.machine->load(exe, arguments);
  if (!loaded.ok) throw std::runtime_error("load: " + loaded.error);
  // The hooks share ownership of their results because the machine, and the hooks with it,
  // outlives this function inside the returned PcRun.
  auto output = std::make_shared<std::string>();
  run.machine->setOutput([output](std::string_view text) { *output += text; });
  pc::Pc* machine = run.machine.get();
  picture::Viewer* viewer = run.viewer.get();
  // The counters are atomic because the tick handler may run on the machine's timer thread.
  auto calls = std::make_shared<std::atomic<int>>(0);
  auto counting = std::make_shared<std::atomic<int>>(0);
  machine->bindNative(machine_services::FarPtr{machine->imageSegment(), picture::kTickHandlerOffset},
                      [machine, viewer, calls, counting] {
                        ++*calls;
                        // The countdown is read before tickHandler gets a chance to change it.
                        if (viewer->state.tickCountdown != 0) ++*counting;
                        picture::tickHandler(*machine, *viewer);
                      });
  auto video = std::make_shared<std::vector<std::uint8_t>>();
  auto frame = std::make_shared<pc::Frame>();
  machine->setWaitHook([machine, video, frame] {
    // Only the first wait is captured; the filled buffer marks it as done.
    if (!video->empty()) return;
    video->assign(machine->videoMemory(), machine->videoMemory() + machine->adapter().memorySize());
    *frame = machine->scanOut();
  });
  for (const PcKey& key : keys) machine->pushKey(key.code, key.scan);
  if (closeKeys) machine->closeKeys();
  run.returned = picture::runViewer(*machine, *viewer);
  run.handlerCalls = calls->load();
  run.countingTicks = counting->load();
  run.output = *output;
  run.videoAtWait = *video;
  run.frameAtWait = *frame;
  return run;
}

LoadedViewer loadOnPc(pc::MachineKind kind, std::span<const std::uint8_t> exe) {
  LoadedViewer loaded;
  loaded.machine = std::make_unique<pc::Pc>(pc_test::fast(kind));
  loaded.viewer = picture::createViewer();
  const pc::LoadResult result = loaded.machine->load(exe, {});
  if (!result.ok) throw std::runtime_error("load: " + result.error);
  picture::Viewer& viewer = *loaded.viewer;
  // The segment comes first, as the header is read from it.
  viewer.codeSegment = loaded.machine->imageSegment();
  picture::readPictureHeader(*loaded.machine, viewer.codeSegment, viewer.header);
  viewer.header.dataOffset = picture::pictureDataOffset();
  viewer.state.adapter = picture::AdapterKind::None;
  return loaded;
}

std::uint8_t currentVideoMode(pc::Pc& machine) {
  machine_services::Regs r;
  r.ax = 0x0F00;
  machine.biosVideo(r);
  return static_cast<std::uint8_t>(r.ax & 0xFF);
}

std::vector<std::uint8_t> program(const tools::GreyPicture& picture, int bits, bool runLength) {
  const tools::BuildResult built = tools::buildPictureProgram(picture, {bits, runLength});
  // A fatal assertion cannot be used in a function that returns a value, so a failed build is
  // reported and the file is still returned.
  EXPECT_TRUE(built.ok) << built.error;
  return built.file;
}

}  // namespace picture_test
