/*
 * Answers port, BIOS, DOS and memory calls from values a test has set and logs them for
 * comparison. A service call typically builds an Event, passes it to `record` and then takes its
 * answer from the scripted queues, callbacks or memory. Two locks divide the shared state: `lock_`
 * guards the log, the keys and the vectors, while `processor_` guards the interrupt flag and
 * running handlers. `record` is called with `processor_` held in places, so code holding `lock_`
 * must not go on to take `processor_`.
 */
#include "recording_machine.h"

#include <sstream>
#include <stdexcept>

#include "machine_services/bios_keyboard.h"

namespace picture_test {

using machine_services::FarPtr;
using machine_services::KeyStroke;
using machine_services::Regs;

// Compares every field whatever the kind, so fields a kind doesn't use must keep their defaults.
// Of the registers, ax, bx, cx, dx, es and di count.
bool Event::operator==(const Event& other) const {
  return kind == other.kind && port == other.port && value == other.value &&
         regs.ax == other.regs.ax && regs.bx == other.regs.bx && regs.cx == other.regs.cx &&
         regs.dx == other.regs.dx && regs.es == other.regs.es && regs.di == other.regs.di &&
         pointer == other.pointer && count == other.count;
}

// These builders fill the same fields as the matching port and interrupt methods below, so their
// results compare equal to recorded events. Input events carry no value: what a read returned
// isn't part of the log.
Event out8(std::uint16_t port, std::uint8_t value) { return {Event::Kind::Out8, port, value}; }
Event out16(std::uint16_t port, std::uint16_t value) { return {Event::Kind::Out16, port, value}; }
Event in8(std::uint16_t port) { return {Event::Kind::In8, port}; }
Event in16(std::uint16_t port) { return {Event::Kind::In16, port}; }
Event delay() { return {Event::Kind::Delay}; }
Event cli() { return {Event::Kind::Cli}; }
Event sti() { return {Event::Kind::Sti}; }

// Numbers come out in upper-case hex, so out8(0x3C4, 2) reads `out8 3C4,2`. Equal texts don't
// prove equal events: es and di are compared but not printed.
std::string describe(const Event& e) {
  std::ostringstream s;
  s << std::hex << std::uppercase;
  switch (e.kind) {
    case Event::Kind::In8: s << "in8 " << e.port; break;
    case Event::Kind::In16: s << "in16 " << e.port; break;
    case Event::Kind::Out8: s << "out8 " << e.port << "," << e.value; break;
    case Event::Kind::Out16: s << "out16 " << e.port << "," << e.value; break;
    case Event::Kind::Delay: s << "delay"; break;
    case Event::Kind::Video:
      s << "int10 ax=" << e.regs.ax << " bx=" << e.regs.bx << " cx=" << e.regs.cx
        << " dx=" << e.regs.dx;
      break;
    case Event::Kind::WindowCall:
      s << "window " << e.pointer.segment << ":" << e.pointer.offset << " ax=" << e.regs.ax
        << " bx=" << e.regs.bx << " dx=" << e.regs.dx;
      break;
    case Event::Kind::Keyboard: s << "int16 ah=" << e.value; break;
    case Event::Kind::Ticks: s << "int1A"; break;
    case Event::Kind::Print: s << "print"; break;
    case Event::Kind::Exit: s << "exit " << e.value; break;
    case Event::Kind::Prefix: s << "psp"; break;
    case Event::Kind::GetVector: s << "getvec " << e.port; break;
    case Event::Kind::SetVector:
      s << "setvec " << e.port << " " << e.pointer.segment << ":" << e.pointer.offset;
      break;
    case Event::Kind::Cli: s << "cli"; break;
    case Event::Kind::Sti: s << "sti"; break;
    case Event::Kind::Fill:
      s << "fill " << e.port << " word " << e.value << " count " << e.count;
      break;
    case Event::Kind::Copy:
      s << "copy " << e.port << ":" << e.value << " <- " << e.pointer.segment << ":"
        << e.pointer.offset << " count " << e.count;
      break;
    case Event::Kind::Write:
      s << "write " << e.port << ":" << e.value << " = " << e.count;
      break;
  }
  return s.str();
}

// One event per line, so two sequences can be compared as text and the first difference found by
// eye.
std::string describe(const std::vector<Event>& events) {
  std::string all;
  for (const Event& e : events) all += describe(e) + "\n";
  return all;
}

RecordingMachine::RecordingMachine() : memory(0x100000, 0) {
  // No retrace in progress and no Hercules status bit, unless a test says otherwise.
  portDefaults[0x3DA] = 0x00;
  portDefaults[0x3BA] = 0x00;
}

// Takes `lock_` itself. The mutex isn't recursive, so a caller must not hold it already.
void RecordingMachine::record(const Event& event) {
  std::lock_guard<std::mutex> hold(lock_);
  events.push_back(event);
}

void RecordingMachine::store(std::uint32_t address, std::uint8_t value) {
  // The range is half open. With both bounds at their default of 100000h it is empty, because
  // linear addresses end at FFFFFh.
  if (address >= readOnlyFrom && address < readOnlyTo) return;
  memory[address] = value;
}

// Returns a copy, so the caller can walk through it without the lock while another thread goes on
// recording.
std::vector<Event> RecordingMachine::snapshot() const {
  std::lock_guard<std::mutex> hold(lock_);
  return events;
}

std::vector<Event> RecordingMachine::portEvents() const {
  std::vector<Event> ports;
  for (const Event& e : snapshot()) {
    switch (e.kind) {
      case Event::Kind::In8: case Event::Kind::In16: case Event::Kind::Out8:
      case Event::Kind::Out16: case Event::Kind::Delay:
        ports.push_back(e);
        break;
      default:
        break;
    }
  }
  return ports;
}

// Sets up memory for a test: it bypasses `store`, so it can fill the read-only range too, and it
// leaves the counters and the log alone. Offsets wrap within the segment, so the byte after FFFFh
// goes to 0000h.
void RecordingMachine::poke(std::uint16_t segment, std::uint16_t offset,
                            const std::vector<std::uint8_t>& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    memory[linear(segment, static_cast<std::uint16_t>(offset + i))] = bytes[i];
  }
}

