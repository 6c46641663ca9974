// The 8086 processor on a flat 1 MB of RAM reached through the page map: instructions a second
// for a tight loop (DEC CX; JNZ) and for a mix of register, memory, stack and string
// instructions, and bytes a second for REP MOVSB and REP STOSB, into RAM and (as into display
// memory) into pages without a write pointer, one virtual write8 a byte.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "pc/cpu/cpu8086.h"

namespace {

using pc::cpu::Cpu;
using pc::cpu::StopReason;

class RamBus : public pc::cpu::Bus {
 public:
  explicit RamBus(bool writesDirect = true) : memory_(1u << 20, 0) {
    for (std::size_t page = 0; page < pc::cpu::kPageCount; ++page) {
      pages().read[page] = memory_.data() + page * pc::cpu::kPageSize;
      pages().write[page] = writesDirect ? memory_.data() + page * pc::cpu::kPageSize : nullptr;
    }
  }
  std::uint8_t read8(std::uint32_t address) override { return memory_[address]; }
  void write8(std::uint32_t address, std::uint8_t value) override { memory_[address] = value; }
  std::uint8_t in8(std::uint16_t) override { return 0xFF; }
  void out8(std::uint16_t, std::uint8_t) override {}
  void service(std::uint8_t, Cpu& cpu) override { cpu.requestStop(); }
  std::uint8_t acknowledgeInterrupt() override { return 0; }

  void load(std::uint32_t address, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) memory_[address++] = b;
  }

 private:
  std::vector<std::uint8_t> memory_;
};

constexpr std::uint16_t kCode = 0x0100;
constexpr std::uint64_t kNoLimit = UINT64_MAX;

// The end of each program: the service instruction, whose service stops the run.
constexpr std::initializer_list<std::uint8_t> kEnd = {pc::cpu::kServiceOpcode, pc::cpu::kServiceModRM, 0};

// Runs the program at F000:0100 to its end, `instructions` (the end counted) for each run.
void runProgram(benchmark::State& state, std::initializer_list<std::uint8_t> code, std::uint64_t instructions,
                std::uint64_t bytes = 0, bool writesDirect = true) {
  RamBus bus(writesDirect);
  bus.load((pc::cpu::kServiceSegment << 4) + kCode, code);
  bus.load((pc::cpu::kServiceSegment << 4) + kCode + static_cast<std::uint32_t>(code.size()), kEnd);
  double cycles = 0;
  for (auto _ : state) {
    Cpu cpu(bus);
    cpu.registers() = {.cx = 0, .sp = 0xFFFE, .si = 0, .di = 0, .es = 0x2000, .ss = 0x3000,
                       .ds = 0x1000, .ip = kCode, .flags = 0xF002};
    cpu.registers().cs = pc::cpu::kServiceSegment;
    if (cpu.run(kNoLimit) != StopReason::Requested) state.SkipWithError("the program did not end");
    cycles += static_cast<double>(cpu.cycles());
  }
  // The emulated 8086's clock rate these instructions ran at, by its documented timings.
  state.counters["emulated_hz"] = benchmark::Counter(cycles, benchmark::Counter::kIsRate);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * instructions));
  if (bytes) state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

constexpr std::uint64_t kLoops = 65536;  // CX counted down from 0

void BM_TightLoop(benchmark::State& state) {
  // L: DEC CX ; JNZ L
  runProgram(state, {0x49, 0x75, 0xFD}, kLoops * 2 + 1);
}
BENCHMARK(BM_TightLoop);

void BM_InstructionMix(benchmark::State& state) {
  runProgram(state,
             {
                 0x8B, 0x04,              // L: MOV AX,[SI]
                 0x01, 0xD8,              //    ADD AX,BX
                 0x89, 0x05,              //    MOV [DI],AX
                 0x31, 0xC2,              //    XOR DX,AX
                 0xD1, 0xE3,              //    SHL BX,1
                 0x43,                    //    INC BX
                 0xAC,                    //    LODSB
                 0xAA,                    //    STOSB
                 0x03, 0x68, 0x04,        //    ADD BP,[BX+SI+4]
                 0x50,                    //    PUSH AX
                 0x5A,                    //    POP DX
                 0x81, 0xE6, 0xFF, 0x7F,  //    AND SI,7FFFh
                 0xE2, 0xE8,              //    LOOP L
             },
             kLoops * 13 + 1);
}
BENCHMARK(BM_InstructionMix);

