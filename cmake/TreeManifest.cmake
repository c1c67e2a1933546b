# cmake -DTREE=tree -DMANIFEST=file -P TreeManifest.cmake
# Records every file of the assembled tree with its MD5 ("SUM  PATH", as
# md5sum writes it), beside the build, for the suite's last check. The
# player's files and the query cache are not the build's.
file(GLOB_RECURSE files RELATIVE "${TREE}" "${TREE}/*")
list(SORT files)
set(lines "")
foreach(rel IN LISTS files)
  if(rel MATCHES "^Cache/" OR rel STREQUAL "Options/options.xml" OR rel STREQUAL "HighScore/high_score.xml")
    continue()
  endif()
  file(MD5 "${TREE}/${rel}" sum)
  string(APPEND lines "${sum}  ${rel}\n")
endforeach()
file(WRITE "${MANIFEST}" "${lines}")
