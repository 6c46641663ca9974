// The VESA extension: controller and mode information, the mode set, and both ways of moving
// window A.
#include <gtest/gtest.h>

#include "machine_helpers.h"

namespace {

using pc_test::fast;
using pc_test::kBufferSegment;
using pc_test::video;

// The helper's arguments stand for AX, BX, CX, DX, ES and DI, so the controller block lands at
// kBufferSegment:0100h and the offsets read below start from there.
TEST(VesaBios, ControllerInformationListsMode101h) {
  pc::Pc machine(fast());
  const machine_services::Regs r = video(machine, 0x4F00, 0, 0, 0, kBufferSegment, 0x0100);
  ASSERT_EQ(r.ax, 0x004F);
  std::string signature;
  for (std::uint16_t i = 0; i < 4; ++i) signature += static_cast<char>(machine.readByte(kBufferSegment, 0x100 + i));
  EXPECT_EQ(signature, "VESA");
  EXPECT_EQ(machine.readWord(kBufferSegment, 0x104), 0x0102);
  // The far pointer to the mode list is stored offset first, segment second. The list is a run of
  // words closed by FFFFh, so 0101h followed directly by FFFFh means one mode and no more.
  const std::uint16_t listOffset = machine.readWord(kBufferSegment, 0x100 + 14);
  const std::uint16_t listSegment = machine.readWord(kBufferSegment, 0x100 + 16);
  EXPECT_EQ(listSegment, 0xC000);
  EXPECT_EQ(machine.readWord(listSegment, listOffset), 0x0101);
  EXPECT_EQ(machine.readWord(listSegment, static_cast<std::uint16_t>(listOffset + 2)), 0xFFFF);
}

TEST(VesaBios, PlainVgaLeavesAxAlone) {
  pc::Pc machine(fast(pc::MachineKind::Vga));
  for (int f : {0x4F00, 0x4F01, 0x4F02, 0x4F05}) {
    const auto function = static_cast<std::uint16_t>(f);
    // 0101h goes into both BX and CX because the functions take the mode number from different
    // registers: 4F01h from CX, 4F02h from BX. An untouched AX is how a caller learns that the
    // extension is absent.
    const machine_services::Regs r = video(machine, function, 0x0101, 0x0101, 0, kBufferSegment, 0);
    EXPECT_EQ(r.ax, function);
  }
  EXPECT_EQ(video(machine, 0x0F00).ax & 0xFF, 0x03);  // 4F02h set nothing
}

TEST(VesaBios, ModeInformationPerMachine) {
  struct Case {
    pc::MachineKind kind;
    std::uint16_t granularity;
    bool windowFunction;
  };
  for (const Case c : {Case{.kind = pc::MachineKind::Vesa, .granularity = 64,
                            .windowFunction = true},
                       Case{.kind = pc::MachineKind::VesaGran4k, .granularity = 4,
                            .windowFunction = true},
                       Case{.kind = pc::MachineKind::VesaNoWindowFn, .granularity = 64,
                            .windowFunction = false}}) {
    pc::Pc machine(fast(c.kind));
    const machine_services::Regs r = video(machine, 0x4F01, 0, 0x0101, 0, kBufferSegment, 0x0200);
    ASSERT_EQ(r.ax, 0x004F);
    const auto word = [&](std::uint16_t at) {
      return machine.readWord(kBufferSegment, static_cast<std::uint16_t>(0x200 + at));
    };
    // Bit 0 says that the mode can be set on this hardware. The three low bits of the byte checked
    // next say that window A exists, can be read and can be written.
    EXPECT_EQ(word(0) & 0x01, 0x01);
    EXPECT_EQ(machine.readByte(kBufferSegment, 0x202) & 0x07, 0x07);
    EXPECT_EQ(word(4), c.granularity);
    EXPECT_EQ(word(6), 64);
    EXPECT_EQ(word(8), 0xA000);
    EXPECT_EQ(word(14) != 0, c.windowFunction);
    EXPECT_EQ(word(16), 640);
    EXPECT_EQ(word(18), 640);
    EXPECT_EQ(word(20), 480);
    EXPECT_EQ(machine.readByte(kBufferSegment, 0x200 + 25), 8);
  }
}

TEST(VesaBios, OtherModesHaveNoInformation) {
  pc::Pc machine(fast());
  // AL = 4Fh says that the function exists and AH = 01h that this call failed, unlike an absent
  // extension, which leaves AX as it was.
  EXPECT_EQ(video(machine, 0x4F01, 0, 0x0103, 0, kBufferSegment, 0).ax, 0x014F);
  EXPECT_EQ(video(machine, 0x4F02, 0x0105).ax, 0x014F);
}

// Writes one byte at linear display address `at` through window A, positioned either by the BIOS
// call or by the window function the mode information names.
void writeBanked(pc::Pc& machine, std::uint32_t at, std::uint8_t value, bool farCall) {
  // Reads the mode information afresh, so the block at kBufferSegment:0000h is overwritten on each
  // call. The caller has to set mode 0101h first.
  const machine_services::Regs info = video(machine, 0x4F01, 0, 0x0101, 0, kBufferSegment, 0);
  ASSERT_EQ(info.ax, 0x004F);
  const std::uint32_t granularity = machine.readWord(kBufferSegment, 4) * 1024u;
  const machine_services::FarPtr function{machine.readWord(kBufferSegment, 14), machine.readWord(kBufferSegment, 12)};
  // DX takes the position in granularity units, and the remainder becomes the offset in A000h. For
  // address 192017, 64 KB units give position 2 and offset 60945; 4 KB units give position 46 and
  // offset 3601.
  machine_services::Regs r{0x4F05, 0x0000, 0, static_cast<std::uint16_t>(at / granularity), 0, 0};
  if (farCall) {
    machine.vesaWindowCall(function, r);
  } else {
    machine.biosVideo(r);
  }
  EXPECT_EQ(r.ax, 0x004F);
  machine.writeByte(0xA000, static_cast<std::uint16_t>(at % granularity), value);
}

TEST(VesaBios, BothBankRoadsReachTheSameMemory) {
  for (auto kind : {pc::MachineKind::Vesa, pc::MachineKind::VesaGran4k}) {
    for (bool farCall : {false, true}) {
      pc::Pc machine(fast(kind));
      EXPECT_EQ(video(machine, 0x4F02, 0x0101).ax, 0x004F);
      const std::uint32_t at = 640 * 300 + 17;  // in the third 64 KB bank
      writeBanked(machine, at, 0x5C, farCall);
      EXPECT_EQ(machine.videoMemory()[at], 0x5C);
      // The same offset in bank 0 must stay clear: with 64 KB granularity, a window that had not
      // moved would have put the byte there, at 60945.
      EXPECT_EQ(machine.videoMemory()[at % 0x10000], 0x00);
    }
  }
}

TEST(VesaBios, FourKilobyteGranularityCountsInFourKilobyteSteps) {
  pc::Pc machine(fast(pc::MachineKind::VesaGran4k));
  video(machine, 0x4F02, 0x0101);
  EXPECT_EQ(video(machine, 0x4F05, 0, 0, 16).ax, 0x004F);  // bank 1 is position 16
  // Offset 0 of the window now falls at 16 * 4 KB = 10000h. Counted in 64 KB units, position 16
  // would be 1 MB instead.
  machine.writeByte(0xA000, 0, 0x99);
  EXPECT_EQ(machine.videoMemory()[0x10000], 0x99);
  EXPECT_EQ(video(machine, 0x4F05, 0x0100).dx, 16);  // get window position
}

TEST(VesaBios, WindowFunctionOnlyAtItsOwnAddress) {
  pc::Pc machine(fast());
  video(machine, 0x4F02, 0x0101);
  machine_services::Regs r{0x4F05, 0, 0, 2, 0, 0};
  // The call goes to an address other than the one in the mode information, so position 2 must not
  // take effect.
  machine.vesaWindowCall({0x1234, 0x0000}, r);
  EXPECT_EQ(video(machine, 0x4F05, 0x0100).dx, 0);
  pc::Pc noFunction(fast(pc::MachineKind::VesaNoWindowFn));
  video(noFunction, 0x4F01, 0, 0x0101, 0, kBufferSegment, 0);
  EXPECT_EQ(noFunction.readWord(kBufferSegment, 12), 0);
  EXPECT_EQ(noFunction.readWord(kBufferSegment, 14), 0);
}

TEST(VesaBios, PositionsBeyondVideoMemoryAreRefused) {
  pc::Pc machine(fast());
  video(machine, 0x4F02, 0x0101);
  EXPECT_EQ(video(machine, 0x4F05, 0, 0, 3).ax, 0x004F);
  EXPECT_EQ(video(machine, 0x4F05, 0, 0, 8).ax, 0x014F);  // 512 KB is banks 0 to 7
  // A refused call must leave the window where the last accepted one put it, at 3 and not at 8.
  EXPECT_EQ(video(machine, 0x4F05, 0x0100).dx, 3);
  EXPECT_EQ(video(machine, 0x4F05, 0x0001, 0, 1).ax, 0x014F);  // there is no window B
}

TEST(VesaBios, ModeSetLoadsTheDefaultDacAndClears) {
  pc::Pc machine(fast());
  video(machine, 0x4F02, 0x0101);
  EXPECT_EQ(video(machine, 0x4F03).bx, 0x0101);
  machine.portOut8(0x3C7, 15);
  EXPECT_EQ(machine.portIn8(0x3C9), 0x3F);  // white
  // A new read index starts again at red, although only one component of entry 15 was read.
  machine.portOut8(0x3C7, 32);
  EXPECT_EQ(machine.portIn8(0x3C9), 0x00);  // the hue circle starts at blue
  EXPECT_EQ(machine.portIn8(0x3C9), 0x00);
  EXPECT_EQ(machine.portIn8(0x3C9), 0x3F);
}

}  // namespace
