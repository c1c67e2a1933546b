# cmake -DIN=data/Options/defaults.xml -DOUT=ShippedOptions.cpp -P ShippedOptions.cmake
# Writes the shipped options (every Record's Name and Value of the
# defaults file, in its order) as the table of platform/ShippedOptions.h.
file(READ "${IN}" text)
string(REGEX MATCHALL "<Record[^>]*>" records "${text}")
function(attribute record key out)
  if(record MATCHES "[ \t\r\n]${key}=\"([^\"]*)\"")
    set(value "${CMAKE_MATCH_1}")
  else()
    message(FATAL_ERROR "${IN}: a Record without ${key}: ${record}")
  endif()
  string(REPLACE "&lt;" "<" value "${value}")
  string(REPLACE "&gt;" ">" value "${value}")
  string(REPLACE "&quot;" "\"" value "${value}")
  string(REPLACE "&apos;" "'" value "${value}")
  string(REPLACE "&amp;" "&" value "${value}")
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
set(rows "")
foreach(record IN LISTS records)
  attribute("${record}" Name name)
  attribute("${record}" Value value)
  string(APPEND rows "    {\"${name}\", \"${value}\"},\n")
endforeach()
if(rows STREQUAL "")
  message(FATAL_ERROR "${IN} holds no option")
endif()
set(source "// Made by the build from data/Options/defaults.xml; not to be edited.
#include \"platform/ShippedOptions.h\"

const ShippedOption kShippedOptions[] = {
${rows}};
const size_t kShippedOptionCount = sizeof kShippedOptions / sizeof kShippedOptions[0];
")
# Left alone when unchanged, so nothing is compiled again.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL source)
  file(WRITE "${OUT}" "${source}")
endif()
