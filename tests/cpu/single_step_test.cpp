// The recorded single-step tests of a real 8086: one ctest test per file, each test of the file
// run on a fresh processor over 1 MB of RAM, once through the page map and once through the
// bus (which also shows that nothing is written but the bytes the test checks). Registers are
// compared in full, FLAGS under the file's mask, and memory byte by byte.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/cpu/cpu8086.h"
#include "tests/cpu/flat_bus.h"
#include "tests/cpu/json_reader.h"

namespace cpu_tests {
namespace {

using pc::cpu::Cpu;
using pc::cpu::Registers;
using pc::cpu::StopReason;

std::string suiteFolder() {
  const char* set = std::getenv("CPU8086_TESTS");
  return set && *set ? set : CPU8086_TESTS_DEFAULT;
}

std::string readGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot open " + path);
  std::string text;
  char buffer[1 << 16];
  int n = 0;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  const bool failed = n < 0;
  gzclose(file);
  if (failed) throw std::runtime_error("cannot read " + path);
  return text;
}

std::string readPlain(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot open " + path);
  std::string text;
  char buffer[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

// A file of the suite by its name's stem, "XX" or "XX_R" (the file is XX.R.json.gz).
struct SuiteFile {
  std::string stem;
};

void PrintTo(const SuiteFile& file, std::ostream* out) { *out << file.stem; }

// The files of the suite: one per opcode, one per reg field for the groups. The prefixes, WAIT,
// HLT, MOVSB, MOVSW and 0Fh have none; of FEh only /0 and /1 do.
std::vector<SuiteFile> suiteFiles() {
  const std::vector<int> none = {0x0F, 0x26, 0x2E, 0x36, 0x3E, 0x9B, 0xA4, 0xA5, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4};
  const std::vector<int> groups = {0x80, 0x81, 0x82, 0x83, 0xD0, 0xD1, 0xD2, 0xD3, 0xF6, 0xF7, 0xFF};
  std::vector<SuiteFile> files;
  char name[8];
  for (int op = 0; op < 256; ++op) {
    if (std::count(none.begin(), none.end(), op)) continue;
    const bool group = std::count(groups.begin(), groups.end(), op) != 0;
    const int regs = op == 0xFE ? 2 : group ? 8 : 0;
    if (regs == 0) {
      std::snprintf(name, sizeof name, "%02X", op);
      files.push_back({name});
    }
    for (int reg = 0; reg < regs; ++reg) {
      std::snprintf(name, sizeof name, "%02X_%d", op, reg);
      files.push_back({name});
    }
  }
  return files;
}

// The file's FLAGS mask from metadata.json: all bits unless it names the undefined ones.
std::uint16_t flagsMask(const JsonValue& metadata, const std::string& opcode, int reg) {
  const JsonValue* entry = metadata.at("opcodes").find(opcode);
  if (!entry) return 0xFFFF;
  if (reg >= 0) {
    if (const JsonValue* regs = entry->find("reg")) entry = regs->find(std::to_string(reg));
    if (!entry) return 0xFFFF;
  }
  const JsonValue* mask = entry->find("flags-mask");
  return mask ? static_cast<std::uint16_t>(mask->asUint()) : 0xFFFF;
}

void setRegisters(Registers& r, const JsonValue& regs) {
  const std::pair<const char*, std::uint16_t Registers::*> names[] = {
      {"ax", &Registers::ax}, {"bx", &Registers::bx}, {"cx", &Registers::cx}, {"dx", &Registers::dx},
      {"cs", &Registers::cs}, {"ss", &Registers::ss}, {"ds", &Registers::ds}, {"es", &Registers::es},
      {"sp", &Registers::sp}, {"bp", &Registers::bp}, {"si", &Registers::si}, {"di", &Registers::di},
      {"ip", &Registers::ip}, {"flags", &Registers::flags}};
  for (const auto& [name, field] : names)
    if (const JsonValue* v = regs.find(name)) r.*field = static_cast<std::uint16_t>(v->asUint());
}

std::string describe(const Registers& r) {
  char text[200];
  std::snprintf(text, sizeof text,
                "ax=%04X bx=%04X cx=%04X dx=%04X sp=%04X bp=%04X si=%04X di=%04X es=%04X cs=%04X ss=%04X "
                "ds=%04X ip=%04X flags=%04X",
                r.ax, r.bx, r.cx, r.dx, r.sp, r.bp, r.si, r.di, r.es, r.cs, r.ss, r.ds, r.ip, r.flags);
  return text;
}

// Runs one test; returns what differs, or an empty string.
std::string runOne(FlatBus& bus, const JsonValue& test, std::uint16_t mask, bool direct) {
  bus.mapPages(direct);
  bus.written.clear();
  const JsonValue& initial = test.at("initial");
  const JsonValue& final = test.at("final");
  for (const JsonValue& cell : initial.at("ram").items)
    bus.memory.at(cell.items.at(0).asUint()) = static_cast<std::uint8_t>(cell.items.at(1).asUint());
  Cpu cpu(bus);
  setRegisters(cpu.registers(), initial.at("regs"));
  Registers expected = cpu.registers();
  const std::uint16_t initialSp = expected.sp;
  setRegisters(expected, final.at("regs"));

  const StopReason reason = cpu.step();
  std::string fault;
  if (reason != StopReason::Cycles) fault = "stopped (" + std::to_string(static_cast<int>(reason)) + "); ";
  Registers got = cpu.registers();
  got.flags &= mask;
  expected.flags &= mask;
  std::string diff = fault;
  if (std::memcmp(&got, &expected, sizeof got) != 0)
    diff += "registers\n  got      " + describe(got) + "\n  expected " + describe(expected) + "\n";
  // An instruction that raised an interrupt (a divide error) stacked FLAGS with its undefined
  // bits as they were: those two bytes are compared under the mask too.
  const Registers& before = cpu.registers();
  std::uint32_t stackedFlags = FlatBus::kMemorySize;
  if (mask != 0xFFFF && expected.sp == static_cast<std::uint16_t>(initialSp - 6))
    stackedFlags = ((static_cast<std::uint32_t>(before.ss) << 4) + static_cast<std::uint16_t>(expected.sp + 4)) &
                   pc::cpu::kAddressMask;
  std::vector<std::uint32_t> checked;
  for (const JsonValue& cell : final.at("ram").items) {
    const std::uint32_t address = cell.items.at(0).asUint();
    const std::uint32_t value = cell.items.at(1).asUint();
    checked.push_back(address);
    std::uint8_t byteMask = 0xFF;
    if (address == stackedFlags) byteMask = static_cast<std::uint8_t>(mask);
    if (address == ((stackedFlags + 1) & pc::cpu::kAddressMask)) byteMask = static_cast<std::uint8_t>(mask >> 8);
    if (((bus.memory.at(address) ^ value) & byteMask) != 0)
      diff += "  memory " + std::to_string(address) + ": got " + std::to_string(bus.memory[address]) +
              " expected " + std::to_string(value) + "\n";
  }
  for (std::uint32_t address : bus.written)
    if (std::find(checked.begin(), checked.end(), address) == checked.end())
      diff += "  wrote " + std::to_string(address) + ", which the test does not check\n";
  // Leave the memory zero for the next test.
  for (const JsonValue& cell : initial.at("ram").items) bus.memory.at(cell.items.at(0).asUint()) = 0;
  for (std::uint32_t address : checked) bus.memory.at(address) = 0;
  for (std::uint32_t address : bus.written) bus.memory.at(address) = 0;
  return diff;
}

class SingleStep : public ::testing::TestWithParam<SuiteFile> {};

TEST_P(SingleStep, MatchesTheRecordedChip) {
  std::string stem = GetParam().stem;
  std::string opcode = stem.substr(0, 2);
  int reg = -1;
  if (stem.size() > 2) {
    reg = stem[3] - '0';
    stem[2] = '.';
  }
  const std::string folder = suiteFolder();
  JsonValue tests;
  JsonValue metadata;
  try {
    tests = parseJson(readGzip(folder + "/" + stem + ".json.gz"));
    metadata = parseJson(readPlain(folder + "/metadata.json"));
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  ASSERT_EQ(tests.kind, JsonValue::Kind::kArray);
  ASSERT_FALSE(tests.items.empty()) << stem << " holds no test";
  const std::uint16_t mask = flagsMask(metadata, opcode, reg);
  FlatBus bus;
  int failures = 0;
  for (const JsonValue& test : tests.items) {
    for (const bool direct : {true, false}) {
      const std::string diff = runOne(bus, test, mask, direct);
      if (diff.empty()) continue;
      ADD_FAILURE() << test.at("name").text << (direct ? " (page map)" : " (bus)") << "\n" << diff;
      if (++failures >= 5) FAIL() << "more failures left out";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SingleStep, ::testing::ValuesIn(suiteFiles()),
                         [](const auto& file) { return file.param.stem; });

}  // namespace
}  // namespace cpu_tests
