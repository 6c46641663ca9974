#pragma once
// Reading the parameter block at the front of a picture program's load image.
#include <cstdint>

#include "machine_services/machine_services.h"
#include "picture/records/picture_header.h"

namespace picture {

// Reads the header and palette of the image at `codeSegment`.
void readPictureHeader(machine_services::MachineServices& machine, std::uint16_t codeSegment,
                       PictureHeader& header);

// Where the rows start: the first 16-byte boundary past the stack. Also stored back into the
// header's dataOffset field in the image.
std::uint16_t pictureDataOffset();

}  // namespace picture
