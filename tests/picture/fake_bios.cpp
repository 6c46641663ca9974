/*
 * Makes a scripted machine answer BIOS video calls as one of four adapters would. Each function
 * installs a handler that matches the full AX value and leaves the registers alone for other
 * calls, so an unsupported call comes back with AX unchanged.
 */
#include "fake_bios.h"

namespace picture_test {

namespace {
// The bounds are linear addresses: segment A000h times 16 and segment B000h times 16.
void withoutA000(RecordingMachine& machine) {
  machine.readOnlyFrom = 0xA0000;
  machine.readOnlyTo = 0xB0000;
}
}  // namespace

void vgaBios(RecordingMachine& machine) {
  machine.video = [](RecordingMachine&, machine_services::Regs& r) {
    if (r.ax == 0x1B00) r.ax = 0x001B;
    if (r.ax == 0x0F00) r.ax = 0x5003;
  };
}

void vesaBios(RecordingMachine& machine) {
  // The mode list is one mode number and the FFFFh end mark; call 4F00h below hands out its
  // address, C000:0100, as offset then segment.
  machine.pokeWord(0xC000, 0x0100, 0x0101);
  machine.pokeWord(0xC000, 0x0102, 0xFFFF);
  machine.video = [](RecordingMachine& m, machine_services::Regs& r) {
    switch (r.ax) {
      case 0x1B00: r.ax = 0x001B; break;
      case 0x0F00: r.ax = 0x5003; break;
      case 0x4F00:
        m.pokeWord(r.es, static_cast<std::uint16_t>(r.di + 14), 0x0100);
        m.pokeWord(r.es, static_cast<std::uint16_t>(r.di + 16), 0xC000);
        r.ax = 0x004F;
        break;
      case 0x4F01:
        m.pokeWord(r.es, static_cast<std::uint16_t>(r.di + 4), 64);
        m.pokeWord(r.es, static_cast<std::uint16_t>(r.di + 6), 64);
        m.pokeWord(r.es, static_cast<std::uint16_t>(r.di + 16), 640);
        m.pokeWord(r.es, static_cast<std::uint16_t>(r.di + 20), 480);
        r.ax = 0x004F;
        break;
      case 0x4F02:
      case 0x4F05: r.ax = 0x004F; break;
      default: break;
    }
  };
}

void cgaBios(RecordingMachine& machine) {
  withoutA000(machine);
  machine.video = [](RecordingMachine&, machine_services::Regs& r) {
    if (r.ax == 0x0F00) r.ax = 0x5003;
  };
}

void monochromeBios(RecordingMachine& machine) {
  withoutA000(machine);
  machine.ticksStep = 1;
  machine.video = [](RecordingMachine&, machine_services::Regs& r) {
    if (r.ax == 0x0F00) r.ax = 0x5007;
  };
}

}  // namespace picture_test
