# hex_bytes(PATH VAR): VAR is set to the bytes of the file PATH as C++ array initialisers
# ("0x12,0x34,..."), 24 to a line. An empty file is an error: the build made it wrong.
function(hex_bytes path var)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" digits)
  if(digits EQUAL 0)
    message(FATAL_ERROR "${path} is empty")
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
  set(${var} "${bytes}" PARENT_SCOPE)
endfunction()
