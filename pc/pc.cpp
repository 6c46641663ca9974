// The emulated PC: its parts put together, and the services of DOS and the BIOS.
#include "pc/pc.h"

#include <cstdio>

#include "machine_services/bios_keyboard.h"
#include "machine_services/program_prefix.h"
#include "pc/adapters/video_bios_numbers.h"
#include "pc/bios_teletype.h"
#include "pc/board/bios_data_area.h"
#include "pc/board/costs.h"
#include "pc/board/system_rom.h"
#include "pc/code_run.h"
#include "pc/dos_functions.h"
#include "pc/machine_table.h"
#include "pc/pc_impl.h"
#include "pc/program_loader.h"
#include "pc/system_rom.h"

namespace pc {
namespace {

// The text is a view with no terminating zero, so its length goes to fwrite. The flush makes each
// piece appear at once, even where standard output is buffered.
void writeToStandardOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

constexpr std::uint32_t kSystemRomSize = 0x10000;

}  // namespace

// Members are built in the order pc_impl.h declares them, not the order of this list: the clock
// before the adapter, the adapter before the memory, and both before the video BIOS. The processor
// comes after all the parts its callbacks reach through `this`, so moving a declaration can break
// the wiring.
Pc::Impl::Impl(const Config& c)
    : config(c),
      clock(c.clock, c.host),
      adapter(machineRow(c.kind).adapter(clock)),
      portsLeaveGraphics(adapter->leavesGraphicsThroughPorts()),
      memory(*adapter),
      bios(machineRow(c.kind).bios(*adapter, memory)),
      output(writeToStandardOutput),
      pit(clock),
      cpu(clock, {[this] { timerTick(); }, [this] { return tickHandlerInstalled(); }}) {
  bios->buildRom(memory.romBytes(kVideoRomFirst, kVideoRomSize));
  buildSystemRom(memory.romBytes(kSystemRomFirst, kSystemRomSize));
  installVectors(memory);
  memory.writeWord(bios_data::kSegment, bios_data::kEquipment, bios_data::kEquipmentAtPowerOn);
  memory.writeWord(bios_data::kSegment, bios_data::kMemoryKb, 640);
  // The 32-bit count is kept as two words: 589,891 is 90043h, so the low word gets 0043h and the
  // high word 0009h.
  memory.writeWord(bios_data::kSegment, bios_data::kTimerTicksLow, kStartOfDayTicks & 0xFFFF);
  memory.writeWord(bios_data::kSegment, bios_data::kTimerTicksHigh, kStartOfDayTicks >> 16);
  adapter->attach(ports);
  pit.attach(ports);
  pic.attach(ports);
  bios->powerOn();
  // Starting comes last because ticks may arrive from here on, and they read the vector table and
  // the data area filled above.
  cpu.start();
}

// The body runs before any member is destroyed, so the timer thread is stopped while the memory
// and the bound handlers it uses still exist.
Pc::Impl::~Impl() { cpu.stop(); }

// Reads the table at segment 0, four bytes to a vector with the offset first: vector 1Ch has its
// offset at 0070h and its segment at 0072h.
machine_services::FarPtr Pc::Impl::vector(std::uint8_t number) const {
  const auto at = static_cast<std::uint16_t>(number * 4);
  return {memory.readWord(0, static_cast<std::uint16_t>(at + 2)), memory.readWord(0, at)};
}

// Joins the two words countTick stores: high 0009h and low 0043h give 90043h. A tick between the
// two reads could mix old and new halves, so biosTicks opens its Call first.
std::uint32_t Pc::Impl::tickCount() const {
  return memory.readWord(bios_data::kSegment, bios_data::kTimerTicksLow) |
         (static_cast<std::uint32_t>(
              memory.readWord(bios_data::kSegment, bios_data::kTimerTicksHigh))
          << 16);
}

// The count moves first, so a handler that asks for the time sees the new tick. The vector is
// looked up afresh on each tick; if it points at no bound code, counting is all that happens.
void Pc::Impl::timerTick() {
  countTick();
  const auto found = natives.find(key(vector(kUserTickVector)));
  if (found != natives.end()) {
    // The copy keeps the function alive while it runs, even if its entry in the map is replaced
    // meanwhile.
    const std::function<void()> handler = found->second;
    handler();
  }
}

// The count runs from 0 to kTicksPerDay - 1: after 1800AFh comes 0, and the midnight byte is set
// to 1 (it is a flag, not a count of days). Both words are written every time, so a carry such as
// 0000FFFFh to 00010000h reaches the high word.
void Pc::Impl::countTick() {
  std::uint32_t ticks = tickCount() + 1;
  if (ticks >= kTicksPerDay) {
    ticks = 0;
    memory.write(bios_data::kSegment, bios_data::kMidnightPassed, 1);
  }
  memory.writeWord(bios_data::kSegment, bios_data::kTimerTicksLow,
                   static_cast<std::uint16_t>(ticks & 0xFFFF));
  memory.writeWord(bios_data::kSegment, bios_data::kTimerTicksHigh,
                   static_cast<std::uint16_t>(ticks >> 16));
}

// Binding code is not enough: the vector must hold the very segment and offset the code was bound
// at.
bool Pc::Impl::tickHandlerInstalled() const {
  return natives.count(key(vector(kUserTickVector))) != 0;
}

// A write in a text mode leaves the flag false, so the next one asks again. Once a graphics write
// sets it, noteVideoWrite stops calling here until biosVideo clears it at a mode set.
void Pc::Impl::noteFirstVideoWrite() {
  if (!adapter->showsText()) drewGraphics.store(true, std::memory_order_relaxed);
}

void Pc::Impl::reachedWait() {
  // The order of the tests matters: a call from inside an interrupt returns before the exchange
  // and does not use up the single run. The exchange then lets one caller through, and the moment
  // counts as spent even if no hook is set.
  if (Processor::inInterrupt() || waitHookCalled.exchange(true)) return;
  std::function<void()> hook;
  {
    std::lock_guard lock(hooksMutex);
    // The hook is copied under the mutex and called after its release, so it can itself call
    // setWaitHook or setOutput without deadlock.
    hook = waitHook;
  }
  if (hook) hook();
}

void Pc::Impl::exitWith(std::uint8_t value) {
  // The code is stored before the hook can run, so a hook called at the exit already finds it
  // through exitCode(). The release pairs with the acquire there.
  exitCode.store(value, std::memory_order_release);
  reachedWait();
}

void Pc::Impl::print(std::string_view text) {
  std::function<void(std::string_view)> sink;
  {
    std::lock_guard lock(hooksMutex);
    sink = output;
  }
  if (sink) sink(text);
}

// Opens no Call of its own, unlike dosPrint. In a graphics mode the text goes to the sink alone.
void Pc::Impl::printAndShow(std::string_view text) {
  if (adapter->showsText()) teletypeWrite(memory, ports, text);
  print(text);
}

// --- The machine's own interface ----------------------------------------------------------------

Pc::Pc(const Config& config) : impl_(std::make_unique<Impl>(config)) {
  // CodeRun takes references to the machine and its parts, so it is made once impl_ is set. The
  // timer is already running by then, which is why the tick path must not use `code`.
  impl_->code = std::make_unique<CodeRun>(*this, *impl_, machineRow(config.kind).cycleHz);
}

// Defined here because the header only declares Impl, and unique_ptr needs the complete type to
// delete it.
Pc::~Pc() = default;

LoadResult Pc::load(std::span<const std::uint8_t> exeFile, std::span<const std::string> arguments) {
  return load(exeFile, arguments, {});
}

LoadResult Pc::load(std::span<const std::uint8_t> file, std::span<const std::string> arguments,
                    std::string_view fileName) {
  // The timer is already running and writes the tick count into this same memory, so loading holds
  // the processor's lock throughout.
  auto lock = impl_->cpu.hold();
  // The size is tested before the bytes, so an empty or one-byte file is simply not MZ. The
  // signature outranks the name: an MZ file called X.COM goes to loadProgram, and so does an
  // unsigned file called X.EXE.
  const bool mz = file.size() >= 2 && file[0] == 'M' && file[1] == 'Z';
  ProgramEntry entry;
  LoadResult result =
      !mz && isComName(fileName)
          ? loadComProgram(file, arguments, impl_->memory.conventional(), kProgramPrefixSegment,
                           &entry)
          : loadProgram(file, arguments, impl_->memory.conventional(), kProgramPrefixSegment,
                        &entry);
  // A refused file changes none of these, so a program loaded earlier stays the one runProgram
  // starts.
  if (result.ok) {
    impl_->programPrefix = kProgramPrefixSegment;
    impl_->loaded = true;
    impl_->entry = entry;
  }
  return result;
}

Pc::ProgramEnd Pc::runProgram() {
  if (!impl_->loaded) {
    return {.why = ProgramEnd::Why::Fault, .exitCode = kFaultExitCode, .fault = "no program loaded"};
  }
  // The program's own timer interrupt counts the ticks: the native services' timer thread stops.
  impl_->cpu.stop();
  // enter sets the starting state that run then executes from. The timer thread is not started
  // again after the run.
  impl_->code->enter(impl_->entry, impl_->programPrefix);
  return impl_->code->run();
}

std::uint64_t Pc::cycles() const { return impl_->code->cycles(); }

void Pc::setTrace(std::function<void(const MachineEvent&)> trace) {
  impl_->tracer = std::move(trace);
}

// A paragraph is 16 bytes, the step between neighbouring segments, so adding the prefix's
// paragraphs to its segment gives the first segment past it.
std::uint16_t Pc::imageSegment() const {
  return kProgramPrefixSegment + machine_services::kPrefixParagraphs;
}

void Pc::bindNative(machine_services::FarPtr where, std::function<void()> code) {
  auto lock = impl_->cpu.hold();
  // The key is the segment and offset as given, not the linear address: 1234h:0010h and
  // 1235h:0000h name the same byte but are different keys. Binding the same pair again replaces
  // the code.
  impl_->natives[Impl::key(where)] = std::move(code);
  lock.unlock();
  impl_->cpu.wakeTimer();
}

void Pc::pushKey(std::uint8_t code, std::uint8_t scan) {
  // Only a stroke the buffer accepts is counted; the code run is woken either way.
  if (impl_->keys.push(code, scan)) impl_->keyStrokes.fetch_add(1, std::memory_order_acq_rel);
  impl_->code->wake();
}

void Pc::closeKeys() {
  impl_->keys.close();
  impl_->code->wake();
}

void Pc::powerOff() {
  // The processor is switched off before the buffer closes. Closing ends a blocked key wait, and
  // biosKeyboard then calls stopIfOff; in the other order the program could take the Escape as a
  // real key.
  impl_->cpu.powerOff();
  impl_->keys.close();
  impl_->code->wake();
}

bool Pc::showsText() const {
  auto lock = impl_->cpu.hold();
  return impl_->adapter->showsText();
}

void Pc::setOutput(std::function<void(std::string_view)> sink) {
  std::lock_guard lock(impl_->hooksMutex);
  impl_->output = std::move(sink);
}

std::optional<int> Pc::exitCode() const {
  const int code = impl_->exitCode.load(std::memory_order_acquire);
  // Program codes are 0 to 255, so the initial -1 can only mean that the program has not ended.
  if (code < 0) return std::nullopt;
  return code;
}

Frame Pc::scanOut() const {
  std::unique_ptr<DisplayAdapter::Snapshot> snapshot;
  {
    // Only the capture holds the lock; rendering after it keeps the program from waiting while a
    // frame is converted.
    auto lock = impl_->cpu.hold();
    snapshot = impl_->adapter->capture();
  }
  return snapshot->render();
}

std::optional<TextScreen> Pc::scanOutText() const {
  std::unique_ptr<DisplayAdapter::Snapshot> snapshot;
  {
    auto lock = impl_->cpu.hold();
    snapshot = impl_->adapter->capture();
  }
  return snapshot->textScreen();
}

// Takes no lock, so a presenter can poll it often without holding up the program.
std::uint64_t Pc::displayVersion() const { return impl_->adapter->version(); }

std::uint64_t Pc::framePeriodNanos() const {
  auto lock = impl_->cpu.hold();
  return impl_->adapter->framePeriod();
}

void Pc::setWaitHook(std::function<void()> hook) {
  std::lock_guard lock(impl_->hooksMutex);
  impl_->waitHook = std::move(hook);
}

std::uint64_t Pc::emulatedMicros() const { return impl_->clock.nanos() / 1000; }

std::uint64_t Pc::ticksDelivered() const {
  // Native ticks and a code run's interrupts are counted apart. The sum counts none twice, because
  // runProgram stops the native timer first.
  return impl_->cpu.ticksDelivered() + impl_->code->timerInterrupts();
}

std::uint8_t Pc::peek(std::uint32_t linear) const {
  auto lock = impl_->cpu.hold();
  return impl_->memory.read(linear);
}

const std::uint8_t* Pc::videoMemory() const { return impl_->adapter->memory(); }

const DisplayAdapter& Pc::adapter() const { return *impl_->adapter; }

PortBus& Pc::ports() { return impl_->ports; }

// --- BIOS ---------------------------------------------------------------------------------------

void Pc::biosVideo(machine_services::Regs& r) {
  // A program that leaves its graphics mode without ever waiting ("/W00") still reached the
  // moment of its wait just before: the picture is what the presenter's hook should see.
  const bool setsMode = (r.ax >> 8) == video_bios::kSetMode || r.ax == video_bios::kVesaSetMode;
  // Any AH mode set made from a graphics mode counts, even one that asks for another graphics
  // mode.
  const bool leavesGraphics = (r.ax >> 8) == video_bios::kSetMode &&
                              impl_->bios->currentMode() != video_modes::kColourText &&
                              impl_->bios->currentMode() != video_modes::kMonoText;
  // This has to come before the Call, so that the hook runs outside the lock, and before the BIOS
  // changes the mode and with it the picture.
  if (leavesGraphics) impl_->reachedWait();
  impl_->trace({.kind = MachineEvent::Kind::Video, .in = r});
  Processor::Call call(impl_->cpu, 0);
  // The Call opens at no cost because the BIOS itself returns what the service took. It may also
  // change r, which is why the trace entry and setsMode are taken beforehand.
  call.addCost(impl_->bios->call(r));
  if (setsMode) impl_->drewGraphics.store(false, std::memory_order_relaxed);
}

void Pc::vesaWindowCall(machine_services::FarPtr function, machine_services::Regs& r) {
  impl_->trace({.kind = MachineEvent::Kind::VesaWindow, .in = {.bx = r.bx, .dx = r.dx}});
  Processor::Call call(impl_->cpu, 0);
  call.addCost(impl_->bios->windowCall(function, r));
}

machine_services::KeyStroke Pc::biosKeyboard(std::uint8_t ah) {
  impl_->trace({.kind = MachineEvent::Kind::Keyboard, .in = {.ax = static_cast<std::uint16_t>(ah << 8)}});
  switch (ah) {
    case machine_services::keyboard::kRead:
    case machine_services::keyboard::kExtendedRead: {
      impl_->reachedWait();
      Processor::Call call(impl_->cpu, cost::kBiosCall);
      call.leave();  // the processor idles with interrupts on while the key wait blocks
      // A host without threads cannot deliver a key while take blocks, so it idles here until one
      // is ready.
      if (impl_->cpu.onHost()) impl_->cpu.idleOnHost([this] { return impl_->keys.ready(); });
      const machine_services::KeyStroke key = impl_->keys.take();
      // The wait may have ended because the machine was switched off; this leaves by PoweredOff
      // before the stroke reaches the program.
      impl_->cpu.stopIfOff();
      return key;
    }
    case machine_services::keyboard::kCheck:
    case machine_services::keyboard::kExtendedCheck: {
      Processor::Call call(impl_->cpu, cost::kBiosCall);
      return impl_->keys.peek();
    }
    // Other functions cost the same call and answer with an empty stroke.
    default: {
      Processor::Call call(impl_->cpu, cost::kBiosCall);
      return {};
    }
  }
}

std::uint32_t Pc::biosTicks() {
  impl_->trace({.kind = MachineEvent::Kind::TimeOfDay});
  Processor::Call call(impl_->cpu, cost::kBiosCall);
  return impl_->tickCount();
}

// --- DOS ----------------------------------------------------------------------------------------

void Pc::dosPrint(std::string_view text) {
  // DOS strings end at a dollar sign, which is not printed: "Hi$x" shows "Hi" and is charged for
  // two characters. Without one the whole text is shown.
  const std::size_t end = text.find('$');
  const std::string_view shown = end == std::string_view::npos ? text : text.substr(0, end);
  MachineEvent event{.kind = MachineEvent::Kind::Dos, .in = {.ax = dos::call(dos::kPrintString)}};
  event.text = shown;
  impl_->trace(event);
  Processor::Call call(impl_->cpu, cost::kBiosCall + shown.size() * cost::kPortAccess);
  if (impl_->adapter->showsText()) teletypeWrite(impl_->memory, impl_->ports, shown);
  // The sink is the caller's code, so the Call is left before it runs.
  call.leave();
  impl_->print(shown);
}

void Pc::dosExit(std::uint8_t code) {
  impl_->trace({.kind = MachineEvent::Kind::Dos, .in = {.ax = dos::call(dos::kExit, code)}});
  { Processor::Call call(impl_->cpu, cost::kBiosCall); }
  // The Call above is closed in its own block, since exitWith may run the presenter's hook.
  impl_->exitWith(code);
}

std::uint16_t Pc::dosProgramPrefix() {
  impl_->trace({.kind = MachineEvent::Kind::Dos, .in = {.ax = dos::call(dos::kProgramPrefix)}});
  Processor::Call call(impl_->cpu, cost::kBiosCall);
  return impl_->programPrefix;
}

machine_services::FarPtr Pc::dosGetVector(std::uint8_t vector) {
  impl_->trace({.kind = MachineEvent::Kind::Dos, .in = {.ax = dos::call(dos::kGetVector, vector)}});
  Processor::Call call(impl_->cpu, cost::kBiosCall);
  return impl_->vector(vector);
}

void Pc::dosSetVector(std::uint8_t vector, machine_services::FarPtr handler) {
  impl_->trace({.kind = MachineEvent::Kind::Dos,
                .in = {.ax = dos::call(dos::kSetVector, vector), .dx = handler.offset},
                .ds = handler.segment});
  // Decided while the Call is open but used after it closes, because the hook must run outside the
  // lock.
  bool waitsOnTicks = false;
  {
    Processor::Call call(impl_->cpu, cost::kBiosCall);
    const auto at = static_cast<std::uint16_t>(vector * 4);
    impl_->memory.writeWord(0, at, handler.offset);
    impl_->memory.writeWord(0, static_cast<std::uint16_t>(at + 2), handler.segment);
    // The wait begins when the tick leads to the program's handler: bound native code, or any
    // handler of the program's own code outside the ROM.
    const bool own = impl_->code->running() ? handler.segment != system_rom::kSegment
                                            : impl_->natives.count(Impl::key(handler)) != 0;
    waitsOnTicks = vector == kUserTickVector && own;
  }
  // The new vector may change what tickHandlerInstalled answers, so the timer is woken to look
  // again, whichever vector was set.
  impl_->cpu.wakeTimer();
  if (waitsOnTicks) impl_->reachedWait();
}

// --- Ports, memory, interrupts ------------------------------------------------------------------

std::uint8_t Pc::portIn8(std::uint16_t port) {
  Processor::Call call(impl_->cpu, cost::kPortAccess);
  return impl_->ports.in(port);
}

std::uint16_t Pc::portIn16(std::uint16_t port) {
  Processor::Call call(impl_->cpu, cost::kPortAccess);
  // The low byte is read first: 34h and then 12h give 1234h. The two reads count as one port
  // access.
  const std::uint8_t low = impl_->ports.in(port);
  const std::uint8_t high = impl_->ports.in(static_cast<std::uint16_t>(port + 1));
  return static_cast<std::uint16_t>(low | (high << 8));
}

void Pc::Impl::tracePortWrite(std::uint16_t port, std::uint8_t value) {
  trace({.kind = MachineEvent::Kind::PortWrite, .port = port, .value = value});
}

void Pc::portOut8(std::uint16_t port, std::uint8_t value) {
  // Runs before the Call and the write, so the hook sees the picture the write is about to change.
  impl_->announcePortWrite(port, value);
  Processor::Call call(impl_->cpu, cost::kPortAccess);
  impl_->ports.out(port, value);
}

void Pc::portOutSequence(std::span<const machine_services::PortWrite> writes) {
  // One call for the whole run, charged for every write; it is cut only where the presenter's
  // hook has to run first, outside the lock, as before a single write.
  std::size_t next = 0;
  while (next < writes.size()) {
    if (impl_->portWriteReachesWait(writes[next].port, writes[next].value)) impl_->reachedWait();
    Processor::Call call(impl_->cpu, 0);
    const std::size_t first = next;
    // The first write of a run is made without asking again. A write that leaves graphics still
    // answers yes after the hook has run, so a test at the top of this loop would never get past
    // it. Later writes are tested one at a time, since the answer can depend on those before them.
    do {
      if (impl_->tracer) {
        impl_->trace({.kind = MachineEvent::Kind::PortWrite, .port = writes[next].port,
                      .value = writes[next].value});
      }
      impl_->ports.out(writes[next].port, writes[next].value);
      ++next;
    } while (next < writes.size() &&
             !impl_->portWriteReachesWait(writes[next].port, writes[next].value));
    // With five writes of which the fourth reaches the wait, the runs are three and two long, and
    // each is charged for its own length.
    call.addCost((next - first) * cost::kPortAccess);
  }
}

void Pc::portOut16(std::uint16_t port, std::uint16_t value) {
  const auto next = static_cast<std::uint16_t>(port + 1);
  impl_->trace({.kind = MachineEvent::Kind::PortWrite, .port = port,
                .value = static_cast<std::uint8_t>(value & 0xFF)});
  impl_->trace({.kind = MachineEvent::Kind::PortWrite, .port = next,
                .value = static_cast<std::uint8_t>(value >> 8)});
  Processor::Call call(impl_->cpu, cost::kPortAccess);
  // The low byte goes out first, which lets one word set an index and its data register: 0F02h to
  // port 3C4h puts 02h in 3C4h and then 0Fh in 3C5h.
  impl_->ports.out(port, static_cast<std::uint8_t>(value & 0xFF));
  impl_->ports.out(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
}

void Pc::ioDelay() { Processor::Call call(impl_->cpu, cost::kIoDelay); }

std::uint8_t Pc::readByte(std::uint16_t segment, std::uint16_t offset) {
  Processor::Call call(impl_->cpu, cost::kMemoryAccess);
  return impl_->memory.read(segment, offset);
}

std::uint16_t Pc::readWord(std::uint16_t segment, std::uint16_t offset) {
  Processor::Call call(impl_->cpu, cost::kMemoryAccess);
  return impl_->memory.readWord(segment, offset);
}

void Pc::writeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  Processor::Call call(impl_->cpu, cost::kMemoryAccess);
  impl_->memory.write(segment, offset, value);
  impl_->noteMemoryWrite(linearAddress(segment, offset), 1);
}

void Pc::writeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  Processor::Call call(impl_->cpu, cost::kMemoryAccess);
  impl_->memory.writeWord(segment, offset, value);
  impl_->noteMemoryWrite(linearAddress(segment, offset), 2);
}

