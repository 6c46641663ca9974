#pragma once
// JSON strings for any bytes: control characters escaped, valid UTF-8 kept as it is, and each
// byte that is not part of valid UTF-8 (a file name may hold any) written as the lone surrogate
// \udc80 to \udcff, the convention that lets a reader get the very bytes back (Python's
// os.fsencode of the parsed string does). A JSON document is then valid UTF-8 whatever the names.
#include <string>
#include <string_view>

namespace companion {

std::string jsonString(std::string_view bytes);

}  // namespace companion
