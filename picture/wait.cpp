/*
 * Holds the picture on screen until a key or a timer ends the wait, then restores text mode.
 * timedWait hooks the user timer tick and halts until the countdown in ViewerState reaches zero;
 * tickHandler does the counting and can cut it short. Either way of waiting may leave a key's code
 * as the exit code.
 */
#include "picture/wait.h"

#include "machine_services/bios_keyboard.h"
#include "picture/display/modes.h"
#include "picture/display/ports.h"
#include "picture/records/image_layout.h"
#include "picture/records/video_bios_numbers.h"
#include "picture/viewer.h"

namespace picture {

using machine_services::FarPtr;
using machine_services::KeyStroke;
using machine_services::MachineServices;
using machine_services::Regs;

void keyWait(MachineServices& machine, Viewer& viewer) {
  const KeyStroke key = machine.biosKeyboard(machine_services::keyboard::kRead);
  viewer.state.exitCode = key.code;
}

void timedWait(MachineServices& machine, Viewer& viewer) {
  ViewerState& state = viewer.state;
  machine.disableInterrupts();
  viewer.savedTickVector = machine.dosGetVector(kUserTickVector);
  machine.enableInterrupts();

  machine.disableInterrupts();
  machine.dosSetVector(kUserTickVector, FarPtr{viewer.codeSegment, kTickHandlerOffset});
  // Set while interrupts are off; from here on only the handler changes the count, and the
  // program looks at it only between its halts, with interrupts off again.
  state.tickCountdown = static_cast<std::uint16_t>(state.waitSeconds * kTicksPerSecond);
  while (state.tickCountdown != 0) machine.waitForInterrupt();

  machine.disableInterrupts();
  // Without this, the vector would still point into the program's segment after it has exited.
  machine.dosSetVector(kUserTickVector, viewer.savedTickVector);
  machine.enableInterrupts();
}

void tickHandler(MachineServices& machine, Viewer& viewer) {
  machine.enableInterrupts();
  ViewerState& state = viewer.state;
  // Ticks can still arrive once the count is zero and the old vector is not yet back; decrementing
  // then would wrap the count to FFFFh.
  if (state.tickCountdown == 0) return;
  if (state.keyEndsWait != 0) {
    const KeyStroke key = machine.biosKeyboard(machine_services::keyboard::kCheck);
    if (key.available) {
      // The decrement below turns this 1 into 0, so the wait ends on this very tick.
      state.tickCountdown = 1;
      state.exitCode = key.code;
    }
  }
  --state.tickCountdown;
}

void returnToText(MachineServices& machine, Viewer& viewer) {
  // After /DIS the picture stays on screen when the program exits.
  if (viewer.state.keepGraphics != 0) return;
  Regs r;
  if (viewer.state.adapter != AdapterKind::Hercules) {
    r.ax = video_bios::function(video_bios::kSetMode, video_modes::kColourText);
    machine.biosVideo(r);
    return;
  }
  machine.portOut8(ports::kConfigurationSwitch, ports::hercules_config::kTextOnly);
  programHerculesCrtc(machine, ports::mono_mode::kBlink, kHerculesTextCrtc, 0x0720, 0x2000);
  r.ax = video_bios::function(video_bios::kSetMode, video_modes::kMonoText);
  machine.biosVideo(r);
}

}  // namespace picture
