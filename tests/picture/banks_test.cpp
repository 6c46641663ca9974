/*
 * Checks which port writes or BIOS calls move the 64 KB display window on each chipset. A
 * recording machine logs port accesses and BIOS calls as events while selectBank runs, and the log
 * is compared, as text, with the expected list, so order counts as much as content. selectBank
 * remembers the current bank in the viewer's layout and sends nothing when asked for it again,
 * which is why setDisplayMode has to make it forget. For VESA, the bank shift must be worked out
 * from the mode information before selectBank is called.
 */
#include <gtest/gtest.h>

#include <vector>

#include "case_names.h"
#include "picture/display/banks.h"
#include "picture/display/modes.h"
#include "picture/records/image_layout.h"
#include "picture/viewer.h"
#include "recording_machine.h"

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
    // The ATI data port is one above the index port set in the layout. The queue feeds the read
    // whose value is merged into the next write; the Trident sequence also reads 3C5h, for which
    // nothing is queued.
    machine.portInputs[c.kind == AdapterKind::Ati ? 0x01CF : 0x03CF].push_back(v);
  }
  picture::selectBank(machine, *viewer, c.bankWord);
  EXPECT_EQ(describe(machine.events), describe(c.expected));
  EXPECT_EQ(viewer->layout.currentBank, c.bankWord & 0xFF);

  machine.clearEvents();
  // Flipping the high byte leaves the low one, FF03h becoming 0003h, so this asks for the same
  // bank. The low byte alone is remembered, and a repeat must not touch a port.
  picture::selectBank(machine, *viewer, static_cast<std::uint16_t>(c.bankWord ^ 0xFF00));
  EXPECT_TRUE(machine.events.empty()) << describe(machine.events);
}

// In the word writes the low byte is the index and the high byte the value. Paradise takes the
// bank times 16, cut to a byte: 3 gives 30h and 17 gives 10h. ATI puts it in bits 1 to 4 and keeps
// the rest: FFh with bank 3 gives E7h. Trident flips bit 1 of the bank, so 1 gives 3 and 2 gives
// 0, and sets bit 2 of register 06h as read. Tseng and Oak repeat the low four bits in both
// halves: 12h gives 22h. On plain Vga nothing is sent.
INSTANTIATE_TEST_SUITE_P(
    Chipsets, BankSequences,
    ::testing::Values(
        BankCase{.name = "Paradise", .kind = AdapterKind::Paradise, .bankWord = 0xFF03,
                 .inputs = {}, .expected = {out16(0x3CE, 0x050F), out16(0x3CE, 0x3009)}},
        BankCase{.name = "ParadiseBank17", .kind = AdapterKind::Paradise, .bankWord = 0x0011,
                 .inputs = {}, .expected = {out16(0x3CE, 0x050F), out16(0x3CE, 0x1009)}},
        BankCase{.name = "Ati", .kind = AdapterKind::Ati, .bankWord = 0x0003, .inputs = {0xFF},
                 .expected = {cli(), out8(0x1CE, 0xB2), in8(0x1CF), out16(0x1CE, 0xE7B2), sti()}},
        BankCase{.name = "AtiKeepsOtherBits", .kind = AdapterKind::Ati, .bankWord = 0x0001,
                 .inputs = {0x1E},
                 .expected = {cli(), out8(0x1CE, 0xB2), in8(0x1CF), out16(0x1CE, 0x02B2), sti()}},
        BankCase{.name = "Trident",
                 .kind = AdapterKind::Trident8900,
                 .bankWord = 0x0001,
                 .inputs = {0x01},
                 .expected = {cli(), out8(0x3CE, 0x06), in8(0x3CF), out16(0x3CE, 0x0506),
                              out8(0x3C4, 0x0B), in8(0x3C5), out16(0x3C4, 0x030E), sti()}},
        BankCase{.name = "TridentBank2",
                 .kind = AdapterKind::Trident8900,
                 .bankWord = 0x0002,
                 .inputs = {0x04},
                 .expected = {cli(), out8(0x3CE, 0x06), in8(0x3CF), out16(0x3CE, 0x0406),
                              out8(0x3C4, 0x0B), in8(0x3C5), out16(0x3C4, 0x000E), sti()}},
        BankCase{.name = "Tseng", .kind = AdapterKind::Tseng4000, .bankWord = 0x0003, .inputs = {},
                 .expected = {out8(0x3BF, 0x03), out8(0x3D8, 0xA0), out8(0x3CD, 0x33)}},
        BankCase{.name = "TsengBank18", .kind = AdapterKind::Tseng4000, .bankWord = 0x0012,
                 .inputs = {},
                 .expected = {out8(0x3BF, 0x03), out8(0x3D8, 0xA0), out8(0x3CD, 0x22)}},
        BankCase{.name = "Oak", .kind = AdapterKind::Oak, .bankWord = 0x0002, .inputs = {},
                 .expected = {out16(0x3DE, 0x2211)}},
        BankCase{.name = "OakBank31", .kind = AdapterKind::Oak, .bankWord = 0xFF1F, .inputs = {},
                 .expected = {out16(0x3DE, 0xFF11)}},
        BankCase{.name = "Vga", .kind = AdapterKind::Vga, .bankWord = 0x0001, .inputs = {},
                 .expected = {}}));

