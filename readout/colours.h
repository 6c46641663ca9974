#pragma once
// The colour pairs of the program's screens, foreground on background in the PC's text colours
// (a foreground of 16 and above blinks).
#include "readout/console/screen.h"

namespace readout {

inline constexpr ColourPair kTextColours{.fg = 14, .bg = 1};      // normal text
inline constexpr ColourPair kHeadingColours{.fg = 11, .bg = 1};   // headings, B and N in readouts
inline constexpr ColourPair kQuestionColours{.fg = 14, .bg = 0};  // questions and menu lines
inline constexpr ColourPair kAskColours{.fg = 10, .bg = 4};       // a question on red
inline constexpr ColourPair kAskKeyColours{.fg = 30, .bg = 0};    // its key, blinking
inline constexpr ColourPair kResultColours{.fg = 14, .bg = 6};    // results and counts
inline constexpr ColourPair kWarningColours{.fg = 14, .bg = 4};   // cautions and file errors
inline constexpr ColourPair kFooterColours{.fg = 9, .bg = 0};     // row 25's status lines
inline constexpr ColourPair kBarColours{.fg = 0, .bg = 7};        // the dark-on-grey bars

inline constexpr ColourPair kTitleStarsColours{.fg = 31, .bg = 4};     // blinking
inline constexpr ColourPair kMenuDotsColours{.fg = 27, .bg = 1};       // blinking
inline constexpr ColourPair kLetterNumberColours{.fg = 15, .bg = 4};   // the entry screen's count
inline constexpr ColourPair kReverseAskColours{.fg = 10, .bg = 1};     // the set-up dialog's
inline constexpr ColourPair kSkipQuestionColours{.fg = 15, .bg = 0};
inline constexpr ColourPair kSeriesLabelColours{.fg = 7, .bg = 1};
inline constexpr ColourPair kNewFileColours{.fg = 10, .bg = 0};  // the converter's new diskfile

}  // namespace readout
