/*
 * Keeps one bit per request line in each of three bytes: latched requests, mask and interrupts in
 * service. Port writes, `request` and `acknowledge` change them, then report the resulting state
 * of the interrupt line to the listener. A request is latched, taken by `acknowledge`, and blocks
 * its own and lower levels until an end-of-interrupt command clears its in-service bit.
 */
#include "pc/board/pic8259.h"

namespace pc {
namespace {

constexpr std::uint8_t kIcw1 = 0x10;          // bit 4 of a command: initialisation
constexpr std::uint8_t kIcw1NeedsIcw4 = 0x01;
constexpr std::uint8_t kIcw1Single = 0x02;    // no ICW3: no cascade
constexpr std::uint8_t kOcw3 = 0x08;          // bit 3 with bit 4 clear: OCW3, else OCW2
constexpr std::uint8_t kOcw3ReadRegister = 0x02;
constexpr std::uint8_t kOcw3ReadInService = 0x01;
constexpr std::uint8_t kOcw2Kind = 0xE0;      // bits 5-7 of OCW2
constexpr std::uint8_t kOcw2SpecificEoi = 0x60;
constexpr std::uint8_t kOcw2Level = 0x07;
constexpr std::uint8_t kVectorBaseBits = 0xF8;

}  // namespace

void Pic8259::attach(PortBus& bus) {
  bus.claim(kPicCommandPort, *this);
  bus.claim(kPicDataPort, *this);
}

std::uint8_t Pic8259::in(std::uint16_t port) {
  if (port == kPicDataPort) return mask_;
  return readInService_ ? inService_ : requests_;
}

void Pic8259::out(std::uint16_t port, std::uint8_t value) {
  if (port == kPicCommandPort) {
    if (value & kIcw1) {
      // From here data-port writes are taken as initialisation words, not as the mask, until the
      // step is back at 0. A command of 13h (single, ICW4 wanted) gives steps 2, 4, 0.
      initialisationStep_ = 2;
      expectsIcw3_ = (value & kIcw1Single) == 0;
      expectsIcw4_ = (value & kIcw1NeedsIcw4) != 0;
      mask_ = 0;
      inService_ = 0;
      requests_ = 0;
      readInService_ = false;
    } else if (value & kOcw3) {
      // Without the read-register bit the earlier choice of register stands.
      if (value & kOcw3ReadRegister) readInService_ = (value & kOcw3ReadInService) != 0;
    } else if ((value & kOcw2Kind) == kPicEndOfInterrupt) {
      // With levels 0 and 1 in service (03h) this ends level 0 and leaves 02h. With none in
      // service the command changes nothing.
      const int level = highestInService();
      if (level >= 0) inService_ = static_cast<std::uint8_t>(inService_ & ~(1u << level));
    } else if ((value & kOcw2Kind) == kOcw2SpecificEoi) {
      inService_ = static_cast<std::uint8_t>(inService_ & ~(1u << (value & kOcw2Level)));
    }
    lineMayHaveChanged();
    return;
  }
  switch (initialisationStep_) {
    case 2:
      // The low three bits are dropped because `acknowledge` adds the level there: base 08h and
      // level 1 give vector 09h.
      vectorBase_ = value & kVectorBaseBits;
      initialisationStep_ = expectsIcw3_ ? 3 : (expectsIcw4_ ? 4 : 0);
      break;
    case 3:
      // The values of ICW3 and ICW4 are not kept; the writes only move the sequence on.
      initialisationStep_ = expectsIcw4_ ? 4 : 0;
      break;
    case 4:
      initialisationStep_ = 0;
      break;
    default:
      mask_ = value;
      break;
  }
  lineMayHaveChanged();
}

void Pic8259::request(std::uint8_t irq) {
  // Repeated requests on a line merge into one until it is acknowledged.
  requests_ = static_cast<std::uint8_t>(requests_ | (1u << irq));
  lineMayHaveChanged();
}

int Pic8259::highestRequest() const {
  // The mask hides a request without clearing it, so it shows up once unmasked.
  const std::uint8_t pending = requests_ & static_cast<std::uint8_t>(~mask_);
  for (int level = 0; level < 8; ++level) {
    if (pending & (1u << level)) return level;
  }
  return -1;
}

int Pic8259::highestInService() const {
  for (int level = 0; level < 8; ++level) {
    if (inService_ & (1u << level)) return level;
  }
  return -1;
}

bool Pic8259::interruptRequested() const {
  const int request = highestRequest();
  if (request < 0) return false;
  const int serving = highestInService();
  // Strictly less: a new request of the level in service waits for its end of interrupt.
  return serving < 0 || request < serving;
}

std::uint8_t Pic8259::acknowledge() {
  const int level = highestRequest();
  // A request that went away before the processor took it answers as the lowest level does on a
  // PC (the spurious interrupt 7).
  const int taken = level < 0 ? 7 : level;
  // The spurious answer leaves both registers alone, so no in-service bit has to be ended for it.
  if (level >= 0) {
    requests_ = static_cast<std::uint8_t>(requests_ & ~(1u << level));
    inService_ = static_cast<std::uint8_t>(inService_ | (1u << level));
  }
  lineMayHaveChanged();
  return static_cast<std::uint8_t>(vectorBase_ + taken);
}

void Pic8259::lineMayHaveChanged() {
  if (listener_) listener_(interruptRequested());
}

}  // namespace pc
