/*
 * Checks the timer tick handler alone, then the timed wait that depends on it. The handler is
 * first called directly, one tick per case. For the wait, a Ticker calls it from a second thread,
 * started and stopped by the changes timedWait makes to vector 1Ch. The recorded machine events
 * then show the order of the steps and the number of ticks counted.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "picture/records/image_layout.h"
#include "picture/viewer.h"
#include "picture/wait.h"
#include "recording_machine.h"

namespace picture_test {
namespace {

TEST(TickHandler, CountsDownAndSeesKeysOnlyWithTheKeySwitch) {
  // A countdown of 0 stays 0 and makes no keyboard call, even with a key waiting. With the switch
  // on, 5 falls to 4 when no key waits, but straight to 0 with the key as exit code when one does.
  const struct {
    std::uint16_t countdown;
    bool keyEndsWait;
    bool keyWaiting;
    std::uint16_t after;
    std::uint8_t exitCode;
    int keyboardCalls;
  } cases[] = {{0, true, true, 0, 0, 0},   {5, false, true, 4, 0, 0},  {5, true, false, 4, 0, 1},
               {5, true, true, 0, 'A', 1}, {1, false, false, 0, 0, 0}, {1782, true, true, 0, 'A', 1}};
  for (const auto& c : cases) {
    RecordingMachine machine;
    if (c.keyWaiting) machine.keys.push_back({true, 'A', 0x1E});
    auto viewer = picture::createViewer();
    viewer->state.tickCountdown = c.countdown;
    viewer->state.keyEndsWait = c.keyEndsWait ? 0xFFFF : 0;
    picture::tickHandler(machine, *viewer);
    EXPECT_EQ(viewer->state.tickCountdown, c.after);
    EXPECT_EQ(viewer->state.exitCode, c.exitCode);
    int keyboardCalls = 0;
    for (const Event& e : machine.events) {
      if (e.kind == Event::Kind::Keyboard) {
        EXPECT_EQ(e.value, 0x01);
        ++keyboardCalls;
      }
    }
    EXPECT_EQ(keyboardCalls, c.keyboardCalls);
    EXPECT_EQ(machine.events.front(), sti());
    EXPECT_EQ(machine.keys.size(), c.keyWaiting ? 1u : 0u);  // the key stays in the buffer
  }
}

// Delivers timer ticks on a thread of its own while vector 1Ch points at the viewer's handler and
// the viewer's interrupt flag is set, as the timer does.
class Ticker {
 public:
  Ticker(RecordingMachine& machine, picture::Viewer& viewer) : machine_(machine), viewer_(viewer) {
    machine.vectors[0x1C] = machine_services::FarPtr{0xF000, 0xFF53};
    // The hook captures this, so the machine must not call it once the ticker is gone.
    machine.onSetVector = [this] {
      const bool ours = machine_.vectors[0x1C].offset == picture::kTickHandlerOffset;
      if (ours && !thread_.joinable()) {
        thread_ = std::thread([this] {
          while (!stop_) {
            if (machine_.interrupt([this] { picture::tickHandler(machine_, viewer_); })) ++ticks_;
            // The pause is far shorter than a real timer period: 1782 ticks need at least about 36
            // ms.
            std::this_thread::sleep_for(std::chrono::microseconds(20));
          }
        });
      } else if (!ours && thread_.joinable()) {
        // Joining inside the hook means no tick is still running when the vector change returns.
        // The flag is not cleared again, so a Ticker serves one wait.
        stop_ = true;
        thread_.join();
      }
    };
  }
  // Covers a wait that leaves its vector installed: destroying a joinable std::thread would
  // terminate the test program.
  ~Ticker() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  int ticks() const { return ticks_; }

 private:
  RecordingMachine& machine_;
  picture::Viewer& viewer_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> ticks_{0};
};

TEST(TimedWait, InstallsWaitsAndRestoresTheVector) {
  for (bool keyEndsWait : {false, true}) {
    RecordingMachine machine;
    machine.keys.push_back({true, 'x', 0x2D});
    auto viewer = picture::createViewer();
    viewer->codeSegment = 0x0810;
    viewer->state.waitSeconds = 5;
    viewer->state.keyEndsWait = keyEndsWait ? 0xFFFF : 0;
    {
      Ticker ticker(machine, *viewer);
      picture::timedWait(machine, *viewer);
      // Five seconds at 18 ticks each make 90. More can arrive between the countdown reaching 0
      // and the vector being restored, hence no exact count; a key may end the wait sooner.
      if (!keyEndsWait) {
        EXPECT_GE(ticker.ticks(), 90);
      }
    }
    const std::vector<Event> events = machine.snapshot();
    Event set{Event::Kind::SetVector, 0x1C};
    set.pointer = machine_services::FarPtr{0x0810, picture::kTickHandlerOffset};
    Event restore{Event::Kind::SetVector, 0x1C};
    restore.pointer = machine_services::FarPtr{0xF000, 0xFF53};
    // Only the start and end of the record have fixed positions; what lies between varies with the
    // ticks delivered.
    EXPECT_EQ(events[0], cli());
    EXPECT_EQ(events[1], (Event{Event::Kind::GetVector, 0x1C}));
    EXPECT_EQ(events[2], sti());
    EXPECT_EQ(events[3], cli());
    EXPECT_EQ(events[4], set);
    EXPECT_EQ(events[events.size() - 2], restore);
    EXPECT_EQ(events[events.size() - 3], cli());
    EXPECT_EQ(events.back(), sti());
    EXPECT_EQ(viewer->state.tickCountdown, 0);
    EXPECT_EQ(viewer->state.exitCode, keyEndsWait ? 'x' : 0);
    EXPECT_EQ(machine.keys.size(), 1u);  // never taken out of the buffer
  }
}

TEST(TimedWait, NinetyNineSecondsIs1782Ticks) {
  RecordingMachine machine;
  auto viewer = picture::createViewer();
  viewer->state.waitSeconds = 99;
  // No key is queued, so the switch shortens nothing but makes each counted tick leave a keyboard
  // event. Ticks arriving at countdown 0 leave none, which keeps the total exact.
  viewer->state.keyEndsWait = 0xFFFF;
  std::atomic<int> seen{0};
  {
    Ticker ticker(machine, *viewer);
    picture::timedWait(machine, *viewer);
  }
  for (const Event& e : machine.snapshot()) seen += e.kind == Event::Kind::Keyboard ? 1 : 0;
  EXPECT_EQ(seen.load(), 1782);  // one key check for every counted tick
}

}  // namespace
}  // namespace picture_test