void Pc::readBytes(std::uint16_t segment, std::uint16_t offset, std::uint8_t* into,
                   std::uint16_t count) {
  // The count is widened before the product, so a large block's cost is worked out in 64 bits.
  // `into` must have room for `count` bytes.
  Processor::Call call(impl_->cpu, std::uint64_t{count} * cost::kMemoryAccess);
  impl_->memory.read(segment, offset, into, count);
}

void Pc::writeBytes(std::uint16_t segment, std::uint16_t offset, const std::uint8_t* from,
                    std::uint16_t count) {
  Processor::Call call(impl_->cpu, std::uint64_t{count} * cost::kMemoryAccess);
  impl_->memory.write(segment, offset, from, count);
  impl_->noteMemoryWrite(linearAddress(segment, offset), count);
}

void Pc::copyBlock(std::uint16_t dstSegment, std::uint16_t dstOffset, std::uint16_t srcSegment,
                   std::uint16_t srcOffset, std::uint16_t count) {
  // The destination alone sets the rate: a copy out of video memory into RAM is charged as RAM.
  // The same answer later decides whether the program has drawn.
  const bool toVideo = AddressSpace::inVideoWindow(linearAddress(dstSegment, dstOffset), count);
  Processor::Call call(impl_->cpu,
                       std::uint64_t{count} * (toVideo ? cost::kVideoBytePer : cost::kRamBytePer));
  impl_->memory.copy(dstSegment, dstOffset, srcSegment, srcOffset, count);
  if (toVideo) impl_->noteVideoWrite();
}

