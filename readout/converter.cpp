#include "readout/program.h"

namespace readout {

Point convertTextFile(Program&) { return Point::End; }

}  // namespace readout