// Low byte first, as the processor stores words: 1234h becomes 34h, 12h. At offset FFFFh the high
// byte wraps to offset 0 of the same segment.
void RecordingMachine::pokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t word) {
  memory[linear(segment, offset)] = static_cast<std::uint8_t>(word & 0xFF);
  memory[linear(segment, static_cast<std::uint16_t>(offset + 1))] = static_cast<std::uint8_t>(word >> 8);
}

std::uint16_t RecordingMachine::peekWord(std::uint16_t segment, std::uint16_t offset) const {
  return static_cast<std::uint16_t>(memory[linear(segment, offset)] |
                                    (memory[linear(segment, static_cast<std::uint16_t>(offset + 1))] << 8));
}

void RecordingMachine::setCommandTail(const std::string& tail) {
  // The text starts at 81h and the carriage return must still fit into the 256-byte prefix: with
  // 126 characters it lands on FFh, the last byte.
  if (tail.size() > 126) throw std::invalid_argument("command tail too long");
  memory[linear(psp, 0x80)] = static_cast<std::uint8_t>(tail.size());
  poke(psp, 0x81, std::vector<std::uint8_t>(tail.begin(), tail.end()));
  // The carriage return isn't included in the length byte.
  memory[linear(psp, static_cast<std::uint16_t>(0x81 + tail.size()))] = 0x0D;
}

void RecordingMachine::biosVideo(Regs& r) {
  Event e{Event::Kind::Video};
  e.regs = r;
  // Recorded before the callback runs, because the callback may overwrite the registers with its
  // answer.
  record(e);
  if (video) video(*this, r);
}

void RecordingMachine::vesaWindowCall(FarPtr function, Regs& r) {
  Event e{Event::Kind::WindowCall};
  e.pointer = function;
  e.regs = r;
  record(e);
  if (windowFunction) windowFunction(function, r);
}

KeyStroke RecordingMachine::biosKeyboard(std::uint8_t ah) {
  // Must come before the lock below, since `record` locks the same mutex.
  record({Event::Kind::Keyboard, 0, ah});
  std::lock_guard<std::mutex> hold(lock_);
  if (keys.empty()) return KeyStroke{};
  KeyStroke key = keys.front();
  key.available = true;
  // Only the read function removes the key. Any other function number leaves it at the front, so a
  // program can look at a key and then read the same one.
  if (ah == machine_services::keyboard::kRead) keys.pop_front();
  return key;
}

std::uint32_t RecordingMachine::biosTicks() {
  record({Event::Kind::Ticks});
  // The count steps after it is read: with a step of 1 the first two calls return A0000h and
  // A0001h. A step of 0 stops the clock, so a loop that waits for a tick needs a step or another
  // thread.
  const std::uint32_t now = ticks;
  ticks += ticksStep;
  return now;
}

