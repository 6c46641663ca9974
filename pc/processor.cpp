#include "pc/processor.h"

namespace pc {

constinit thread_local bool Processor::tlsInInterrupt_ = false;
constinit thread_local bool Processor::tlsHeld_ = false;

Processor::Processor(EmulatedClock& clock, Hooks hooks) : clock_(clock), hooks_(std::move(hooks)) {}

Processor::~Processor() { stop(); }

void Processor::start() {
  if (onHost()) return;  // the program's own calls deliver the ticks
  if (!thread_.joinable()) thread_ = std::thread(&Processor::run, this);
}

void Processor::stop() {
  if (onHost()) return;  // no timer thread; and a program left by PoweredOff may hold the lock
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  timerWake_.notify_all();
  delivered_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Processor::powerOff() {
  {
    std::lock_guard lock(mutex_);
    off_.store(true, std::memory_order_release);
  }
  timerWake_.notify_all();
  delivered_.notify_all();
}

void Processor::stopIfOff() const {
  if (!tlsHeld_ && poweredOff()) throw PoweredOff{};
}

std::unique_lock<ProcessorLock> Processor::hold() {
  std::unique_lock lock(mutex_, std::defer_lock);
  if (!tlsHeld_) lock.lock();
  return lock;
}

void Processor::Call::enter() {
  cpu_.stopIfOff();
  if (!lock_.owns_lock() && !lock_.try_lock()) {
    // The timer, which holds the processor, must not skip idle time while the program waits.
    cpu_.waiting_.fetch_add(1, std::memory_order_acq_rel);
    lock_.lock();
    cpu_.waiting_.fetch_sub(1, std::memory_order_acq_rel);
  }
  while (!cpu_.stop_ && !cpu_.poweredOff() && cpu_.interruptsEnabled_ && cpu_.tickDue()) {
    if (cpu_.takesTickItself()) {
      cpu_.deliverOne();
      continue;
    }
    cpu_.timerWake_.notify_one();
    cpu_.delivered_.wait(lock_);
  }
  cpu_.stopIfOff();
}

void Processor::Call::leave() {
  if (lock_.owns_lock()) lock_.unlock();
}

void Processor::Call::finish() {
  const bool wake = cpu_.skipHeldBack_ || (cpu_.tickDue() && !cpu_.takesTickItself());
  cpu_.skipHeldBack_ = false;
  lock_.unlock();
  if (wake) cpu_.timerWake_.notify_one();
  if (cpu_.poweredOff()) return;
  cpu_.clock_.pace();
  if (cpu_.onHost() && cpu_.clock_.fast()) cpu_.clock_.host()->breathe();
}

void Processor::Call::halt() {
  if (nested_) return;  // a handler does not halt; it returns
  cpu_.clock_.charge(cost_);
  cost_ = 0;
  cpu_.interruptsEnabled_ = true;
  if (cpu_.onHost()) {
    const std::uint64_t before = cpu_.ticksDelivered();
    cpu_.halted_ = true;
    lock_.unlock();
    cpu_.idleOnHost([&] { return cpu_.ticksDelivered() != before; });
    lock_.lock();
    cpu_.halted_ = false;
    cpu_.resuming_ = false;
    cpu_.interruptsEnabled_ = false;
    cpu_.stopIfOff();
    return;
  }
  cpu_.halted_ = true;
  const std::uint64_t before = cpu_.ticksDelivered();
  cpu_.timerWake_.notify_one();
  cpu_.delivered_.wait(lock_, [&] {
    return cpu_.stop_ || cpu_.poweredOff() || cpu_.ticksDelivered() != before;
  });
  cpu_.halted_ = false;
  cpu_.resuming_ = false;
  cpu_.interruptsEnabled_ = false;
  cpu_.stopIfOff();
}

void Processor::setInterruptFlag(bool enabled) {
  interruptsEnabled_ = enabled;
  if (!enabled || tlsHeld_) return;
  // A tick that fell due meanwhile is the Call's to announce when it ends; in the fast clock the
  // timer needs waking only to skip idle time for native code waiting on the user tick vector.
  const bool timerWaits = !clock_.fast() || (hooks_.tickHandlerInstalled && hooks_.tickHandlerInstalled());
  if (timerWaits) timerWake_.notify_one();
}

bool Processor::takesTickItself() const {
  return onHost() || (clock_.fast() && !tickHandlerWaits());
}

void Processor::idleOnHost(const std::function<bool()>& done) {
  IdleHost& host = *clock_.host();
  // A halt always ends with a tick; a key wait skips idle time only as the timer thread would.
  const bool halting = halted_;  // guarded by mutex_, but only this thread writes it
  while (!done() && !poweredOff()) {
    const auto next = deliverOnHost(halting);
    const bool skipped = clock_.fast() && next != EmulatedClock::WallClock::time_point::max();
    if (skipped) host.breathe();  // the fast clock passed a tick
    if (done() || poweredOff()) return;
    if (!skipped) clock_.discountWallTime(host.idleUntil(next));
  }
}

EmulatedClock::WallClock::time_point Processor::deliverOnHost(bool skipToTick) {
  std::unique_lock lock(mutex_);
  if (!clock_.fast()) {
    clock_.charge(0);  // idle time passes with the wall clock
  } else if (interruptsEnabled_ && (skipToTick || tickHandlerWaits())) {
    clock_.advanceTo(nextTickAt_);
  }
  while (interruptsEnabled_ && tickDue()) deliverOne();
  // With interrupts off only a key or the switch-off can end the wait.
  if (!interruptsEnabled_) return EmulatedClock::WallClock::time_point::max();
  if (!clock_.fast()) return clock_.wallTimeOf(nextTickAt_);
  const bool skips = skipToTick || tickHandlerWaits();
  return skips ? EmulatedClock::WallClock::now() : EmulatedClock::WallClock::time_point::max();
}

void Processor::deliverOne() {
  nextTickAt_ += kTickNanos;
  tlsInInterrupt_ = true;
  tlsHeld_ = true;
  interruptsEnabled_ = false;  // taking the interrupt clears the flag; the handler may set it
  ticksDelivered_.fetch_add(1, std::memory_order_acq_rel);
  if (hooks_.timerTick) hooks_.timerTick();
  interruptsEnabled_ = true;  // the return from interrupt restores the flags of the interrupted code
  tlsInInterrupt_ = false;
  tlsHeld_ = false;
  // A halted program goes on with its next instruction before the timer skips any more time.
  if (halted_) resuming_ = true;
}

void Processor::deliverDueTicks() {
  // Ticks that fell due while interrupts were off come now, one after another: none is lost.
  while (!stop_ && !poweredOff() && interruptsEnabled_ && tickDue()) deliverOne();
  delivered_.notify_all();
}

void Processor::run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (poweredOff()) {
      if (interruptsEnabled_ && hooks_.tickHandlerInstalled && hooks_.tickHandlerInstalled()) {
        // Switched off while the program waits on its tick handler: the ticks it waits for come
        // at once, so that it goes on to its next service call, where it stops.
        clock_.advanceTo(nextTickAt_);
        deliverOne();
        delivered_.notify_all();
        lock.unlock();
        std::this_thread::yield();
        lock.lock();
        continue;
      }
      timerWake_.wait(lock);
      continue;
    }
    if (interruptsEnabled_ && tickDue()) {
      deliverDueTicks();
      continue;
    }
    if (clock_.fast()) {
      const bool handlerWaits = interruptsEnabled_ && hooks_.tickHandlerInstalled &&
                                hooks_.tickHandlerInstalled();
      const bool programBusy = waiting_.load(std::memory_order_acquire) != 0 || resuming_;
      if (handlerWaits && !programBusy) {
        // Nothing to wait for but the next tick: let its time pass at once.
        clock_.advanceTo(nextTickAt_);
        deliverDueTicks();
        lock.unlock();
        std::this_thread::yield();
        lock.lock();
        continue;
      }
      skipHeldBack_ = handlerWaits;
      timerWake_.wait(lock);
      continue;
    }
    const auto due = clock_.wallTimeOf(nextTickAt_);
    if (EmulatedClock::WallClock::now() >= due) {
      clock_.advanceTo(nextTickAt_);  // idle time passes with the wall clock
      if (!interruptsEnabled_) timerWake_.wait(lock);
      continue;
    }
    timerWake_.wait_until(lock, due);
  }
}

}  // namespace pc
