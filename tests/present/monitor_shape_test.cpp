// The 4:3 box a picture fills, in a window and in half-block terminal cells.
#include <gtest/gtest.h>

#include "present/monitor_shape.h"
#include "present/sdl_window.h"
#include "present/terminal_picture.h"

namespace {

using present::Box;

TEST(MonitorShape, LargestFourByThreeBoxCentred) {
  struct Case {
    int width, height;
    Box box;
  };
  for (const Case& c : {Case{640, 480, {0, 0, 640, 480}}, Case{900, 500, {117, 0, 666, 500}},
                        Case{1280, 1024, {0, 32, 1280, 960}}, Case{80, 50, {7, 0, 66, 50}},
                        Case{0, 10, {}}}) {
    EXPECT_EQ(present::monitorBox(c.width, c.height), c.box) << c.width << "x" << c.height;
  }
}

TEST(MonitorShape, WindowForAModeIsAWholeMultipleOfItsWidthAtFourByThree) {
  struct Case {
    int frameWidth, desktopWidth, desktopHeight;
    int width, height;
  };
  for (const Case& c : {Case{320, 1920, 1032, 1280, 960}, Case{640, 1920, 1032, 1280, 960},
                        Case{720, 1920, 1032, 720, 540},  // 1440 by 1080 does not fit
                        Case{640, 800, 552, 640, 480},
                        Case{720, 640, 400, 720, 540}}) {
    const present::WindowSize size = present::windowSizeForMode(c.frameWidth, c.desktopWidth, c.desktopHeight);
    SCOPED_TRACE(c.frameWidth);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
  }
}

TEST(MonitorShape, HalfBlockCellsAverageThePictureIntoTheBox) {
  // 4 by 2 pixels: white on the left, black on the right; into 10 cells by 3 (30 by 6 half-cell
  // pixels: the box is 8 by 6 from column 11).
  pc::Frame frame{4, 2, {0xFFFFFF, 0xFFFFFF, 0, 0, 0xFFFFFF, 0xFFFFFF, 0, 0}};
  const auto cells = present::halfBlockCells(frame, 30, 3);
  ASSERT_EQ(cells.size(), 90u);
  EXPECT_EQ(cells[0 * 30 + 10], (present::HalfBlockCell{0, 0}));  // the bar
  EXPECT_EQ(cells[1 * 30 + 11], (present::HalfBlockCell{0xFFFFFF, 0xFFFFFF}));
  EXPECT_EQ(cells[1 * 30 + 18], (present::HalfBlockCell{0, 0}));
  EXPECT_EQ(cells[2 * 30 + 19], (present::HalfBlockCell{0, 0}));  // the bar on the right
}

}  // namespace