// A viewer's colour-table load, 16 times over: 256 entries of an index OUT and three XLATed
// components each, four entries a LOOP turn, into a bus that drops the OUTs.
void BM_ColourTableLoads(benchmark::State& state) {
  constexpr std::uint64_t kLoads = 16;
  constexpr std::uint64_t kTurn = 4 * 13 + 1;
  runProgram(state,
             {
                 0xBD, kLoads, 0x00,      //    MOV BP,16
                 0x31, 0xF6,              // N: XOR SI,SI
                 0xBB, 0x00, 0x80,        //    MOV BX,8000h
                 0xBA, 0xC8, 0x03,        //    MOV DX,3C8h
                 0x30, 0xE4,              //    XOR AH,AH
                 0xB9, 0x40, 0x00,        //    MOV CX,64
                 // L: four times MOV AL,AH ; OUT DX,AL ; INC DX ; three times (LODSB ; XLAT ;
                 // OUT DX,AL) ; DEC DX ; INC AH
                 0x88, 0xE0, 0xEE, 0x42, 0xAC, 0xD7, 0xEE, 0xAC, 0xD7, 0xEE, 0xAC, 0xD7, 0xEE, 0x4A, 0xFE, 0xC4,
                 0x88, 0xE0, 0xEE, 0x42, 0xAC, 0xD7, 0xEE, 0xAC, 0xD7, 0xEE, 0xAC, 0xD7, 0xEE, 0x4A, 0xFE, 0xC4,
                 0x88, 0xE0, 0xEE, 0x42, 0xAC, 0xD7, 0xEE, 0xAC, 0xD7, 0xEE, 0xAC, 0xD7, 0xEE, 0x4A, 0xFE, 0xC4,
                 0x88, 0xE0, 0xEE, 0x42, 0xAC, 0xD7, 0xEE, 0xAC, 0xD7, 0xEE, 0xAC, 0xD7, 0xEE, 0x4A, 0xFE, 0xC4,
                 0xE2, 0xBE,              //    LOOP L
                 0x4D,                    //    DEC BP
                 0x75, 0xAE,              //    JNZ N
             },
             1 + kLoads * (5 + 64 * kTurn + 2) + 1);
}
BENCHMARK(BM_ColourTableLoads);

constexpr std::uint16_t kBlock = 64000;

void BM_RepMovsb(benchmark::State& state) {
  // MOV CX,64000 ; REP MOVSB
  runProgram(state, {0xB9, kBlock & 0xFF, kBlock >> 8, 0xF3, 0xA4}, 3, kBlock);
}
BENCHMARK(BM_RepMovsb);

void BM_RepStosb(benchmark::State& state) {
  // MOV CX,64000 ; REP STOSB
  runProgram(state, {0xB9, kBlock & 0xFF, kBlock >> 8, 0xF3, 0xAA}, 3, kBlock);
}
BENCHMARK(BM_RepStosb);

void BM_RepMovsbThroughTheBus(benchmark::State& state) {
  runProgram(state, {0xB9, kBlock & 0xFF, kBlock >> 8, 0xF3, 0xA4}, 3, kBlock, false);
}
BENCHMARK(BM_RepMovsbThroughTheBus);

void BM_RepStosbThroughTheBus(benchmark::State& state) {
  runProgram(state, {0xB9, kBlock & 0xFF, kBlock >> 8, 0xF3, 0xAA}, 3, kBlock, false);
}
BENCHMARK(BM_RepStosbThroughTheBus);

}  // namespace

BENCHMARK_MAIN();
