#pragma once
// The skip series: for a skip s, series k holds every s-th letter of a text from letter k on, so
// every letter stands in exactly one series of each skip. Positions and series count from 1.
#include <cstddef>
#include <string>
#include <string_view>

namespace readout {

// The skips the readout goes through when the user asks for all of them.
inline constexpr int kFirstReadoutSkip = 2;
inline constexpr int kLastReadoutSkip = 10;

// "Second" .. "Tenth" for skips 2 to 10; empty for any other number.
std::string_view ordinalNameOf(int skip);
// " (1):" .. " (10):".
std::string seriesLabel(int series);

// The positions of one series of a text of `length` letters, in reading order.
class SeriesWalk {
 public:
  class Iterator {
   public:
    Iterator(std::size_t position, std::size_t skip) : position_(position), skip_(skip) {}
    std::size_t operator*() const { return position_; }
    Iterator& operator++() {
      position_ += skip_;
      return *this;
    }
    // Any position past the text's end is the end.
    bool operator!=(const Iterator& end) const { return position_ < end.position_; }

   private:
    std::size_t position_;
    std::size_t skip_;
  };

  SeriesWalk(std::size_t length, std::size_t skip, std::size_t series)
      : length_(length), skip_(skip), series_(series) {}
  Iterator begin() const { return {series_, skip_}; }
  Iterator end() const { return {length_ + 1, skip_}; }
  // The number of letters in the series.
  std::size_t size() const { return series_ > length_ ? 0 : (length_ - series_) / skip_ + 1; }

 private:
  std::size_t length_;
  std::size_t skip_;
  std::size_t series_;
};

// The series of skip `skip` that position `position` belongs to.
inline std::size_t seriesOf(std::size_t position, std::size_t skip) {
  return (position - 1) % skip + 1;
}

// The letters of one series of `text`.
std::string seriesLetters(std::string_view text, std::size_t skip, std::size_t series);

}  // namespace readout