void Pc::fillWords(std::uint16_t segment, std::uint16_t offset, std::uint16_t word,
                   std::uint16_t count) {
  Processor::Call call(impl_->cpu, std::uint64_t{count} * 2 * cost::kVideoBytePer);
  for (std::uint32_t i = 0; i < count; ++i) {
    // The cast wraps the offset inside the segment: from FFFEh the second word lands at 0000h.
    impl_->memory.writeWord(segment, static_cast<std::uint16_t>(offset + 2 * i), word);
  }
  // The length is worked out in 32 bits, as 40,000 words are 80,000 bytes, more than 16 bits hold.
  impl_->noteMemoryWrite(linearAddress(segment, offset), std::uint32_t{count} * 2);
}

// Bound tick code does not run until interrupts are enabled again, so a program can guard data it
// shares with its handler between the two calls.
void Pc::disableInterrupts() {
  Processor::Call call(impl_->cpu, cost::kInterruptFlag);
  impl_->cpu.setInterruptFlag(false);
}

void Pc::enableInterrupts() {
  Processor::Call call(impl_->cpu, cost::kInterruptFlag);
  impl_->cpu.setInterruptFlag(true);
}

void Pc::waitForInterrupt() {
  Processor::Call call(impl_->cpu, cost::kInterruptFlag);  // the STI; the CLI after it is free
  call.halt();
}

}  // namespace pc
