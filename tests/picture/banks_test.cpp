#include <gtest/gtest.h>

#include <vector>

#include "picture/display/banks.h"
#include "picture/display/modes.h"
#include "picture/image_layout.h"
#include "recording_machine.h"
#include "picture/viewer.h"

namespace picture_test {
namespace {

using picture::AdapterKind;

struct BankCase {
  const char* name;
  AdapterKind kind;
  std::uint16_t bankWord;
  std::vector<std::uint8_t> inputs;  // what the read of the chipset register gives
  std::vector<Event> expected;
};

void PrintTo(const BankCase& c, std::ostream* os) { *os << c.name; }

class BankSequences : public ::testing::TestWithParam<BankCase> {};

TEST_P(BankSequences, ProgramOnceThenNotAgain) {
  const BankCase& c = GetParam();
  RecordingMachine machine;
  auto viewer = picture::createViewer();
  viewer->state.adapter = c.kind;
  viewer->layout.atiExtendedPort = 0x01CE;
  for (std::uint8_t v : c.inputs) {
    machine.portInputs[c.kind == AdapterKind::Ati ? 0x01CF : 0x03CF].push_back(v);
  }
  picture::selectBank(machine, *viewer, c.bankWord);
  EXPECT_EQ(describe(machine.events), describe(c.expected));
  EXPECT_EQ(viewer->layout.currentBank, c.bankWord & 0xFF);

  machine.clearEvents();
  picture::selectBank(machine, *viewer, static_cast<std::uint16_t>(c.bankWord ^ 0xFF00));
  EXPECT_TRUE(machine.events.empty()) << describe(machine.events);
}

INSTANTIATE_TEST_SUITE_P(
    Chipsets, BankSequences,
    ::testing::Values(
        BankCase{"Paradise", AdapterKind::Paradise, 0xFF03, {},
                 {out16(0x3CE, 0x050F), out16(0x3CE, 0x3009)}},
        BankCase{"ParadiseBank17", AdapterKind::Paradise, 0x0011, {},
                 {out16(0x3CE, 0x050F), out16(0x3CE, 0x1009)}},
        BankCase{"Ati", AdapterKind::Ati, 0x0003, {0xFF},
                 {cli(), out8(0x1CE, 0xB2), in8(0x1CF), out16(0x1CE, 0xE7B2), sti()}},
        BankCase{"AtiKeepsOtherBits", AdapterKind::Ati, 0x0001, {0x1E},
                 {cli(), out8(0x1CE, 0xB2), in8(0x1CF), out16(0x1CE, 0x02B2), sti()}},
        BankCase{"Trident", AdapterKind::Trident8900, 0x0001, {0x01},
                 {cli(), out8(0x3CE, 0x06), in8(0x3CF), out16(0x3CE, 0x0506), out8(0x3C4, 0x0B),
                  in8(0x3C5), out16(0x3C4, 0x030E), sti()}},
        BankCase{"TridentBank2", AdapterKind::Trident8900, 0x0002, {0x04},
                 {cli(), out8(0x3CE, 0x06), in8(0x3CF), out16(0x3CE, 0x0406), out8(0x3C4, 0x0B),
                  in8(0x3C5), out16(0x3C4, 0x000E), sti()}},
        BankCase{"Tseng", AdapterKind::Tseng4000, 0x0003, {},
                 {out8(0x3BF, 0x03), out8(0x3D8, 0xA0), out8(0x3CD, 0x33)}},
        BankCase{"TsengBank18", AdapterKind::Tseng4000, 0x0012, {},
                 {out8(0x3BF, 0x03), out8(0x3D8, 0xA0), out8(0x3CD, 0x22)}},
        BankCase{"Oak", AdapterKind::Oak, 0x0002, {}, {out16(0x3DE, 0x2211)}},
        BankCase{"OakBank31", AdapterKind::Oak, 0xFF1F, {}, {out16(0x3DE, 0xFF11)}},
        BankCase{"Vga", AdapterKind::Vga, 0x0001, {}, {}}));

TEST(SelectBank, FirstCallAfterModeSetProgramsEvenBankZero) {
  RecordingMachine machine;
  auto viewer = picture::createViewer();
  viewer->state.adapter = AdapterKind::Oak;
  machine.video = [](RecordingMachine&, picture::Regs&) {};
  ASSERT_TRUE(picture::setDisplayMode(machine, *viewer, AdapterKind::Oak, 8));
  machine.clearEvents();
  picture::selectBank(machine, *viewer, 0x0000);
  EXPECT_EQ(describe(machine.events), describe(std::vector<Event>{out16(0x3DE, 0x0011)}));
}

struct VesaWindow {
  std::uint16_t functionSegment;
  std::uint16_t granularity;
  std::uint16_t bank;
  std::uint16_t position;
};

class VesaBanks : public ::testing::TestWithParam<VesaWindow> {};

TEST_P(VesaBanks, PositionThroughWindowFunctionOrBios) {
  const VesaWindow& c = GetParam();
  RecordingMachine machine;
  auto viewer = picture::createViewer();
  viewer->state.adapter = AdapterKind::Vesa;
  viewer->codeSegment = 0x0810;
  machine.pokeWord(0x0810, picture::kModeInfoBuffer + 4, c.granularity);
  machine.pokeWord(0x0810, picture::kModeInfoBuffer + 6, 64);
  machine.pokeWord(0x0810, picture::kModeInfoBuffer + 12, 0x1234);
  machine.pokeWord(0x0810, picture::kModeInfoBuffer + 14, c.functionSegment);
  viewer->layout.bankShift = picture::vesaBankShift(machine, *viewer);
  picture::selectBank(machine, *viewer, c.bank);

  Event expected{c.functionSegment != 0 ? Event::Kind::WindowCall : Event::Kind::Video};
  expected.regs.ax = 0x4F05;
  expected.regs.bx = 0;
  expected.regs.dx = c.position;
  if (c.functionSegment != 0) expected.pointer = picture::FarPtr{c.functionSegment, 0x1234};
  EXPECT_EQ(describe(machine.events), describe(std::vector<Event>{expected}));
}

INSTANTIATE_TEST_SUITE_P(Roads, VesaBanks,
                         ::testing::Values(VesaWindow{0xC000, 64, 1, 1}, VesaWindow{0xC000, 4, 1, 16},
                                           VesaWindow{0xC000, 4, 0x1003, 48},
                                           VesaWindow{0, 64, 2, 2}, VesaWindow{0, 4, 4, 64},
                                           VesaWindow{0, 1, 1, 64}));

}  // namespace
}  // namespace picture_test
