/*
 * Fits the largest centred 4:3 box into an area, all in whole numbers.
 */
#include "present/monitor_shape.h"

namespace present {

Box monitorBox(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  Box box;
  // For 800 by 500, 2400 exceeds 2000, so the height decides: 666 by 500 at x = 67.
  if (width * kMonitorAspectHeight <= height * kMonitorAspectWidth) {
    box.width = width;
    box.height = width * kMonitorAspectHeight / kMonitorAspectWidth;
  } else {
    box.height = height;
    box.width = height * kMonitorAspectWidth / kMonitorAspectHeight;
  }
  box.x = (width - box.width) / 2;
  box.y = (height - box.height) / 2;
  return box;
}

}  // namespace present