TEST(SelectBank, FirstCallAfterModeSetProgramsEvenBankZero) {
  RecordingMachine machine;
  auto viewer = picture::createViewer();
  viewer->state.adapter = AdapterKind::Oak;
  machine.video = [](RecordingMachine&, machine_services::Regs&) {};
  ASSERT_TRUE(picture::setDisplayMode(machine, *viewer, AdapterKind::Oak, 8));
  machine.clearEvents();
  // Bank 0 is asked for right after the mode set. If 0 counted as the remembered bank by then, the
  // write would be skipped and the chip's bank register never loaded.
  picture::selectBank(machine, *viewer, 0x0000);
  EXPECT_EQ(describe(machine.events), describe(std::vector<Event>{out16(0x3DE, 0x0011)}));
}

// Banks count 64 KB steps and positions count granularity steps in KB, so position = bank * 64 /
// granularity: bank 4 at 4 KB is position 64.
struct VesaWindow {
  std::uint16_t functionSegment;
  std::uint16_t granularity;
  std::uint16_t bank;
  std::uint16_t position;
};

void PrintTo(const VesaWindow& c, std::ostream* os) {
  *os << (c.functionSegment != 0 ? "windowFunction" : "bios") << "_granularity" << c.granularity
      << "k_bank" << hex(c.bank, 4);
}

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
  // The shift comes from the granularity in the buffer, so the mode information must be in place
  // before this line, and the shift must be stored before selectBank uses it.
  viewer->layout.bankShift = picture::vesaBankShift(machine, *viewer);
  picture::selectBank(machine, *viewer, c.bank);

  Event expected{c.functionSegment != 0 ? Event::Kind::WindowCall : Event::Kind::Video};
  expected.regs.ax = 0x4F05;
  expected.regs.bx = 0;
  expected.regs.dx = c.position;
  if (c.functionSegment != 0) expected.pointer = machine_services::FarPtr{c.functionSegment, 0x1234};
  EXPECT_EQ(describe(machine.events), describe(std::vector<Event>{expected}));
}

// Bank 1003h gives 48 = 3 * 16: here too the low byte alone counts. A function segment of 0 sends
// the call to the BIOS, with the same registers.
INSTANTIATE_TEST_SUITE_P(Roads, VesaBanks,
                         ::testing::Values(VesaWindow{.functionSegment = 0xC000, .granularity = 64,
                                                      .bank = 1, .position = 1},
                                           VesaWindow{.functionSegment = 0xC000, .granularity = 4,
                                                      .bank = 1, .position = 16},
                                           VesaWindow{.functionSegment = 0xC000, .granularity = 4,
                                                      .bank = 0x1003, .position = 48},
                                           VesaWindow{.functionSegment = 0, .granularity = 64,
                                                      .bank = 2, .position = 2},
                                           VesaWindow{.functionSegment = 0, .granularity = 4,
                                                      .bank = 4, .position = 64},
                                           VesaWindow{.functionSegment = 0, .granularity = 1,
                                                      .bank = 1, .position = 64}));

}  // namespace
}  // namespace picture_test
