#pragma once
// The end of a command-line tool whose memory runs out: a message and its documented exit code
// instead of an abort.
#include <cstdio>
#include <new>

namespace tools {

template <class Body>
int endingOnOutOfMemory(const char* program, int exitCode, Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: out of memory\n", program);
    return exitCode;
  }
}

}  // namespace tools
