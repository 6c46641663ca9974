// The processor on the emulated PC in the fast clock: REP MOVSB and REP STOSB into display
// memory beside the native viewer's block copy into the same adapter, and the instructions a
// second of a tight loop, of a mix of register, memory and string instructions and of OUTs to
// the DAC.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace {

constexpr std::int64_t kScreenBytes = 64'000;
constexpr std::int64_t kBlocks = 100;  // copies or fills in each program run
constexpr std::int64_t kTightLoopInstructions = 1000 * (65'536 + 3);
constexpr std::int64_t kMixInstructions = 1000 * 1000 * 16;
constexpr std::int64_t kDacOuts = 1024 * 256 * 4;

std::vector<std::uint8_t> programFile(const std::string& name) {
  std::ifstream in(std::string(PROGRAMS_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

pc::Config fastVga() { return {.kind = pc::MachineKind::Vga, .clock = pc::ClockMode::Fast}; }

// Runs the program once a benchmark iteration, on a new machine each time.
void runProgram(benchmark::State& state, const std::string& name, std::int64_t itemsPerRun) {
  const std::vector<std::uint8_t> file = programFile(name);
  if (file.empty()) {
    state.SkipWithError(("no " + name).c_str());
    return;
  }
  for (auto _ : state) {
    pc::Pc machine(fastVga());
    machine.setOutput([](std::string_view) {});
    if (!machine.load(file, {}, name).ok) {
      state.SkipWithError("not loaded");
      return;
    }
    const pc::Pc::ProgramEnd end = machine.runProgram();
    if (end.why != pc::Pc::ProgramEnd::Why::Exited) state.SkipWithError(end.fault.c_str());
  }
  if (itemsPerRun > 0) state.SetItemsProcessed(state.iterations() * itemsPerRun);
}

void BM_NativeCopyIntoVga(benchmark::State& state) {
  for (auto _ : state) {
    pc::Pc machine(fastVga());
    machine_services::Regs mode{.ax = 0x0013};
    machine.biosVideo(mode);
    for (std::int64_t i = 0; i < kBlocks; ++i) {
      machine.copyBlock(0xA000, 0, 0x1800, 0, static_cast<std::uint16_t>(kScreenBytes));
    }
  }
  state.SetBytesProcessed(state.iterations() * kBlocks * kScreenBytes);
}
BENCHMARK(BM_NativeCopyIntoVga)->Unit(benchmark::kMillisecond);

void BM_RepMovsbIntoVga(benchmark::State& state) {
  runProgram(state, "rep_movsb_vga.com", 0);
  state.SetBytesProcessed(state.iterations() * kBlocks * kScreenBytes);
}
BENCHMARK(BM_RepMovsbIntoVga)->Unit(benchmark::kMillisecond);

void BM_RepStosbIntoVga(benchmark::State& state) {
  runProgram(state, "rep_stosb_vga.com", 0);
  state.SetBytesProcessed(state.iterations() * kBlocks * kScreenBytes);
}
BENCHMARK(BM_RepStosbIntoVga)->Unit(benchmark::kMillisecond);

void BM_TightLoop(benchmark::State& state) {
  runProgram(state, "tight_loop.com", kTightLoopInstructions);
}
BENCHMARK(BM_TightLoop)->Unit(benchmark::kMillisecond);

void BM_InstructionMix(benchmark::State& state) {
  runProgram(state, "instruction_mix.com", kMixInstructions);
}
BENCHMARK(BM_InstructionMix)->Unit(benchmark::kMillisecond);

// OUTs to the DAC's index and data ports, the writes of a viewer's fades.
void BM_DacOuts(benchmark::State& state) { runProgram(state, "dac_outs.com", kDacOuts); }
BENCHMARK(BM_DacOuts)->Unit(benchmark::kMillisecond);

// A fade-in on the VGA as the viewer does it, in 8086 code: how long it takes on the emulated
// machine (from its first DAC write to its exit), to set beside the native viewer's fade (the
// emulated_ms of draw_bench's BM_Fade8Bit).
void BM_FadeOnVga(benchmark::State& state) {
  const std::vector<std::uint8_t> file = programFile("fade_vga.com");
  double emulatedMs = 0;
  std::uint64_t fadeCycles = 0;
  for (auto _ : state) {
    pc::Pc machine(fastVga());
    if (!machine.load(file, {}, "fade_vga.com").ok) {
      state.SkipWithError("no fade_vga.com");
      return;
    }
    std::uint64_t startMicros = 0;
    std::uint64_t startCycles = 0;
    machine.setTrace([&](const pc::MachineEvent& event) {
      if (startMicros == 0 && event.kind == pc::MachineEvent::Kind::PortWrite) {
        startMicros = machine.emulatedMicros();
        startCycles = machine.cycles();
      }
    });
    machine.runProgram();
    emulatedMs = static_cast<double>(machine.emulatedMicros() - startMicros) / 1000.0;
    fadeCycles = machine.cycles() - startCycles;
  }
  state.counters["emulated_ms"] = emulatedMs;
  state.counters["cycles"] = static_cast<double>(fadeCycles);
}
BENCHMARK(BM_FadeOnVga)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
