#pragma once
// A seam in the commit of an unnamed file that replaces an existing one: the moment between its
// link under a hidden name and the rename over the target, where a writer killed leaves a whole
// hidden copy behind (removed by the next write into that folder). Tests stop a writer there.
namespace file_replace {

// `hook` (or nullptr for none) is called at that moment in every later commit.
void setBetweenLinkAndRename(void (*hook)());

}  // namespace file_replace
