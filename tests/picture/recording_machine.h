#pragma once
// A scripted stand-in for the machine: 1 MB of memory, port inputs and BIOS answers set by the
// test, and a record of every port access, BIOS and DOS call in order.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "machine_services/machine_services.h"

namespace picture_test {

struct Event {
  enum class Kind {
    In8, In16, Out8, Out16, Delay, Video, WindowCall, Keyboard, Ticks,
    Print, Exit, Prefix, GetVector, SetVector, Cli, Sti, Fill,
    Copy,   // port:value = destination, pointer = source, count
    Write,  // port:value = destination, count = the byte (only with recordMemory)
  };
  Kind kind;
  std::uint16_t port = 0;   // ports; the vector number; fill segment
  std::uint16_t value = 0;  // port value; fill word
  machine_services::Regs regs{};     // BIOS calls: the registers as passed in
  machine_services::FarPtr pointer{};
  std::uint16_t count = 0;  // fill count

  bool operator==(const Event& other) const;
};

// Shorthands for expected sequences.
Event out8(std::uint16_t port, std::uint8_t value);
Event out16(std::uint16_t port, std::uint16_t value);
Event in8(std::uint16_t port);
Event in16(std::uint16_t port);
Event delay();
Event cli();
Event sti();
std::string describe(const Event& event);
std::string describe(const std::vector<Event>& events);

class RecordingMachine : public machine_services::MachineServices {
 public:
  RecordingMachine();

  // Script.
  std::map<std::uint16_t, std::deque<std::uint8_t>> portInputs;  // taken in order, then...
  std::map<std::uint16_t, std::uint8_t> portDefaults;             // ...these, then FFh
  std::function<void(RecordingMachine&, machine_services::Regs&)> video;   // int 10h; none: AX kept
  std::function<void(machine_services::FarPtr, machine_services::Regs&)> windowFunction;
  std::deque<machine_services::KeyStroke> keys;
  std::uint32_t ticks = 0x000A0000;
  std::uint32_t ticksStep = 0;  // added after every read of the tick count
  std::uint16_t psp = 0x0800;
  std::map<std::uint8_t, machine_services::FarPtr> vectors;
  std::function<void()> onSetVector;  // runs after a vector is set (to deliver ticks)
  std::uint32_t readOnlyFrom = 0x100000;  // writes to [readOnlyFrom, readOnlyTo) are lost
  std::uint32_t readOnlyTo = 0x100000;
  bool recordMemory = false;  // byte writes as events (writeBytes as one a byte)

  // Results.
  std::vector<Event> events;
  std::string output;
  std::optional<int> exitCode;
  std::vector<std::uint8_t> memory;  // 1 MB, linear
  std::uint64_t memoryReads = 0;
  std::uint64_t memoryWrites = 0;   // a block counts once, writeBytes once per byte
  std::uint64_t byteBlocks = 0;     // writeBytes calls

  // Runs `handler` as the hardware runs an interrupt: only while the program's interrupt flag is
  // set, and whole, so a disableInterrupts of the program waits for a handler already running and
  // no handler starts after it. Returns whether the handler ran. The flag starts set.
  bool interrupt(const std::function<void()>& handler);

  // Events are recorded under a lock: the tick handler may run on a thread of the test.
  std::vector<Event> snapshot() const;
  std::vector<Event> portEvents() const;  // port accesses and delays only
  void clearEvents() { events.clear(); }

  static std::uint32_t linear(std::uint16_t segment, std::uint16_t offset) {
    return ((static_cast<std::uint32_t>(segment) << 4) + offset) & 0xFFFFF;
  }
  void poke(std::uint16_t segment, std::uint16_t offset, const std::vector<std::uint8_t>& bytes);
  void pokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t word);
  std::uint16_t peekWord(std::uint16_t segment, std::uint16_t offset) const;
  // The command tail as DOS stores it: length, text, CR.
  void setCommandTail(const std::string& tail);

  void biosVideo(machine_services::Regs& r) override;
  void vesaWindowCall(machine_services::FarPtr function, machine_services::Regs& r) override;
  machine_services::KeyStroke biosKeyboard(std::uint8_t ah) override;
  std::uint32_t biosTicks() override;
  void dosPrint(std::string_view text) override;
  void dosExit(std::uint8_t code) override;
  std::uint16_t dosProgramPrefix() override;
  machine_services::FarPtr dosGetVector(std::uint8_t vector) override;
  void dosSetVector(std::uint8_t vector, machine_services::FarPtr handler) override;
  std::uint8_t portIn8(std::uint16_t port) override;
  std::uint16_t portIn16(std::uint16_t port) override;
  void portOut8(std::uint16_t port, std::uint8_t value) override;
  void portOut16(std::uint16_t port, std::uint16_t value) override;
  void portOutSequence(std::span<const machine_services::PortWrite> writes) override;  // as portOut8s
  void ioDelay() override;
  std::uint8_t readByte(std::uint16_t segment, std::uint16_t offset) override;
  std::uint16_t readWord(std::uint16_t segment, std::uint16_t offset) override;
  void writeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) override;
  void writeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) override;
  void readBytes(std::uint16_t segment, std::uint16_t offset, std::uint8_t* into,
                 std::uint16_t count) override;
  void writeBytes(std::uint16_t segment, std::uint16_t offset, const std::uint8_t* from,
                  std::uint16_t count) override;
  void copyBlock(std::uint16_t dstSegment, std::uint16_t dstOffset, std::uint16_t srcSegment,
                 std::uint16_t srcOffset, std::uint16_t count) override;
  void fillWords(std::uint16_t segment, std::uint16_t offset, std::uint16_t word,
                 std::uint16_t count) override;
  void disableInterrupts() override;
  void enableInterrupts() override;
  // Waits for the next `interrupt` that runs its handler.
  void waitForInterrupt() override;

 private:
  std::uint8_t nextInput(std::uint16_t port);
  void record(const Event& event);
  void store(std::uint32_t address, std::uint8_t value);
  mutable std::mutex lock_;
  // Held while a handler runs and while the flag changes; a handler's own enableInterrupts takes
  // it again on the same thread.
  std::recursive_mutex processor_;
  std::condition_variable_any handled_;
  std::uint64_t interruptsHandled_ = 0;
  bool interruptsEnabled_ = true;
};

}  // namespace picture_test
