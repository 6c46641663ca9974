#include "readout/alphabet.h"

namespace readout {

std::optional<int> normaliseKey(int) { return std::nullopt; }
char shiftPlusFour(char c) { return c; }
void shiftPlusFour(std::string&) {}
int lowerForm(int code) { return code + 32; }

}  // namespace readout
