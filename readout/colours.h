#pragma once
// The colour pairs of the program's screens, foreground on background in the PC's text colours
// (a foreground of 16 and above is the blinking form of foreground - 16).
#include "readout/console/screen.h"

namespace readout {

// Yellow on blue: normal text.
inline constexpr ColourPair kTextColours{.fg = 14, .bg = 1};
// Light cyan on blue: headings, and the letters B and N in a readout.
inline constexpr ColourPair kHeadingColours{.fg = 11, .bg = 1};
// Yellow on black: questions, the menu's lines and the title's banners.
inline constexpr ColourPair kQuestionColours{.fg = 14, .bg = 0};
// Light green on red, and on blue: questions and notices that stand out.
inline constexpr ColourPair kRedQuestionColours{.fg = 10, .bg = 4};
inline constexpr ColourPair kBlueQuestionColours{.fg = 10, .bg = 1};
// Blinking yellow on black: the key a question asks for.
inline constexpr ColourPair kQuestionKeyColours{.fg = 30, .bg = 0};
// Yellow on brown: results and counts.
inline constexpr ColourPair kResultColours{.fg = 14, .bg = 6};
// Yellow on red: cautions, file errors and the quit sequence's offers.
inline constexpr ColourPair kWarningColours{.fg = 14, .bg = 4};
// Light blue on black: the status lines of row 25.
inline constexpr ColourPair kFooterColours{.fg = 9, .bg = 0};
// Black on light grey: the title's footer and the question after the plaintext.
inline constexpr ColourPair kBarColours{.fg = 0, .bg = 7};

// Pairs of one place each.
inline constexpr ColourPair kTitleStarsColours{.fg = 31, .bg = 4};    // blinking white on red
inline constexpr ColourPair kMenuDotsColours{.fg = 27, .bg = 1};      // blinking light cyan
inline constexpr ColourPair kLetterNumberColours{.fg = 15, .bg = 4};  // the entry screen's count
inline constexpr ColourPair kSkipQuestionColours{.fg = 15, .bg = 0};  // "Enter a number ..."
inline constexpr ColourPair kSeriesLabelColours{.fg = 7, .bg = 1};    // "Second (1):" and so on
inline constexpr ColourPair kNewFileColours{.fg = 10, .bg = 0};       // the converter's result

}  // namespace readout
