#pragma once
// A DOS machine's services: registers, far pointers, keystrokes and the calls of DOS, the BIOS
// and the display hardware. The picture viewer calls these operations and nothing else; a machine
// (real or emulated) provides them.
#include <cstdint>
#include <span>
#include <string_view>

namespace machine_services {

struct FarPtr {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  bool operator==(const FarPtr&) const = default;
};

// Registers of a BIOS call, in and out.
struct Regs {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  std::uint16_t es = 0, di = 0;
  bool operator==(const Regs&) const = default;
};

// One OUT of a byte.
struct PortWrite {
  std::uint16_t port = 0;
  std::uint8_t value = 0;
};

struct KeyStroke {
  bool available = false;  // for the check call: the zero flag clear
  std::uint8_t code = 0;   // AL: the character code
  std::uint8_t scan = 0;   // AH: the scan code
};

class MachineServices {
 public:
  virtual ~MachineServices() = default;

  // Interrupt 10h and the VESA window function's far call.
  virtual void biosVideo(Regs& r) = 0;
  virtual void vesaWindowCall(FarPtr function, Regs& r) = 0;
  // Interrupt 16h: AH 00h waits for a key and takes it; AH 01h checks and leaves it.
  virtual KeyStroke biosKeyboard(std::uint8_t ah) = 0;
  // Interrupt 1Ah function 00h: ticks since midnight (CX high word, DX low word).
  virtual std::uint32_t biosTicks() = 0;

  // Interrupt 21h.
  virtual void dosPrint(std::string_view textEndingInDollar) = 0;  // 09h
  virtual void dosExit(std::uint8_t code) = 0;                      // 4Ch
  virtual std::uint16_t dosProgramPrefix() = 0;                     // 62h
  virtual FarPtr dosGetVector(std::uint8_t vector) = 0;             // 35h
  virtual void dosSetVector(std::uint8_t vector, FarPtr handler) = 0;  // 25h

  // Ports. portOut16 writes the low byte to `port` and the high byte to `port + 1`.
  virtual std::uint8_t portIn8(std::uint16_t port) = 0;
  virtual std::uint16_t portIn16(std::uint16_t port) = 0;
  virtual void portOut8(std::uint16_t port, std::uint8_t value) = 0;
  virtual void portOut16(std::uint16_t port, std::uint16_t value) = 0;
  // The writes in their order, each as portOut8 does it and at its cost (a loop of OUTs).
  virtual void portOutSequence(std::span<const PortWrite> writes) = 0;
  virtual void ioDelay() = 0;

  // Memory, by segment and offset (the offset wraps within its segment).
  virtual std::uint8_t readByte(std::uint16_t segment, std::uint16_t offset) = 0;
  virtual std::uint16_t readWord(std::uint16_t segment, std::uint16_t offset) = 0;
  virtual void writeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) = 0;
  virtual void writeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) = 0;
  // Bytes moved one at a time between memory and the program's own buffer (LODSB or STOSB in a
  // loop), at the cost of as many readByte or writeByte calls; the range does not cross the end
  // of its segment.
  virtual void readBytes(std::uint16_t segment, std::uint16_t offset, std::uint8_t* into,
                         std::uint16_t count) = 0;
  virtual void writeBytes(std::uint16_t segment, std::uint16_t offset, const std::uint8_t* from,
                          std::uint16_t count) = 0;
  // A block move of `count` bytes; neither range crosses the end of its segment.
  virtual void copyBlock(std::uint16_t dstSegment, std::uint16_t dstOffset, std::uint16_t srcSegment,
                         std::uint16_t srcOffset, std::uint16_t count) = 0;
  // Stores `word` into `count` consecutive words from segment:offset.
  virtual void fillWords(std::uint16_t segment, std::uint16_t offset, std::uint16_t word,
                         std::uint16_t count) = 0;

  virtual void disableInterrupts() = 0;
  virtual void enableInterrupts() = 0;
  // STI, HLT, CLI: enables interrupts, waits until an interrupt has been handled and disables
  // them again, so that the program can look at what the handler left before the next one.
  virtual void waitForInterrupt() = 0;
};

}  // namespace machine_services
