#pragma once
// The processor as the services see it: one program thread at a time, the interrupt flag, and
// the timer interrupt, which a thread of its own delivers between service calls, never while
// interrupts are off and never two at once. A service call that finds a tick due waits until
// the timer thread has delivered it, as a processor takes an interrupt between two instructions.
// On a host without threads for the machine (the clock's IdleHost) there is no timer thread: the
// program's own calls deliver the ticks that fall due, and its waits idle on the host.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "pc/board/emulated_clock.h"
#include "pc/processor_lock.h"

namespace pc {

// Thrown into the program's thread by every service once the machine is switched off: the
// program stops where it is, and its thread unwinds back to whoever started it.
struct PoweredOff {};

class Processor {
 public:
  // The timer runs at 1193182 / 65536 Hz, about 18.2065 ticks a second.
  static constexpr std::uint64_t kTickNanos = 54'925'401;

  struct Hooks {
    // The BIOS timer interrupt: runs on the timer thread, with the processor held.
    std::function<void()> timerTick;
    // Whether native code waits on the user tick vector (fast mode then skips idle time).
    std::function<bool()> tickHandlerInstalled;
  };

  Processor(EmulatedClock& clock, Hooks hooks);
  ~Processor();
  Processor(const Processor&) = delete;
  Processor& operator=(const Processor&) = delete;

  void start();
  void stop();

  // One service call of the program: holds the processor from construction to destruction (or
  // to `leave`), then charges `cost` and paces the calling thread. Inside a tick handler it only
  // charges the cost, because the handler already holds the processor. The common call (the
  // processor free, no tick due, the machine on, the fast clock) goes without leaving the caller.
  class Call {
   public:
    Call(Processor& cpu, std::uint64_t cost)
        : cpu_(cpu), cost_(cost), lock_(cpu.mutex_, std::defer_lock), nested_(tlsHeld_) {
      if (nested_) return;
      if (cpu_.poweredOff() || !lock_.try_lock() || cpu_.enteringTakesWork()) enter();
    }
    // Forced inline: left to itself the compiler makes the end of every service a call of its own.
    [[gnu::always_inline]] ~Call() {
      if (nested_) {
        cpu_.clock_.charge(cost_);
        return;
      }
      if (!lock_.owns_lock()) lock_.lock();
      const std::uint64_t now = cpu_.clock_.charge(cost_);
      if (cpu_.skipHeldBack_ || now >= cpu_.nextTickAt_) {
        finish();
        return;
      }
      lock_.unlock();
      if (!cpu_.poweredOff()) cpu_.clock_.pace();
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    // Gives the processor up before a blocking wait; the cost is still charged at the end.
    void leave();
    void addCost(std::uint64_t cost) { cost_ += cost; }
    // HLT between STI and CLI: charges the cost so far, enables interrupts, gives the processor
    // up until the timer has delivered an interrupt (or the machine is switched off) and disables
    // them again. The idle time is the timer's; nothing more is charged for it.
    void halt();

   private:
    // Entering when the machine is off, the processor is busy or a tick is due.
    void enter();
    // Leaving (the cost charged) when a tick is due or the timer holds back its idle skip.
    void finish();

    Processor& cpu_;
    std::uint64_t cost_;
    std::unique_lock<ProcessorLock> lock_;
    bool nested_;
  };

  // The interrupt flag; call inside a Call. Disabling from the program waits for a running handler
  // (the Call does); from inside a handler it only sets the flag.
  void setInterruptFlag(bool enabled);

  // Holds the processor for the machine's own work (not the program's): no tick is taken.
  std::unique_lock<ProcessorLock> hold();

  // Holds the processor while the program's own code runs a slice of instructions on this
  // thread: the services its service instructions call only charge their cost, as from a tick
  // handler, and never throw; `hold` on this thread takes nothing.
  class CodeSlice {
   public:
    explicit CodeSlice(Processor& cpu) : lock_(cpu.mutex_) { tlsHeld_ = true; }
    ~CodeSlice() { tlsHeld_ = false; }
    CodeSlice(const CodeSlice&) = delete;
    CodeSlice& operator=(const CodeSlice&) = delete;

   private:
    std::unique_lock<ProcessorLock> lock_;
  };

  // A blocking wait of the program on a host without threads, with the processor given up: idles
  // on the host until `done` holds or the machine is switched off, delivering the ticks that fall
  // due meanwhile (interrupts permitting). In the fast clock idle time is skipped to the next tick
  // while native code waits on the user tick vector.
  void idleOnHost(const std::function<bool()>& done);
  bool onHost() const { return clock_.host() != nullptr; }

  // Has the timer look again at what it waits for (after the user tick vector changed).
  void wakeTimer() { timerWake_.notify_one(); }

  // Switches the processor off: from now on every service call of the program (not of a tick
  // handler) throws PoweredOff. Ticks are delivered only to native code waiting on the user tick
  // vector, as fast as they go, so that a program waiting on its handler reaches a service call.
  void powerOff();
  bool poweredOff() const { return off_.load(std::memory_order_acquire); }
  // Throws PoweredOff on the program's thread when the processor is off.
  void stopIfOff() const;

  static bool inInterrupt() { return tlsInInterrupt_; }
  std::uint64_t ticksDelivered() const { return ticksDelivered_.load(std::memory_order_acquire); }

 private:
  void run();
  bool tickDue() const { return clock_.nanos() >= nextTickAt_; }
  // Whether a Call that has just taken the processor has more to do than go on: stop when the
  // machine was switched off meanwhile, or take the ticks that are due.
  bool enteringTakesWork() const { return poweredOff() || (interruptsEnabled_ && tickDue()); }
  void deliverDueTicks();
  void deliverOne();
  // In the fast clock a tick with no native code to run is only the BIOS count: the program's
  // own call takes it, without handing the processor to the timer thread and back.
  bool takesTickItself() const;
  bool tickHandlerWaits() const { return hooks_.tickHandlerInstalled && hooks_.tickHandlerInstalled(); }
  // One turn of idleOnHost: the ticks due now (in the fast clock, after skipping to the next one
  // when `skipToTick`), with the processor held. Returns when the host should be asked again.
  EmulatedClock::WallClock::time_point deliverOnHost(bool skipToTick);

  EmulatedClock& clock_;
  Hooks hooks_;
  ProcessorLock mutex_;
  std::condition_variable_any timerWake_;
  std::condition_variable_any delivered_;
  bool interruptsEnabled_ = true;  // guarded by mutex_
  bool stop_ = false;              // guarded by mutex_
  std::uint64_t nextTickAt_ = kTickNanos;  // guarded by mutex_: when the next tick falls due
  bool skipHeldBack_ = false;      // guarded by mutex_: fast idle skip waits for a program call
  std::atomic<int> waiting_{0};    // program threads waiting to enter
  bool halted_ = false;            // guarded by mutex_: the program waits in a halt
  bool resuming_ = false;          // guarded by mutex_: a halt ended by a tick, not yet left
  std::atomic<bool> off_{false};
  std::atomic<std::uint64_t> ticksDelivered_{0};
  std::thread thread_;
  // This thread runs a tick handler (it holds the processor for the timer).
  static constinit thread_local bool tlsInInterrupt_;
  // This thread holds the processor for a tick handler or a slice of the program's code.
  static constinit thread_local bool tlsHeld_;
};

}  // namespace pc