void RecordingMachine::dosPrint(std::string_view text) {
  record({Event::Kind::Print});
  // DOS ends a display string at the dollar sign, which isn't printed. A string without one would
  // run on into whatever follows in memory, so it is treated as an error.
  const std::size_t end = text.find('$');
  if (end == std::string_view::npos) throw std::logic_error("display string without '$'");
  output += text.substr(0, end);
}

// Unlike the DOS call it returns to the caller; a second call throws, which exposes a program that
// carries on after its exit.
void RecordingMachine::dosExit(std::uint8_t code) {
  record({Event::Kind::Exit, 0, code});
  if (exitCode) throw std::logic_error("program ended twice");
  exitCode = code;
}

std::uint16_t RecordingMachine::dosProgramPrefix() {
  record({Event::Kind::Prefix});
  return psp;
}

FarPtr RecordingMachine::dosGetVector(std::uint8_t vector) {
  record({Event::Kind::GetVector, vector});
  std::lock_guard<std::mutex> hold(lock_);
  // Looking up a vector that was never set inserts a default entry, so even this read changes the
  // map and needs the lock.
  return vectors[vector];
}

void RecordingMachine::dosSetVector(std::uint8_t vector, FarPtr handler) {
  Event e{Event::Kind::SetVector, vector};
  e.pointer = handler;
  record(e);
  {
    // The inner block releases `lock_` before the callback. A callback that delivers a tick may
    // lead back into `record`, which would deadlock on a mutex still held.
    std::lock_guard<std::mutex> hold(lock_);
    vectors[vector] = handler;
  }
  if (onSetVector) onSetVector();
}

// Queued bytes are used up first, then the port's fixed default, then FFh. This lets a test script
// a status bit that changes for a few reads and then stays put.
std::uint8_t RecordingMachine::nextInput(std::uint16_t port) {
  auto queued = portInputs.find(port);
  if (queued != portInputs.end() && !queued->second.empty()) {
    const std::uint8_t value = queued->second.front();
    queued->second.pop_front();
    return value;
  }
  auto fixed = portDefaults.find(port);
  return fixed != portDefaults.end() ? fixed->second : 0xFF;
}

std::uint8_t RecordingMachine::portIn8(std::uint16_t port) {
  record({Event::Kind::In8, port});
  return nextInput(port);
}

// Logs one event but takes two inputs, the low byte from the port and the high byte from the next
// one: 02h and 0Fh give 0F02h.
std::uint16_t RecordingMachine::portIn16(std::uint16_t port) {
  record({Event::Kind::In16, port});
  const std::uint8_t lowByte = nextInput(port);
  const std::uint8_t highByte = nextInput(static_cast<std::uint16_t>(port + 1));
  return static_cast<std::uint16_t>(lowByte | (highByte << 8));
}

// Outputs are only logged. They don't affect later inputs, so a register that is read back needs a
// scripted value.
void RecordingMachine::portOut8(std::uint16_t port, std::uint8_t value) {
  record({Event::Kind::Out8, port, value});
}

void RecordingMachine::portOut16(std::uint16_t port, std::uint16_t value) {
  record({Event::Kind::Out16, port, value});
}

void RecordingMachine::portOutSequence(std::span<const machine_services::PortWrite> writes) {
  // Goes through `portOut8`, so a sequence leaves the same log as separate writes in the same
  // order.
  for (const machine_services::PortWrite& w : writes) portOut8(w.port, w.value);
}

void RecordingMachine::ioDelay() { record({Event::Kind::Delay}); }

std::uint8_t RecordingMachine::readByte(std::uint16_t segment, std::uint16_t offset) {
  ++memoryReads;
  return memory[linear(segment, offset)];
}

std::uint16_t RecordingMachine::readWord(std::uint16_t segment, std::uint16_t offset) {
  ++memoryReads;
  return peekWord(segment, offset);
}

void RecordingMachine::writeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  ++memoryWrites;
  if (recordMemory) {
    Event e{Event::Kind::Write, segment, offset};
    // Segment and offset already occupy `port` and `value`, so the byte travels in `count`. The
    // event is logged even when `store` then drops the write.
    e.count = value;
    record(e);
  }
  store(linear(segment, offset), value);
}

