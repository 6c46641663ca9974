#pragma once
// The screens reach the alphabet rules through this header; they live in the shared core.
#include "readout/core/alphabet.h"
