/*
 * Builds an Aho-Corasick automaton for a list of words and their reverses, and maps text to the
 * symbols it moves on. The constructor puts the words into a trie, then fills in failure links and
 * missing moves breadth first, and last flattens the nodes into one table of moves and one list of
 * matches. The steps depend on that order, as the match flags in the table come from the finished
 * match lists. The trie itself is dropped when the constructor ends.
 */
#include "companion/automaton.h"

#include <algorithm>
#include <array>
#include <queue>

#include "readout/core/alphabet.h"

namespace companion {

namespace {

constexpr std::int32_t kNoState = -1;

struct TrieNode {
  std::array<std::int32_t, kSymbols> next;
  std::int32_t fail = 0;
  std::vector<Match> ends;  // the patterns that end exactly here
  TrieNode() { next.fill(kNoState); }
};

// Walks down from the root, adding the nodes that are lacking, and returns the node of the last
// symbol. Nodes are named by index, since emplace_back may move them in memory.
std::int32_t insert(std::vector<TrieNode>& trie, const std::vector<std::uint8_t>& symbols) {
  std::int32_t node = 0;
  for (const std::uint8_t s : symbols) {
    if (trie[static_cast<std::size_t>(node)].next[s] == kNoState) {
      trie[static_cast<std::size_t>(node)].next[s] = static_cast<std::int32_t>(trie.size());
      trie.emplace_back();
    }
    node = trie[static_cast<std::size_t>(node)].next[s];
  }
  return node;
}

// Built once, on first use. The fill comes first, so a byte outside the alphabet maps to
// kOtherSymbol and not to symbol 0.
const std::array<std::uint8_t, 256>& symbolTable() {
  static const std::array<std::uint8_t, 256> symbolOf = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(kOtherSymbol);
    for (std::size_t k = 0; k < readout::CipherAlphabet.size(); ++k)
      table[static_cast<unsigned char>(readout::CipherAlphabet[k])] = static_cast<std::uint8_t>(k);
    return table;
  }();
  return symbolOf;
}

std::uint8_t symbolOf(char c) { return symbolTable()[static_cast<unsigned char>(c)]; }

}  // namespace

std::vector<std::uint8_t> toSymbols(std::string_view text) {
  std::vector<std::uint8_t> symbols(text.size());
  std::transform(text.begin(), text.end(), symbols.begin(), symbolOf);
  return symbols;
}

std::span<const std::uint8_t> toSymbolsInPlace(std::string& text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return static_cast<char>(symbolOf(c)); });
  // The span points into `text`, so it holds only while `text` lives and is not changed.
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Automaton::Automaton(const std::vector<std::string>& words) {
  std::size_t letters = 0;
  for (const std::string& word : words) letters += word.size();
  std::vector<TrieNode> trie(1);
  // The root and at most one node a letter in each direction: the word AB alone needs 2 * 2 + 1 =
  // 5.
  trie.reserve(2 * letters + 1);
  for (std::size_t w = 0; w < words.size(); ++w) {
    std::vector<std::uint8_t> symbols = toSymbols(words[w]);
    lengths_.push_back(symbols.size());
    longest_ = std::max(longest_, symbols.size());
    const auto word = static_cast<std::uint32_t>(w);
    trie[static_cast<std::size_t>(insert(trie, symbols))].ends.push_back(
        {word, Direction::Forward});
    // The reverse goes in under the same word number. A palindrome ends both times at the same
    // node, which then holds a Forward and a Backward match.
    std::reverse(symbols.begin(), symbols.end());
    trie[static_cast<std::size_t>(insert(trie, symbols))].ends.push_back(
        {word, Direction::Backward});
  }

  // Breadth first: failure links, missing moves filled in from the failure state, and each
  // state's matches gathered from its failure chain (the failure state is shallower, so its list
  // is complete by then).
  std::queue<std::int32_t> pending;
  // The root's missing moves lead back to the root, so a lookup through a failure link never meets
  // kNoState there.
  for (std::int32_t& child : trie[0].next) {
    if (child == kNoState) {
      child = 0;
    } else {
      trie[static_cast<std::size_t>(child)].fail = 0;
      pending.push(child);
    }
  }
  while (!pending.empty()) {
    const std::int32_t node = pending.front();
    pending.pop();
    TrieNode& n = trie[static_cast<std::size_t>(node)];
    const TrieNode& failNode = trie[static_cast<std::size_t>(n.fail)];
    n.ends.insert(n.ends.end(), failNode.ends.begin(), failNode.ends.end());
    for (int s = 0; s < kSymbols; ++s) {
      std::int32_t& child = n.next[static_cast<std::size_t>(s)];
      // The failure state is nearer the root, so its row is already filled in: one lookup gives
      // the move without walking the chain.
      const std::int32_t viaFail =
          trie[static_cast<std::size_t>(n.fail)].next[static_cast<std::size_t>(s)];
      if (child == kNoState) {
        child = viaFail;
      } else {
        trie[static_cast<std::size_t>(child)].fail = viaFail;
        pending.push(child);
      }
    }
  }
  // Words hold letters only, so the other symbol always leads back to the start.
  for (TrieNode& n : trie) n.next[kOtherSymbol] = 0;

  // The top bit of a cell is the match flag, which leaves 15 bits for the number: up to 32768
  // states, numbered 0 to 32767, fit the narrow table.
  const bool narrow = trie.size() <= kMatchFlag<std::uint16_t>;
  if (narrow)
    narrow_.resize(trie.size() * kSymbols + 1);
  else
    wide_.resize(trie.size() * kSymbols);
  matchStart_.reserve(trie.size() + 1);
  for (std::size_t node = 0; node < trie.size(); ++node) {
    matchStart_.push_back(static_cast<std::uint32_t>(matches_.size()));
    matches_.insert(matches_.end(), trie[node].ends.begin(), trie[node].ends.end());
    for (int s = 0; s < kSymbols; ++s) {
      const auto target = static_cast<std::size_t>(trie[node].next[static_cast<std::size_t>(s)]);
      const bool matchesEnd = !trie[target].ends.empty();
      // Rows lie end to end: symbol 5 of state 3 is cell 3 * 22 + 5 = 71.
      const std::size_t cell = node * kSymbols + static_cast<std::size_t>(s);
      if (narrow) {
        narrow_[cell] =
            static_cast<std::uint16_t>(target | (matchesEnd ? kMatchFlag<std::uint16_t> : 0u));
      } else {
        wide_[cell] =
            static_cast<std::uint32_t>(target) | (matchesEnd ? kMatchFlag<std::uint32_t> : 0u);
      }
    }
  }
  // Closes the last state's range, as matchesEnd reads the entry after the state's own; states()
  // takes this extra entry off again.
  matchStart_.push_back(static_cast<std::uint32_t>(matches_.size()));
}

}  // namespace companion