// Counts as one write and leaves no event, even with `recordMemory` on.
void RecordingMachine::writeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  ++memoryWrites;
  store(linear(segment, offset), static_cast<std::uint8_t>(value & 0xFF));
  store(linear(segment, static_cast<std::uint16_t>(offset + 1)), static_cast<std::uint8_t>(value >> 8));
}

void RecordingMachine::readBytes(std::uint16_t segment, std::uint16_t offset, std::uint8_t* into,
                                 std::uint16_t count) {
  // The sum is an int and can't wrap. A move may end exactly at the segment's end: FFF0h plus 10h
  // passes, FFF0h plus 11h throws.
  if (offset + count > 0x10000) throw std::logic_error("byte moves across the end of a segment");
  for (std::uint16_t i = 0; i < count; ++i) {
    into[i] = readByte(segment, static_cast<std::uint16_t>(offset + i));
  }
}

void RecordingMachine::writeBytes(std::uint16_t segment, std::uint16_t offset,
                                  const std::uint8_t* from, std::uint16_t count) {
  if (offset + count > 0x10000) throw std::logic_error("byte moves across the end of a segment");
  // Counts the call itself; `writeByte` below counts and, if asked, logs the single bytes.
  ++byteBlocks;
  for (std::uint16_t i = 0; i < count; ++i) {
    writeByte(segment, static_cast<std::uint16_t>(offset + i), from[i]);
  }
}

void RecordingMachine::copyBlock(std::uint16_t dstSegment, std::uint16_t dstOffset,
                                 std::uint16_t srcSegment, std::uint16_t srcOffset,
                                 std::uint16_t count) {
  if (dstOffset + count > 0x10000 || srcOffset + count > 0x10000) {
    throw std::logic_error("block move across the end of a segment");
  }
  ++memoryWrites;
  Event e{Event::Kind::Copy, dstSegment, dstOffset};
  e.pointer = FarPtr{srcSegment, srcOffset};
  e.count = count;
  record(e);
  // Copies upward one byte at a time, so overlap matters: with the destination one byte above the
  // source, the first byte is repeated through the whole block.
  for (std::uint32_t i = 0; i < count; ++i) {
    store(linear(dstSegment, static_cast<std::uint16_t>(dstOffset + i)),
          memory[linear(srcSegment, static_cast<std::uint16_t>(srcOffset + i))]);
  }
}

void RecordingMachine::fillWords(std::uint16_t segment, std::uint16_t offset, std::uint16_t word,
                                 std::uint16_t count) {
  Event e{Event::Kind::Fill, segment, word};
  e.count = count;
  record(e);
  for (std::uint32_t i = 0; i < count; ++i) {
    // The offset wraps here instead of throwing: a fill of two words from FFFEh puts the second at
    // 0000h.
    pokeWord(segment, static_cast<std::uint16_t>(offset + 2 * i), word);
  }
}

void RecordingMachine::disableInterrupts() {
  // Blocks while a handler runs on another thread, so once this returns none is running there and
  // none can start. Recording under the same lock keeps the logged order true to the order of the
  // flag changes.
  std::lock_guard<std::recursive_mutex> hold(processor_);
  interruptsEnabled_ = false;
  record({Event::Kind::Cli});
}

void RecordingMachine::enableInterrupts() {
  std::lock_guard<std::recursive_mutex> hold(processor_);
  interruptsEnabled_ = true;
  record({Event::Kind::Sti});
}

bool RecordingMachine::interrupt(const std::function<void()>& handler) {
  std::lock_guard<std::recursive_mutex> hold(processor_);
  // A refused interrupt isn't kept for later; the caller has to try again if it must arrive.
  if (!interruptsEnabled_) return false;
  handler();
  // Counted after the handler has finished, so a waiter wakes to its completed effects.
  ++interruptsHandled_;
  handled_.notify_all();
  return true;
}

// Acts like enabling interrupts and halting, then disabling them again. Waiting releases
// `processor_` so that `interrupt` can take it, but only one level of the recursive lock: a call
// from inside a handler would keep it and never wake.
void RecordingMachine::waitForInterrupt() {
  std::unique_lock<std::recursive_mutex> hold(processor_);
  interruptsEnabled_ = true;
  // Taken under the lock, before the wait releases it, so no handler can slip in unseen. Comparing
  // counts also ignores spurious wake-ups.
  const std::uint64_t before = interruptsHandled_;
  handled_.wait(hold, [&] { return interruptsHandled_ != before; });
  interruptsEnabled_ = false;
}

}  // namespace picture_test
