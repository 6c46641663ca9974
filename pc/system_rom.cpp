#include "pc/system_rom.h"

#include <algorithm>

#include "machine_services/bios_keyboard.h"
#include "pc/board/pic8259.h"
#include "pc/board/port_bus.h"
#include "pc/board/system_rom.h"
#include "pc/rom_code.h"

namespace pc {
namespace {

using namespace system_rom;

// Where the system BIOS keeps its reset jump, its date and the model byte.
constexpr std::uint16_t kResetVectorOffset = 0xFFF0;
constexpr std::uint16_t kResetEntry = 0xE05B;
constexpr std::uint16_t kBiosDateOffset = 0xFFF5;
constexpr std::uint16_t kModelByteOffset = 0xFFFE;
constexpr std::uint8_t kModelAt = 0xFC;

constexpr std::uint8_t kDivideErrorVector = 0x00;
constexpr std::uint8_t kTimerVector = 0x08;
constexpr std::uint8_t kKeyboardIrqVector = 0x09;
constexpr std::uint8_t kVideoVector = 0x10;
constexpr std::uint8_t kKeyboardVector = 0x16;
constexpr std::uint8_t kTimeOfDayVector = 0x1A;
constexpr std::uint8_t kUserTickVector = 0x1C;
constexpr std::uint8_t kDosTerminateVector = 0x20;
constexpr std::uint8_t kDosVector = 0x21;

// A handler that is one native service: the service, then IRET (the service sets the flags the
// caller gets back in the FLAGS the INT pushed).
void serviceHandler(std::span<std::uint8_t> rom, std::uint16_t at, Service service) {
  RomCode(rom, at).service(service).iret();
}

// Interrupt 08h: the tick counted, the user tick (1Ch) called, the interrupt ended at the 8259.
void timerHandler(std::span<std::uint8_t> rom) {
  RomCode(rom, kTimerIrq)
      .pushAx()
      .service(kTimerTickService)
      .interrupt(kUserTickVector)
      .cli()
      .movAl(kPicEndOfInterrupt)
      .outAl(kPicCommandPort)
      .popAx()
      .iret();
}

// Interrupt 09h: the presenter has already put the key in the buffer; the handler only ends the
// interrupt, which woke a HLT.
void keyboardIrqHandler(std::span<std::uint8_t> rom) {
  RomCode(rom, kKeyboardIrq)
      .pushAx()
      .movAl(kPicEndOfInterrupt)
      .outAl(kPicCommandPort)
      .popAx()
      .iret();
}

// Interrupt 16h. The key wait enables interrupts and halts between looks at the buffer, so that
// the timer goes on ticking and the host sleeps while nobody types.
void keyboardHandler(std::span<std::uint8_t> rom) {
  RomCode code(rom, kKeyboard);
  const RomCode::Label wait = code.label();
  const RomCode::Label again = code.label();
  const RomCode::Label got = code.label();
  code.cmpAh(machine_services::keyboard::kRead)
      .jumpIfZero(wait)
      .cmpAh(machine_services::keyboard::kExtendedRead)
      .jumpIfZero(wait)
      .service(kKeyboardService)
      .iret()
      .place(wait)
      .service(kKeyWaitService)
      .sti()
      .place(again)
      .service(kKeyTakeService)
      .jumpIfNotZero(got)
      .hlt()
      .jumpShort(again)
      .place(got)
      .iret();
}

void setVector(AddressSpace& memory, std::uint8_t vector, std::uint16_t offset) {
  const auto at = static_cast<std::uint16_t>(vector * 4);
  memory.writeWord(0, at, offset);
  memory.writeWord(0, static_cast<std::uint16_t>(at + 2), kSegment);
}

}  // namespace

void buildSystemRom(std::span<std::uint8_t> rom) {
  // Unused ROM reads as the floating bus: FFh FFh is an instruction no processor runs, so a
  // jump into it stops the machine.
  std::fill(rom.begin(), rom.end(), PortBus::kFloatingBus);
  RomCode(rom, kIret).iret();
  RomCode(rom, kResetVectorOffset).jumpFar(kSegment, kResetEntry);
  constexpr char kDate[] = "01/15/91";
  std::copy(kDate, kDate + 8, rom.begin() + kBiosDateOffset);
  rom[kModelByteOffset] = kModelAt;

  timerHandler(rom);
  keyboardIrqHandler(rom);
  keyboardHandler(rom);
  serviceHandler(rom, kVideo, kVideoService);
  serviceHandler(rom, kTimeOfDay, kTimeOfDayService);
  serviceHandler(rom, kDos, kDosService);
  serviceHandler(rom, kDosTerminate, kDosTerminateService);
  serviceHandler(rom, kDosDivideOverflow, kDivideOverflowService);
  RomCode(rom, kVesaWindow).service(kVesaWindowService).retFar();
}

void installVectors(AddressSpace& memory) {
  for (unsigned v = 0; v < 256; ++v) setVector(memory, static_cast<std::uint8_t>(v), kIret);
  setVector(memory, kDivideErrorVector, kDosDivideOverflow);
  setVector(memory, kTimerVector, kTimerIrq);
  setVector(memory, kKeyboardIrqVector, kKeyboardIrq);
  setVector(memory, kVideoVector, kVideo);
  setVector(memory, kKeyboardVector, kKeyboard);
  setVector(memory, kTimeOfDayVector, kTimeOfDay);
  setVector(memory, kDosTerminateVector, kDosTerminate);
  setVector(memory, kDosVector, kDos);
}

}  // namespace pc
