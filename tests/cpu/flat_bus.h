#pragma once
// A bus of 1 MB of RAM, all writable, for the processor's tests: reached through the page map
// or through read8/write8 (for reads, writes or both), which then note every address written.
// Ports read FFh and note what is written to them; the interrupt controller is one vector.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "pc/cpu/cpu8086.h"

namespace cpu_tests {

class FlatBus : public pc::cpu::Bus {
 public:
  static constexpr std::uint32_t kMemorySize = 1u << 20;
  static constexpr std::uint8_t kOpenBus = 0xFF;

  explicit FlatBus(bool direct = true) : memory(kMemorySize, 0) { mapPages(direct); }

  void mapPages(bool direct) { mapPages(direct, direct); }
  void mapPages(bool readsDirect, bool writesDirect) {
    for (std::size_t page = 0; page < pc::cpu::kPageCount; ++page) {
      std::uint8_t* p = memory.data() + page * pc::cpu::kPageSize;
      pages().read[page] = readsDirect ? p : nullptr;
      pages().write[page] = writesDirect ? p : nullptr;
    }
  }

  std::uint8_t read8(std::uint32_t address) override { return memory.at(address); }
  void write8(std::uint32_t address, std::uint8_t value) override {
    memory.at(address) = value;
    written.push_back(address);
  }
  bool writeBlock(std::uint32_t address, const std::uint8_t* from, std::uint32_t count) override {
    if (!takesBlocks) return false;
    ++blocks;
    for (std::uint32_t i = 0; i < count; ++i) write8(address + i, from[i]);
    return true;
  }
  bool fillBlock(std::uint32_t address, std::uint8_t value, std::uint32_t count) override {
    if (!takesBlocks) return false;
    ++blocks;
    for (std::uint32_t i = 0; i < count; ++i) write8(address + i, value);
    return true;
  }
  std::uint8_t in8(std::uint16_t) override { return kOpenBus; }
  void out8(std::uint16_t port, std::uint8_t value) override { portWrites.emplace_back(port, value); }
  void service(std::uint8_t number, pc::cpu::Cpu& cpu) override {
    services.push_back(number);
    if (onService) onService(number, cpu);
  }
  std::uint8_t acknowledgeInterrupt() override {
    ++acknowledged;
    if (onAcknowledge) onAcknowledge();
    return vector;
  }

  // Bytes at a linear address.
  void load(std::uint32_t address, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) memory.at(address++ & pc::cpu::kAddressMask) = b;
  }

  std::vector<std::uint8_t> memory;
  std::vector<std::uint32_t> written;
  std::vector<std::pair<std::uint16_t, std::uint8_t>> portWrites;
  std::vector<std::uint8_t> services;
  std::function<void(std::uint8_t, pc::cpu::Cpu&)> onService;
  std::function<void()> onAcknowledge;
  bool takesBlocks = false;  // writeBlock and fillBlock taken (and counted), or declined
  int blocks = 0;
  std::uint8_t vector = 0x08;
  int acknowledged = 0;
};

}  // namespace cpu_tests
