#pragma once
// Port numbers and register indexes of the emulated display adapters, named once for all cards.

namespace pc::ports {
}  // namespace pc::ports
