// The super-VGA chipsets: what their probes see, their BIOS modes, and where their banks put the
// window at A0000h, locks and keys included.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "machine_helpers.h"

namespace {

using pc::MachineKind;
using pc_test::fast;
using pc_test::readIndexed;
using pc_test::video;

// One step of the 64 KB window at A0000h. videoMemory() is indexed flat, so offset 10h seen
// through bank 3 is 3 * 10000h + 10h = 30010h.
constexpr std::uint32_t kBank = 0x10000;

// Reads through the processor's view of segment C000h, so a machine with nothing of its own at
// that place gives text that merely fails to match. The offset wraps within the 64 KB segment.
std::string romText(pc::Pc& machine, std::uint16_t offset, std::uint16_t length) {
  std::string text;
  for (std::uint16_t i = 0; i < length; ++i) {
    text += static_cast<char>(machine.readByte(0xC000, static_cast<std::uint16_t>(offset + i)));
  }
  return text;
}

// Leaves both bytes in their ports, so the key stays in force until 3BFh or 3D8h is written with
// something else.
void tsengKey(pc::Pc& machine) {
  machine.portOut8(0x3BF, 0x03);
  machine.portOut8(0x3D8, 0xA0);
}

// Flips the low four bits of CRTC register 33h, reads them back and restores the old value. The
// later accesses use the data port alone and rely on readIndexed leaving 33h selected. A floating
// bus gives FFh both times, so no bit differs and the answer is false; a register holding 00h that
// takes 0Fh gives true.
bool crtc33KeepsLowNibble(pc::Pc& machine) {
  const std::uint8_t w = readIndexed(machine, 0x3D4, 0x33);
  machine.portOut8(0x3D5, static_cast<std::uint8_t>(w ^ 0x0F));
  const std::uint8_t s = machine.portIn8(0x3D5);
  machine.portOut8(0x3D5, w);
  return ((s ^ w) & 0x0F) != 0;
}

// The defaults describe a machine on which no probe finds its chip, so each case names just the
// one answer that differs.
struct ProbeCase {
  MachineKind kind;
  bool paradiseRom = false;
  bool atiRom = false;
  std::uint8_t tridentVersion = 0;
  bool oakIndex = false;
  bool tsengRegisters = false;
};

TEST(ChipsetProbes, EachChipAnswersOnlyOnItsOwnMachine) {
  const ProbeCase cases[] = {
      {.kind = MachineKind::Vga},
      {.kind = MachineKind::Vesa},
      {.kind = MachineKind::VesaNo101},
      {.kind = MachineKind::Paradise, .paradiseRom = true},
      {.kind = MachineKind::Ati, .atiRom = true},
      {.kind = MachineKind::Trident, .tridentVersion = 0x04},
      {.kind = MachineKind::Trident8800, .tridentVersion = 0x02},
      {.kind = MachineKind::Tseng, .tsengRegisters = true},
      {.kind = MachineKind::Oak, .oakIndex = true},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(std::string(pc::machineKindName(c.kind)));
    pc::Pc machine(fast(c.kind));
    // The comparison itself is matched against the expected flag, so the signature must be present
    // on its own machine and absent from the others.
    EXPECT_EQ(romText(machine, 0x7D, 4) == "VGA=", c.paradiseRom);
    EXPECT_EQ(romText(machine, 0x31, 9) == "761295520", c.atiRom);
    EXPECT_EQ(machine.readWord(0xC000, 0x10) == 0x01CE, c.atiRom);
    EXPECT_EQ(readIndexed(machine, 0x3C4, 0x0B), c.tridentVersion);
    // The Oak index port gives 1Ah back with bit 6 added, 5Ah; on the other machines nothing
    // drives the port and it reads FFh.
    machine.portOut8(0x3DE, 0x1A);
    EXPECT_EQ(machine.portIn8(0x3DE), c.oakIndex ? 0x5A : 0xFF);
    // The Tseng registers keep nothing without the key, on any machine.
    EXPECT_FALSE(pc_test::attribute16KeepsBit4(machine));
    EXPECT_FALSE(crtc33KeepsLowNibble(machine));
    // The key has to come after the two checks above, since it stays set for the rest of this
    // machine's probes.
    tsengKey(machine);
    EXPECT_EQ(pc_test::attribute16KeepsBit4(machine), c.tsengRegisters);
    EXPECT_EQ(crtc33KeepsLowNibble(machine), c.tsengRegisters);
    // A chip's own ports are not there on the others: the bus floats.
    EXPECT_EQ(machine.portIn8(0x3CD) == 0xFF, !c.tsengRegisters);
    machine.portOut8(0x3DE, 0x00);
    EXPECT_EQ(machine.portIn8(0x3DF) == 0xFF, !c.oakIndex);
    // An index goes out right before the data port is read, because the ATI data port answers one
    // access per index and would otherwise float on its own machine too.
    machine.portOut8(0x1CE, 0xB0);
    EXPECT_EQ(machine.portIn8(0x1CF) == 0xFF, !c.atiRom);
  }
}

TEST(ChipsetProbes, RegistersAPlainVgaLacksKeepNothing) {
  pc::Pc machine(fast(MachineKind::Vga));
  // Index port and register number. The value tried, 5Ah, has bits set in both nibbles, so a
  // register that kept even one half of it would not read back as 00h.
  const std::pair<std::uint16_t, std::uint8_t> registers[] = {
      {0x3C4, 0x0B}, {0x3C4, 0x0E}, {0x3CE, 0x09}, {0x3CE, 0x0F}, {0x3D4, 0x33}};
  for (const auto& [port, index] : registers) {
    machine.portOut8(port, index);
    machine.portOut8(static_cast<std::uint16_t>(port + 1), 0x5A);
    EXPECT_EQ(readIndexed(machine, port, index), 0x00) << std::hex << port << " " << int{index};
  }
}

TEST(ChipsetProbes, TsengKeyIsBothPortsHoldingTheirBytes) {
  pc::Pc machine(fast(MachineKind::Tseng));
  tsengKey(machine);
  EXPECT_TRUE(crtc33KeepsLowNibble(machine));
  machine.portOut8(0x3BF, 0x01);
  EXPECT_FALSE(crtc33KeepsLowNibble(machine));
  machine.portOut8(0x3BF, 0x03);
  EXPECT_TRUE(crtc33KeepsLowNibble(machine));  // both halves of the key hold their bytes again
  // 3BFh still holds 03h here, so this shows that losing the second byte alone is enough to shut
  // the registers.
  machine.portOut8(0x3D8, 0x29);
  EXPECT_FALSE(crtc33KeepsLowNibble(machine));
  // The key's second byte counts only on the mode-control port of the addressing in use.
  machine.portOut8(0x3B8, 0xA0);
  EXPECT_FALSE(crtc33KeepsLowNibble(machine));
}

TEST(ChipsetBios, EachChipSetsOnlyItsOwn640By480Mode) {
  const std::pair<MachineKind, std::uint8_t> owners[] = {{MachineKind::Paradise, 0x5F},
                                                         {MachineKind::Ati, 0x62},
                                                         {MachineKind::Trident, 0x5D},
                                                         {MachineKind::Tseng, 0x2E},
                                                         {MachineKind::Oak, 0x53}};
  // Runs all pairs of chip and mode on fresh machines. A mode the BIOS does not know must leave
  // the power-on state alone: mode 3, scanned out as 720 by 400 text.
  for (const auto& [kind, ownMode] : owners) {
    for (const auto& [other, mode] : owners) {
      SCOPED_TRACE(std::string(pc::machineKindName(kind)) + " mode " + std::to_string(mode));
      pc::Pc machine(fast(kind));
      pc_test::setMode(machine, mode);
      const bool known = mode == ownMode;
      EXPECT_EQ(video(machine, 0x0F00).ax & 0xFF, known ? mode : 0x03);
      const pc::Frame frame = machine.scanOut();
      EXPECT_EQ(frame.width, known ? 640 : 720);
      EXPECT_EQ(frame.height, known ? 480 : 400);
    }
    pc::Pc machine(fast(kind));
    EXPECT_NE(video(machine, 0x4F00, 0, 0, 0, pc_test::kBufferSegment, 0).ax,
              0x004F);  // no VESA BIOS
  }
}

TEST(ChipsetBios, VesaListWithout101) {
  pc::Pc machine(fast(MachineKind::VesaNo101));
  using pc_test::kBufferSegment;
  ASSERT_EQ(video(machine, 0x4F00, 0, 0, 0, kBufferSegment, 0).ax, 0x004F);
  // The information block holds a far pointer to the mode list, offset at byte 14 and segment at
  // byte 16. The list is a run of words closed by FFFFh, so 0100h followed by FFFFh means a single
  // mode.
  const std::uint16_t listOffset = machine.readWord(kBufferSegment, 14);
  const std::uint16_t listSegment = machine.readWord(kBufferSegment, 16);
  EXPECT_EQ(machine.readWord(listSegment, listOffset), 0x0100);
  EXPECT_EQ(machine.readWord(listSegment, static_cast<std::uint16_t>(listOffset + 2)), 0xFFFF);
  // AH = 01h with AL = 4Fh means the function exists but failed, which is what asking about the
  // unlisted mode must give, both for its information and for setting it.
  EXPECT_EQ(video(machine, 0x4F01, 0, 0x0101, 0, kBufferSegment, 0).ax, 0x014F);
  EXPECT_EQ(video(machine, 0x4F02, 0x0101).ax, 0x014F);
  EXPECT_EQ(video(machine, 0x4F01, 0, 0x0100, 0, kBufferSegment, 0).ax, 0x004F);
  // Byte 20 of the mode information block is the height in lines.
  EXPECT_EQ(machine.readWord(kBufferSegment, 20), 400);
  EXPECT_EQ(video(machine, 0x4F02, 0x0100).ax, 0x004F);
  EXPECT_EQ(machine.scanOut().height, 400);
}

// Programs a chip's banks the way its documentation says; single-bank chips take `write` alone.
using BankProgram = std::function<void(pc::Pc&, std::uint8_t read, std::uint8_t write)>;

// separateReadBank tells whether the chip banks reads apart from writes, which decides what a read
// returns once the two banks differ.
struct BankCase {
  MachineKind kind;
  std::uint8_t mode;
  bool separateReadBank;
  BankProgram program;
};

const BankCase kBankCases[] = {
    {MachineKind::Paradise, 0x5F, false,
     [](pc::Pc& m, std::uint8_t, std::uint8_t write) {
       // Writing 05h to graphics register 0Fh unlocks the bank register. That one counts in 4 KB
       // units, 16 to a 64 KB bank, so bank 3 becomes 30h and the word sent is 3009h: index in the
       // low byte, data in the high byte.
       m.portOut16(0x3CE, 0x050F);
       m.portOut16(0x3CE, static_cast<std::uint16_t>(0x09 | (write * 16) << 8));
     }},
    {MachineKind::Ati, 0x62, false,
     [](pc::Pc& m, std::uint8_t, std::uint8_t write) {
       // The bank number sits one bit up in register B2h, so bank 3 is sent as 06h.
       m.portOut16(0x1CE, static_cast<std::uint16_t>(0xB2 | (write << 1) << 8));
     }},
    {MachineKind::Trident, 0x5D, false,
     [](pc::Pc& m, std::uint8_t, std::uint8_t write) {
       // Read for its side effect: it selects the new mode, in which register 0Eh is the bank. The
       // chip inverts bit 1, so bank 3 is sent as 01h and bank 4 as 06h.
       readIndexed(m, 0x3C4, 0x0B);
       m.portOut16(0x3C4, static_cast<std::uint16_t>(0x0E | (write ^ 0x02) << 8));
     }},
    {MachineKind::Tseng, 0x2E, true,
     [](pc::Pc& m, std::uint8_t read, std::uint8_t write) {
       // Read bank in the high nibble, write bank in the low one: reading 3 and writing 4 is 34h.
       m.portOut8(0x3CD, static_cast<std::uint8_t>(read << 4 | write));
     }},
    {MachineKind::Oak, 0x53, true,
     [](pc::Pc& m, std::uint8_t read, std::uint8_t write) {
       // The nibbles are the other way round from the Tseng's: reading 3 and writing 4 is 43h,
       // sent to index 11h.
       m.portOut16(0x3DE, static_cast<std::uint16_t>(0x11 | (write << 4 | read) << 8));
     }},
};

TEST(ChipsetBanks, WindowReadsAndWritesLandInTheProgrammedBanks) {
  for (const BankCase& c : kBankCases) {
    SCOPED_TRACE(std::string(pc::machineKindName(c.kind)));
    pc::Pc machine(fast(c.kind));
    pc_test::setMode(machine, c.mode);
    c.program(machine, 3, 3);
    machine.writeByte(0xA000, 0x0010, 0x77);
    EXPECT_EQ(machine.videoMemory()[3 * kBank + 0x10], 0x77);
    EXPECT_EQ(machine.videoMemory()[0x10], 0x00);
    // With the banks apart, a read at the same offset finds the 77h left in bank 3 on chips with a
    // read bank, and the new 99h in bank 4 on the others.
    c.program(machine, 3, 4);
    machine.writeByte(0xA000, 0x0010, 0x99);
    EXPECT_EQ(machine.videoMemory()[4 * kBank + 0x10], 0x99);
    EXPECT_EQ(machine.readByte(0xA000, 0x0010), c.separateReadBank ? 0x77 : 0x99);
    // A mode set puts the window back at bank 0.
    pc_test::setMode(machine, c.mode);
    machine.writeByte(0xA000, 0x0020, 0x55);
    EXPECT_EQ(machine.videoMemory()[0x20], 0x55);
  }
}

TEST(ChipsetBanks, ParadiseCountsIn4KbUnitsAndOnlyWhenUnlocked) {
  pc::Pc machine(fast(MachineKind::Paradise));
  pc_test::setMode(machine, 0x5F);
  machine.portOut16(0x3CE, 0x1109);  // locked after the mode set: kept nothing
  EXPECT_EQ(readIndexed(machine, 0x3CE, 0x09), 0x00);
  machine.writeByte(0xA000, 0, 0x21);
  EXPECT_EQ(machine.videoMemory()[0], 0x21);
  machine.portOut16(0x3CE, 0x050F);
  machine.portOut16(0x3CE, 0x1109);
  machine.writeByte(0xA000, 0, 0x42);
  // 11h units of 4 KB are 11000h, an address that whole 64 KB banks could not reach at offset 0.
  EXPECT_EQ(machine.videoMemory()[0x11000], 0x42);
}

TEST(ChipsetBanks, AtiDataAccessNeedsAFreshIndex) {
  pc::Pc machine(fast(MachineKind::Ati));
  pc_test::setMode(machine, 0x62);
  machine.portOut8(0x1CE, 0xB2);
  machine.portOut8(0x1CF, 0x02);  // bank 1
  machine.portOut8(0x1CF, 0x04);  // no index written before it: goes nowhere
  machine.writeByte(0xA000, 0, 0x31);
  EXPECT_EQ(machine.videoMemory()[kBank], 0x31);
  machine.portOut8(0x1CE, 0xB2);
  // Reading back 02h shows that the second data write did not change the register; the next read,
  // with its index used up, finds a floating bus.
  EXPECT_EQ(machine.portIn8(0x1CF), 0x02);
  EXPECT_EQ(machine.portIn8(0x1CF), 0xFF);
}

TEST(ChipsetBanks, TridentBankIsANewModeRegister) {
  pc::Pc machine(fast(MachineKind::Trident));
  pc_test::setMode(machine, 0x5D);
  machine.portOut16(0x3C4, 0x030E);  // old mode after the mode set: not the bank
  machine.writeByte(0xA000, 0, 0x11);
  EXPECT_EQ(machine.videoMemory()[0], 0x11);
  readIndexed(machine, 0x3C4, 0x0B);  // the version read selects the new mode
  machine.portOut16(0x3C4, 0x030E);   // bit 1 inverted: bank 1
  machine.writeByte(0xA000, 0, 0x22);
  EXPECT_EQ(machine.videoMemory()[kBank], 0x22);
  // The register reads back as written, with bit 1 still inverted, and not as the bank number 1.
  EXPECT_EQ(readIndexed(machine, 0x3C4, 0x0E), 0x03);
  machine.portOut16(0x3C4, 0x000B);  // a version write selects the old mode again
  // In new mode this would select bank 4, 06h with bit 1 inverted. In old mode the window stays at
  // bank 1, as the next write shows.
  machine.portOut16(0x3C4, 0x060E);
  machine.writeByte(0xA000, 1, 0x33);
  EXPECT_EQ(machine.videoMemory()[kBank + 1], 0x33);
}

}  // namespace
